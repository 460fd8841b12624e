#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The gear that opens the settings; a download arrow instead while an update is known.
class SettingsButton : public juce::Component
{
public:
    SettingsButton();

    std::function<void (bool active)> onClick;
    bool active = false; // true while the settings are open
    bool updateAvailable = false;

    void setUpdateAvailable (bool available);
    // Sets the pressed look without a callback (the editor clears it when the settings close).
    void setActive (bool shouldBeActive);

    // The download arrow in 24-unit coordinates, built once.
    static const juce::Path& getDownloadIcon();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsButton)
};
