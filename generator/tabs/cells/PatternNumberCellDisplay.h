#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

#include <memory>

namespace TessarinKovo
{
// A whole-number value cell of the PATTERN tab (STEPS, PULSES, START ON): the truncated slider
// value, followed by "|" and the suffix when there is one.
class PatternNumberCellDisplay : public ValueCellBase
{
public:
    static std::unique_ptr<PatternNumberCellDisplay> make();
    ~PatternNumberCellDisplay() override;

    juce::Slider valueSlider;
    juce::String suffix;

    // Repaints only when the state changes.
    void setPickHighlight (bool on);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    PatternNumberCellDisplay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternNumberCellDisplay)
};
} // namespace TessarinKovo
