#pragma once
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Picks a channel's harmonic shape from its 51 cells in eight titled sections, and carries the
// strum-time knob beside STRUM.
class ShapeOverlay : public PickerOverlay
{
public:
    // A slot is a shape index, or one of these.
    static constexpr int emptySlot = -1;
    static constexpr int knobSlot = -2;

    struct Section
    {
        const char* title;
        std::vector<int> slots;
    };
    static const std::vector<Section>& sections();

    class ShapeCell : public PickerCell
    {
    public:
        ShapeCell();

        juce::String label;
        juce::String name;
        // The anchor cell's size, so the icons match the tab's shape cells; 0 before the first layout.
        float iconWidth = 0.0f;
        float iconHeight = 0.0f;
        std::function<void (int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        void firePick() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (ShapeOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        ShapeOverlay& owner;
    };

    ShapeOverlay();
    ~ShapeOverlay() override;

    float knobLabelSize = 9.0f;
    juce::Slider strumTimeKnob;
    juce::Label strumTimeLabel;
    ContentComponent content { *this };
    std::vector<std::unique_ptr<ShapeCell>> cells;
    // Section title tops in content coordinates, from the last layout.
    std::vector<int> sectionTitleY;

    void buildCells();
    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentShape,
               std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, juce::Component* bottomRef);
    void setSelectedShape (int shape);
    void updateTimeKnob();

    bool updateBoundsFromParent() override;
    void resized() override;

    ShapeCell* findCell (int shape) const;

protected:
    void updateOwnMetrics (int anchorHeight) override;

private:
    void pickShape (int shape);
    void refreshSelection();

    JUCE_DECLARE_NON_COPYABLE (ShapeOverlay)
};
} // namespace TessarinKovo
