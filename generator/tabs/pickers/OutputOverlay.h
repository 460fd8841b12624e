#pragma once
#include "foundation/widgets/SettingsDropdown.h"
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include <memory>
#include <set>
#include <vector>

namespace TessarinKovo
{
// Chooses where a channel's notes go. Port mode (the standalone program, given a port list): a
// port drop-down and sixteen MIDI channel cells. Receiver mode (the plug-ins): the instance link's
// status line with an expandable explanation, then one cell per receiver choice.
class OutputOverlay : public PickerOverlay
{
public:
    class ValueCell : public PickerCell
    {
    public:
        ValueCell();

        juce::String label;
        // The choice is unavailable: faded and inert.
        bool dimmed = false;
        std::function<void (int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        bool acceptsInput() const override { return ! dimmed; }
        void firePick() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (OutputOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        OutputOverlay& owner;
    };

    OutputOverlay();
    ~OutputOverlay() override;

    float lineGap = 2.0f;
    int selectedIndex = 0;
    juce::String currentPort;
    std::vector<juce::String> choiceLabels;
    // Choices that cannot be taken now.
    std::set<int> occupiedChoices;
    juce::String statusText;
    bool statusIsWarning = false;
    juce::String statusDetail;
    bool detailExpanded = false;
    int detailWidth = 0;
    int detailHeight = 0;
    juce::Rectangle<int> viewportArea;
    bool portMode = false;
    // Kit outputs: the fixed drum output is shown above the optional one.
    bool auxBlock = false;
    juce::String auxInfoText { "DRUMS | MIDI CH 10" };
    juce::Rectangle<int> alwaysActiveTitleArea, auxInfoArea, portTitleArea, channelTitleArea;
    bool openLeft = false;
    int headerInset = 0;
    std::unique_ptr<SettingsDropdown> portDropdown;
    juce::String portLabel { "PORT" };
    juce::StringArray portNames;
    std::function<void (const juce::String&)> onPortPicked;
    ContentComponent content { *this };
    int gridX = 0;
    int gridTop = 0;
    std::vector<std::unique_ptr<ValueCell>> choiceCells;

    // Labels from peers are cut to this length before they are shown.
    static constexpr int maxChoiceLabelLength = 24;

    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int selected,
               std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, float factor,
               juce::Component* bottomRef, const std::vector<juce::String>& labels, const std::set<int>& occupied,
               const juce::StringArray& portList, const juce::String& currentPortName,
               std::function<void (const juce::String&)> portPicked, bool opensLeft);
    void setRoutingStatus (const juce::String& text, bool isWarning, const juce::String& detail);
    void setReceiverChoices (const std::vector<juce::String>& labels, const std::set<int>& occupied);
    void refreshSelection();
    void buildPortDropdown (const juce::StringArray& portList, const juce::String& currentPortName);
    void setOnHoldMirror (std::function<void()> mirror);

    // The editor's names for the same operations.
    void setCurrentSelection (const juce::String& text, bool isWarning, const juce::String& detail)
    {
        setRoutingStatus (text, isWarning, detail);
    }
    void setAvailablePorts (const std::vector<juce::String>& labels, const std::set<int>& occupied)
    {
        setReceiverChoices (labels, occupied);
    }

    bool updateBoundsFromParent() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // The status text cut to a width with a trailing ellipsis; empty when not even that fits.
    static juce::String fitText (const juce::String& text, const juce::Font& font, float width);

    ValueCell* findCell (int v) const;
    // Height of the kit block above the port title (A) and of the whole block (B); 0 without it.
    int auxTitleOffset() const;
    int auxBlockHeight() const;

private:
    void buildChannelCells();
    void refreshCellStates();
    void pickCell (int v);
    void portChosen (int index);
    void paintHeader (juce::Graphics& g, const juce::Component& on, int x, int y, int width);
    juce::TextLayout layoutDetail (int width) const;
    int auxInfoHeight() const;
    static juce::String cleanLabel (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE (OutputOverlay)
};
} // namespace TessarinKovo
