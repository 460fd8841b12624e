#pragma once
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Clock ratio picker of the PATTERN tab's last column: "OFF", then eleven divisions and eleven
// multiplications; always opens to the left of its cell.
class ClockPickerOverlay : public PickerOverlay
{
public:
    // Where a clock ratio index sits: section 0 "DIVIDER/MULTIPLIER", 1 "DIVIDER", 2 "MULTIPLIER".
    struct RatioCell
    {
        int index;
        juce::String label;
        int section;
        int row;
        int column;
    };

    class ValueCell : public PickerCell
    {
    public:
        ValueCell();

        juce::String label;
        std::function<void (int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        void firePick() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (ClockPickerOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        ClockPickerOverlay& owner;
    };

    ClockPickerOverlay();
    ~ClockPickerOverlay() override;

    bool endAtAnchorBottom = false;
    std::vector<RatioCell> ratioCells;
    // Heading and first-row tops per section, and the inset from the scroll-bar side.
    int sectionHeadingTop[3] {};
    int sectionRowTop[3] {};
    int sideInset = 2;
    std::vector<std::unique_ptr<ValueCell>> cells;
    ContentComponent content { *this };

    // The 23 records in display order.
    static std::vector<RatioCell> makeRatioTable();

    void buildCells();
    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentIndex,
               std::function<void (int)> pick, bool endAtBottom, const juce::Array<juce::Component*>& passThrough,
               juce::Component* bottomRef);
    void refreshCells();
    void scrollToSelected();

    bool updateBoundsFromParent() override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ClockPickerOverlay)
};
} // namespace TessarinKovo
