#pragma once
#include "generator/tabs/pickers/DelayedModalClose.h"
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerDrawing.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace TessarinKovo
{
// The panel every value picker shares: it grows out of the pressed cell like a tab, is modal while
// open and reports each pick, and -1 once for every close, through onPick.
class PickerOverlay : public juce::Component
{
public:
    using ComponentRef = juce::Component::SafePointer<juce::Component>;

    PickerOverlay();
    ~PickerOverlay() override;

    // Layout metrics, recomputed from the anchor by updateBoundsFromParent.
    float overlayWidth = 372.0f;
    float cellWidth = 78.0f;
    float rowHeight = 50.0f;
    float cellGap = 6.0f;
    float padLeft = 12.0f;
    float padTop = 12.0f;
    float padBottom = 12.0f;
    float headerHeight = 18.0f;
    float sectionGap = 14.0f;

    std::function<void()> onCellClicked;
    ComponentRef anchor;
    ComponentRef topReference;
    ComponentRef bottomReference;
    juce::Array<ComponentRef> passThroughComponents;
    float widthFactor = 6.0f;
    int tabTop = 0;
    int tabBottom = 0;
    int selectedValue = -1;
    juce::Colour accentColour;
    // Monotonic milliseconds (WidgetClock) at the last show.
    juce::int64 openedAtMs = 0;
    DelayedModalClose closeTimer { this };
    std::function<void (int)> onPick;
    juce::Viewport viewport;
    std::function<void()> onHoldMirror;
    // The anchor in the parent's coordinates at the last layout.
    juce::Rectangle<int> anchorBounds;
    // Opened to the left with the tab on the right.
    bool mirrored = false;

    // Computes the metrics and bounds from the anchor; false (nothing changed) without a live
    // anchor, a parent, or an anchor area.
    virtual bool updateBoundsFromParent() = 0;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void parentSizeChanged() override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void inputAttemptWhenModal() override;

    // 0 without a parent; the parent's height when the reference is gone or has no height;
    // otherwise the reference's bottom edge in the parent's coordinates.
    static int getAnchorBottomIn (const juce::Component* parent, const ComponentRef& reference);

    // Outside presses and Escape are ignored this long after show.
    static constexpr int openGuardMs = 51;

    static juce::int64 nowMs();
    static int rnd (double x) { return PickerDrawing::rnd (x); }
    static juce::Rectangle<int> rnd (juce::Rectangle<float> r) { return PickerDrawing::rnd (r); }
    static juce::Colour schemeColour (const juce::Component& c, int colourId) { return PickerDrawing::schemeColour (c, colourId); }
    juce::Colour schemeColour (int colourId) const { return schemeColour (*this, colourId); }

protected:
    enum class OpenSide
    {
        // Right of the anchor; when that overflows, left at A.x - W - 8, not mirrored.
        rightElseShiftedLeft,
        // Right of the anchor; when that overflows, left at A.x - W and mirrored.
        rightElseMirroredLeft,
        // Always left at A.x - W, mirrored.
        mirroredLeft,
        // Always right, whatever the room.
        right
    };

    // Show steps up to the references: stops a pending close, stores references, colour and the
    // pick callable, and notes the opening time.
    void beginShow (juce::Component* anchorComponent, juce::Component* top, juce::Component* bottom, juce::Colour colour,
                    std::function<void (int)> pick);
    void setThumbColourToFill();
    void setPassThrough (const juce::Array<juce::Component*>& components);
    // A cell's completed click goes to onCellClicked and its hold to onHoldMirror (overlays that
    // pick on a hold set their own hold action afterwards).
    void wireCell (PickerCell& cell);
    // Visible, in front, modal (entered once only).
    void presentModal();
    // The end of every show: without an anchor nothing more; else the pass-through list, the
    // cells' refresh, the bounds and, when they could be computed, the modal state. True when open.
    bool openAtAnchor (const juce::Array<juce::Component*>& passThrough, const std::function<void()>& refreshCells);
    // Metrics from the anchor's height, four columns in widthFactor anchor widths, the full height
    // from the top to the bottom reference.
    bool placeFullHeight (OpenSide side);
    // Metrics an overlay adds to the common ones, from the anchor's height, before the layout.
    virtual void updateOwnMetrics (int anchorHeight) { juce::ignoreUnused (anchorHeight); }

    // The live anchor's bounds in the parent's coordinates; empty when there is none.
    juce::Rectangle<int> anchorInParent() const;
    // rowHeight, cellGap, padLeft, padTop/padBottom (by fraction of h), headerHeight, sectionGap.
    void setCommonMetrics (int h, double padFraction);
    // Four columns in W less the scroll bar and the tab.
    int fourColumnCellWidth (int w) const;
    int frameTop (juce::Rectangle<int> a) const;
    int frameBottom() const;
    // Sets `mirrored` and returns x for a panel of width w (the tab's 8 px come on top).
    int openX (OpenSide side, juce::Rectangle<int> a, int w);
    void applyFrameBounds (int x, int top, int w, int height, juce::Rectangle<int> a);

    // The rule every picker uses to bring a cell into view.
    void scrollCellIntoView (const juce::Component* cell);
    // Arrow, page, home and end keys scroll a picker whose content is taller than its space.
    bool scrollByKey (const juce::KeyPress& key);

    // Section title: one line, centred-left, ellipsis (or fitted).
    static void drawSectionTitle (juce::Graphics& g, const juce::Component& content, const juce::String& text,
                                  juce::Rectangle<int> area, bool fitted = false);

    // The modal state ended, by whatever means.
    virtual void modalDismissed();

    static void paintFrame (juce::Graphics& g, const juce::Component& frame, int tabTop, int tabBottom, bool mirrored,
                            juce::Colour outline);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PickerOverlay)
    JUCE_DECLARE_NON_COPYABLE (PickerOverlay)
};
} // namespace TessarinKovo
