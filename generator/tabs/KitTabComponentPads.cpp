#include "generator/tabs/KitTabComponent.h"

#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"

#include <algorithm>
#include <cmath>

int KitTabComponent::padVelocity (int mode, int fixed, int min, int max, juce::Point<float> position)
{
    float velocity = (float) fixed;
    if (mode == 1 || mode == 2)
    {
        float t = 0.0f;
        if (mode == 1)
            t = position.y;
        else
            t = std::sqrt ((position.x - 0.5f) * (position.x - 0.5f) + (position.y - 0.5f) * (position.y - 0.5f)) / 0.70710677f;
        t = std::clamp (t, 0.0f, 1.0f);
        velocity = (float) max - (float) (max - min) * t;
    }
    return std::clamp ((int) std::lround (velocity), 1, 127);
}

void KitTabComponent::handlePadHit (int channel, juce::Point<float> position)
{
    if (channel < 0 || channel >= numRows)
        return;
    const int velocity = padVelocity (processor.padVelocityMode.load(), processor.padVelocityFixed.load(),
                                      processor.padVelocityMin.load(), processor.padVelocityMax.load(), position);
    processor.queuePadTrigger (channel, (std::uint8_t) velocity, -1);
    if (processor.padRouting.load() == 1)
        processor.queueHarmonicTrigger (channel, (std::uint8_t) velocity);
}

void KitTabComponent::refreshTriggerPads()
{
    const int a = getActiveKitIndex();
    const bool showNote = processor.padNoteDisplay.load() >= 0.5f;
    const bool showNames = processor.showsDrumNoteNames();
    for (int c = 0; c < numRows; ++c)
        if (auto& pad = triggerPads[(size_t) c])
            pad->setNoteDisplay (showNote, showNames, getKitNote (a, c), getKitNoteOff (a, c));
}

void KitTabComponent::writePadFlag (std::atomic<float>& flag, const char* key, bool on)
{
    flag.store (on ? 1.0f : 0.0f);
    if (isStandaloneProgram())
        processor.getGlobalSettings().write (key, on);
}

void KitTabComponent::padVelocityChanged()
{
    padVelButton->setMode (processor.padVelocityMode.load());
    if (padVelocityOverlay->isVisible())
        pushPadVelocityValues();
}

void KitTabComponent::pushPadVelocityValues()
{
    auto& pads = *padVelocityOverlay;
    pads.setValues (processor.padVelocityMode.load(), processor.padVelocityFixed.load(), processor.padVelocityMin.load(),
                    processor.padVelocityMax.load());
    pads.setOptions (processor.padRouting.load() != 0, processor.padNoteDisplay.load() >= 0.5f, processor.padMonitor.load() >= 0.5f);
}

void KitTabComponent::togglePadVelocityOverlay()
{
    auto& pads = *padVelocityOverlay;
    if (! pads.isVisible())
    {
        pushPadVelocityValues();
        padVelButton->setMode (processor.padVelocityMode.load());
        pads.setVisible (true);
        pads.toFront (false);
    }
    else
    {
        pads.setVisible (false);
    }
    padVelButton->setActive (pads.isVisible());
}
