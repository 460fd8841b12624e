#pragma once

#include "foundation/widgets/SettingsDropdown.h"
#include "generator/tabs/popups/KitPopupPanel.h"

#include <functional>

// The popup behind the KIT tab's PAD MODE button: how a pad press becomes a velocity (FIXED, or a
// TOP-DOWN or CENTER-OUT ramp between MIN and MAX) and three pad options. It keeps no settings of
// its own: the tab loads it before showing it and takes every change through the callbacks.
class PadVelocityOverlay : public KitPopupPanel
{
public:
    using ClickOutsideDetector = KitPopupPanel::ClickOutsideDetector;

    PadVelocityOverlay();
    ~PadVelocityOverlay() override;

    std::function<void (int mode)> onModeChanged;
    std::function<void (int)> onFixedChanged;
    std::function<void (int)> onMinChanged;
    std::function<void (int)> onMaxChanged;
    std::function<void (bool)> onRoutingChanged;
    std::function<void (bool)> onNoteDisplayChanged;
    std::function<void (bool)> onMonitorChanged;

    int mode = 0;
    int knobSize = -1;
    // Presses here (the lower row of pads) leave the popup open.
    juce::Rectangle<int> passRect;

    SettingsDropdown modeDropdown;
    juce::Slider fixedKnob, minKnob, maxKnob;
    juce::Label minLabel, maxLabel, levelLabel;
    juce::Label velocityLabel;
    juce::Label toHarmonicLabel, noteNameLabel, beatMonitorLabel;
    juce::Label toHarmonicValue, noteNameValue, beatMonitorValue;
    bool routeToHarmonic = false;
    bool showNoteNames = true;
    bool beatMonitor = true;

    void setValues (int mode, int fixed, int min, int max);
    void setOptions (bool routeToHarmonic, bool showNoteNames, bool beatMonitor);
    void updateModeRows();
    void applyColours();

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

protected:
    bool passesPress (juce::Point<int> position) const override;

private:
    void setUpKnob (juce::Slider& knob, const juce::String& title, std::function<void (int)>& callback);
    void refreshOptionTexts();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadVelocityOverlay)
};
