#pragma once

#include "generator/tabs/widgets/KitSquareButton.h"

// One of the four kit selectors. A press selects the kit; holding it for 1500 ms without leaving
// the button opens the kit copy popup with this kit as its source.
class ActiveKitButton : public KitSquareButton, private juce::Timer
{
public:
    ActiveKitButton() = default;
    ~ActiveKitButton() override;

    // With the kit index (kitNumber - 1).
    std::function<void (int kit)> onHold;
    int kitNumber = 1;
    bool selected = false;
    bool mirrorHighlight = false;

    static constexpr int holdMs = 1500;

    void setSelected (bool shouldBeSelected);
    void setMirrorHighlight (bool on);
    bool isHoldPending() const { return isTimerRunning(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActiveKitButton)
};
