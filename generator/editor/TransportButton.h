#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The standalone program's play/stop button. A press asks for the opposite state; the shown state
// follows the internal clock through a poll (the editor starts the timer at 100 ms).
class TransportButton : public juce::Component,
                        public juce::Timer
{
public:
    TransportButton();
    ~TransportButton() override;

    std::function<void (bool run)> onClick;
    std::function<bool()> isPlaying;
    bool playing = false;

    void setPlaying (bool shouldShowPlaying);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportButton)
};
