#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TessarinKovo
{
// A choice value cell of the PATTERN tab (CLOCK): the choice name of the slider's index, or the
// override text for one index, or the index itself when there is no name for it.
class PatternChoiceCellDisplay : public ValueCellBase
{
public:
    static std::unique_ptr<PatternChoiceCellDisplay> make();
    ~PatternChoiceCellDisplay() override;

    bool openLeft = false;
    juce::AudioParameterChoice* choiceParameter = nullptr; // not owned
    int overrideIndex = -1;
    juce::String overrideText;
    juce::Slider valueSlider;

    // The bracket opens towards the overlay: left when overlayOnLeft. Repaints only on change.
    void setPickHighlight (bool on, bool overlayOnLeft);
    void setChoiceParameter (juce::AudioParameterChoice* parameter);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    PatternChoiceCellDisplay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternChoiceCellDisplay)
};
} // namespace TessarinKovo
