#pragma once
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"

namespace TessarinKovo
{
// What the lock and length pickers share: twelve cells in three rows of four under a title, then
// the triplet and dotted modifiers under "MODIFIERS".
class LengthCodeOverlay : public PickerOverlay
{
public:
    // A cell with a short label over a long one.
    class CodeCell : public PickerCell
    {
    public:
        CodeCell() : PickerCell (Behaviour::immediate) {}

        juce::String shortLabel;
        juce::String longLabel;

    protected:
        void paintLabels (juce::Graphics& g, const Bands& bands, juce::Colour text, bool pulseDot, float dotDiameter);
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (LengthCodeOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        LengthCodeOverlay& owner;
    };

    explicit LengthCodeOverlay (juce::String firstTitle);
    ~LengthCodeOverlay() override;

    // Left inset of the cells and titles inside the content.
    int contentInset = 0;
    ContentComponent content { *this };

    int getContentHeight() const;
    int getModifierTitleY() const;

protected:
    // Places the twelve grid cells, then the two modifiers, from the current metrics.
    void layoutCodeCells (const juce::Array<CodeCell*>& cellsInOrder);
    void layoutViewport (int x, int width);

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE (LengthCodeOverlay)
};
} // namespace TessarinKovo
