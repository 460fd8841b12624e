#pragma once
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include <limits>
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Whole-number picker of the PATTERN tab (steps, pulses, start): a grid of numbers four to a row,
// with an optional second column of named choices under "RESET".
class PatternValuePickerOverlay : public PickerOverlay
{
public:
    class ValueCell : public PickerCell
    {
    public:
        ValueCell();

        // Faded and inert when false.
        bool enabled = true;
        // Drawn instead of the number when not empty.
        juce::String label;
        std::function<void (int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        bool acceptsInput() const override { return enabled; }
        void firePick() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (PatternValuePickerOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        PatternValuePickerOverlay& owner;
    };

    PatternValuePickerOverlay();
    ~PatternValuePickerOverlay() override;

    bool endAtAnchorBottom = false;
    int maxValue = std::numeric_limits<int>::max();
    int firstValue = 1;
    int lastValue = 32;
    // A 0 cell on a row of its own above the others.
    bool withZero = false;
    juce::String title;
    std::function<void()> onChoiceHoldMirror;
    bool choiceColumn = false;
    juce::StringArray choiceLabels;
    int selectedChoice = 0;
    std::function<void (int)> onChoicePick;
    std::vector<std::unique_ptr<ValueCell>> valueCells;
    std::vector<std::unique_ptr<ValueCell>> choiceCells;
    ContentComponent content { *this };

    // Rebuilds the number cells firstValue..32 (and 0); call before buildChoiceCells.
    void setRange (int first, bool zero);
    void addValueCell (int v);
    void buildChoiceCells();
    void setHeading (const juce::String& heading, std::function<void()> holdMirror);
    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentValue, int maximum,
               std::function<void (int)> pick, bool endAtBottom, const juce::Array<juce::Component*>& passThrough,
               float factor, juce::Component* bottomRef);
    void setMaxValue (int v);
    void refreshValueCells();
    void refreshChoiceCells();
    void scrollToSelected();

    bool updateBoundsFromParent() override;
    void resized() override;

    // Content height for the current metrics and cells.
    int getContentHeight() const;
    int getChoiceX() const;

private:
    // A cell in the content; its hold picks it (unless selected), then calls the given mirror member.
    std::unique_ptr<ValueCell> makeCell (int v, const juce::String& text, const juce::String& accessibleTitle,
                                         std::function<void (int)> pick, std::function<void()> PatternValuePickerOverlay::*mirror);
    juce::Rectangle<int> numberCellBounds (int v) const;
    int numberGridRight() const;

    JUCE_DECLARE_NON_COPYABLE (PatternValuePickerOverlay)
};
} // namespace TessarinKovo
