#pragma once
#include "generator/tabs/pickers/LengthCodeOverlay.h"
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Picks how long each harmonic note is held: one pulse, or one of eleven lengths (1/64 bar to
// 16 bars), straight, triplet or dotted. Code 0 is the pulse, otherwise 1 + modifier x 11 + base.
class LockOverlay : public LengthCodeOverlay
{
public:
    enum class CellKind
    {
        Pulse = 0,
        Triplet = 1,
        Dotted = 2,
        Length = 3
    };

    class ValueCell : public CodeCell
    {
    public:
        ValueCell (CellKind cellKind, int baseIndex, juce::String shortText, juce::String longText);

        CellKind kind;
        bool enabled = true;
        float dotDiameter = 13.0f;
        std::function<void (CellKind, int)> onPick;

        void paint (juce::Graphics& g) override;

    protected:
        bool acceptsInput() const override { return enabled; }
        bool picksWhileSelected() const override { return kind == CellKind::Triplet || kind == CellKind::Dotted; }
        void firePick() override;
    };

    static constexpr int baseCount = 11;
    static int baseOf (int code) { return (code - 1) % baseCount; }
    static int modifierOf (int code) { return (code - 1) / baseCount; }
    // The code a pick of (kind, base) makes from the current code.
    static int codeAfterPick (int current, CellKind kind, int base);
    static const char* longLabelOf (int base);

    LockOverlay();
    ~LockOverlay() override;

    float dotDiameter = 13.0f;
    int value = 0;
    // CHORD and STRUM know only the pulse; OFF knows nothing.
    bool pulseOnly = false;
    bool allDisabled = false;
    std::vector<std::unique_ptr<ValueCell>> cells;

    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int code,
               std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, juce::Component* bottomRef,
               bool onlyPulse, bool nothingEnabled);
    // The owner stores a new code in `value` first.
    void refreshSelection();

    bool updateBoundsFromParent() override;
    void resized() override;

protected:
    void updateOwnMetrics (int anchorHeight) override;

private:
    void pickCell (CellKind kind, int base);

    JUCE_DECLARE_NON_COPYABLE (LockOverlay)
};
} // namespace TessarinKovo
