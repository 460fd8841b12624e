#pragma once

#include "generator/tabs/popups/KitPopupPanel.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The kit copy popup, opened by holding a kit button: four destination kits and four switches
// saying what to copy (NOTE, CHANNEL NAME, LENGTH, AUX OUT). A click on a destination copies.
class KitMirrorOverlay : public KitPopupPanel
{
public:
    using ClickOutsideDetector = KitPopupPanel::ClickOutsideDetector;

    class DestKitButton : public juce::Component
    {
    public:
        DestKitButton (int kitIndex, bool isEnabled);

        int kit = 0;
        bool enabled = true;
        std::function<void (int kit)> onClick;

        void paint (juce::Graphics& g) override;
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        JUCE_DECLARE_NON_COPYABLE (DestKitButton)
    };

    static constexpr int numOptions = 4;
    static constexpr std::array<bool, numOptions> defaultOptions { true, false, true, true };

    KitMirrorOverlay();
    ~KitMirrorOverlay() override;

    std::function<void (int destKit, bool note, bool channelName, bool length, bool auxOut)> onCopy;

    int buttonSize = -1;
    juce::Label titleLabel;
    juce::Label copyLabel;
    std::array<juce::Label, numOptions> optionLabels;
    std::array<juce::Label, numOptions> optionValues;
    std::array<bool, numOptions> options = defaultOptions;
    std::vector<std::unique_ptr<DestKitButton>> destButtons;

    // Fills the popup for a source kit 0..3: title, the four destinations, the default options.
    void prepare (int sourceKit);
    void applyColours();

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

private:
    void copyTo (int kit);
    void refreshOptionTexts();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitMirrorOverlay)
};
