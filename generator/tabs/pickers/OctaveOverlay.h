#pragma once
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Sets two values of a harmonic channel at once: the transpose in octaves (-4..+4) and how many
// octaves a chord repeats over or an arpeggio ranges over (1..8).
class OctaveOverlay : public PickerOverlay
{
public:
    enum class CellKind
    {
        Transpose = 0,
        RepeatRange = 1
    };

    class ValueCell : public PickerCell
    {
    public:
        ValueCell (CellKind cellKind, int cellValue, juce::String text);

        CellKind kind;
        juce::String label;
        std::function<void (CellKind, int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        void firePick() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (OctaveOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        OctaveOverlay& owner;
    };

    OctaveOverlay();
    ~OctaveOverlay() override;

    int repeatRange = 1;
    int transpose = 0;
    // Set by the owner before show: open to the left whatever the room on the right.
    bool preferLeft = false;
    int contentInset = 0;
    int transposeTitleY = 0;
    int repeatTitleY = 0;
    std::function<void (int)> onRepeatRangePicked;
    std::function<void (int)> onTransposePicked;
    ContentComponent content { *this };
    std::vector<std::unique_ptr<ValueCell>> transposeCells;
    std::vector<std::unique_ptr<ValueCell>> repeatRangeCells;

    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int count,
               std::function<void (int)> repeatRangePicked, int transposeOctaves, std::function<void (int)> transposePicked,
               const juce::Array<juce::Component*>& passThrough, float factor, juce::Component* bottomRef);
    // The owner sets transpose or repeatRange first.
    void refreshSelection();

    bool updateBoundsFromParent() override;
    void resized() override;

    ValueCell* findCell (CellKind kind, int v) const;

protected:
    // The close reaches the owner through the repeat/range callable.
    void modalDismissed() override;

private:
    void buildCells();
    void pickCell (CellKind kind, int v);

    JUCE_DECLARE_NON_COPYABLE (OctaveOverlay)
};
} // namespace TessarinKovo
