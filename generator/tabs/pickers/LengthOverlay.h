#pragma once
#include "generator/tabs/pickers/LengthCodeOverlay.h"
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Picks a note length code 0..35: twelve lengths (128th note to 16 bars), straight, triplet or
// dotted; base = code mod 12, modifier = code div 12.
class LengthOverlay : public LengthCodeOverlay
{
public:
    enum class CellKind
    {
        Length = 0,
        Triplet = 1,
        Dotted = 2
    };

    class ValueCell : public CodeCell
    {
    public:
        ValueCell (CellKind cellKind, int baseIndex, juce::String shortText, juce::String longText);

        CellKind kind;
        std::function<void (CellKind, int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        bool picksWhileSelected() const override { return kind != CellKind::Length; }
        void firePick() override;
    };

    static constexpr int baseCount = 12;
    static int codeAfterPick (int current, CellKind kind, int base);
    static const char* longLabelOf (int base);

    LengthOverlay();
    ~LengthOverlay() override;

    int value = 3;
    std::vector<std::unique_ptr<ValueCell>> cells;

    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int code,
               std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, juce::Component* bottomRef);
    void setOnHoldMirror (std::function<void()> mirror);
    // The owner stores a new code in `value` first.
    void refreshSelection();

    bool updateBoundsFromParent() override;
    void resized() override;

private:
    void pickCell (CellKind kind, int base);

    JUCE_DECLARE_NON_COPYABLE (LengthOverlay)
};
} // namespace TessarinKovo
