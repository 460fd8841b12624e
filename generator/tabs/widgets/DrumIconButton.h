#pragma once

#include "generator/tabs/widgets/KitSquareButton.h"

// The KIT tab's MAPPING button, a drawn drum: opens the kit-mapping browser; `active` while it is open.
class DrumIconButton : public KitSquareButton
{
public:
    DrumIconButton() = default;

    bool active = false;

    void setActive (bool shouldBeActive);
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumIconButton)
};
