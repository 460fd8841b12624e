#pragma once

#include "foundation/threading/MessageThreadPickup.h"
#include "generator/presets/CorePresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The preset strip: the current preset's name with its modified mark between two arrows that
// step through the presets of its category; a click on the name calls onNameClicked. It also
// decides when the preset counts as modified: any change of a parameter that presets store.
class PresetPanel : public juce::Component,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    PresetPanel (core::bindings::presets::PresetManager& library, juce::AudioProcessorValueTreeState& tree);
    ~PresetPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Any thread. Off the message thread (host automation on the audio thread, a state restore) it
    // only marks a pickup; the message thread sets the mark on the pickup's next turn.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Re-reads the library's current name and modified flag.
    void refreshDisplay();

    const juce::String& getDisplayText() const { return displayText; }
    juce::Rectangle<int> getLeftArrowArea() const { return leftArrowArea; }
    juce::Rectangle<int> getRightArrowArea() const { return rightArrowArea; }
    juce::Rectangle<int> getNameArea() const { return nameArea; }
    const juce::StringArray& getListenedParameterIds() const { return parameterIds; }

    std::function<void()> onNameClicked;

private:
    void step (bool forward);
    void markModified();

    core::bindings::presets::PresetManager& library;
    juce::AudioProcessorValueTreeState& tree;
    MessageThreadPickup modifiedPickup { [this] { markModified(); } };
    bool navigating = false;
    juce::StringArray parameterIds;
    juce::String displayText;
    juce::Rectangle<int> leftArrowArea, rightArrowArea, nameArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
