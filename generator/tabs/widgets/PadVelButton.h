#pragma once

#include "generator/tabs/widgets/KitSquareButton.h"

// The PAD MODE button: shows the pad velocity mode ("FIX", "T|D", "C|O") and opens its popup;
// `active` while the popup is open.
class PadVelButton : public KitSquareButton
{
public:
    PadVelButton() = default;

    bool active = false;
    // 0 FIXED, 1 TOP-DOWN, 2 CENTER-OUT.
    int mode = 0;

    void setMode (int newMode);
    void setActive (bool shouldBeActive);
    static juce::String modeText (int mode);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadVelButton)
};
