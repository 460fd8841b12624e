#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/TessarinKovoProcessorParts.h"

#include "generator/engine/NoteDestination.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/link/UdpMidiSender.h"

#include <algorithm>

using namespace kovoProcessor;

void TessarinKovoProcessor::setKitNote (int kitSlot, int channel, int note)
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return;
    kitNotes[kitSlot][channel].store ((float) std::clamp (note, 0, 127));
    notify (Notice::kitData, kitCellBit (kitSlot, channel, 0));
    engineRefreshRequest.store (true);
}

void TessarinKovoProcessor::setKitNoteOff (int kitSlot, int channel, bool on)
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return;
    kitNoteOffs[kitSlot][channel].store (on ? 1.0f : 0.0f);
    notify (Notice::kitData, kitCellBit (kitSlot, channel, 1));
}

void TessarinKovoProcessor::setKitLength (int kitSlot, int channel, int code)
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return;
    kitLengths[kitSlot][channel].store ((float) std::clamp (code, 0, kNoteLengthCodeCount - 1));
    notify (Notice::kitData, kitCellBit (kitSlot, channel, 2));
}

int TessarinKovoProcessor::getKitNote (int kitSlot, int channel) const
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return 0;
    return truncatedClamp (kitNotes[kitSlot][channel].load(), 0, 127);
}

int TessarinKovoProcessor::getKitLength (int kitSlot, int channel) const
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return kDefaultNoteLengthCode;
    return truncatedClamp (kitLengths[kitSlot][channel].load(), 0, kNoteLengthCodeCount - 1);
}

bool TessarinKovoProcessor::getKitNoteOff (int kitSlot, int channel) const
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel))
        return false;
    return kitNoteOffs[kitSlot][channel].load() > 0.5f;
}

bool TessarinKovoProcessor::isKitNoteOff (int kit, int channel) const
{
    if (! validChannel (channel) || kit < 0 || kit >= kNumKits)
        return false;
    return kit == 0 ? kit1NoteOff[channel].load() != 0 : getKitNoteOff (kit - 1, channel);
}

void TessarinKovoProcessor::setLinearGrid (int grid)
{
    linearGrid.store ((float) std::clamp (grid, 0, 5));
    drums->requestLinearSettingsUpdate();
}

void TessarinKovoProcessor::setSwingGrid (int grid)
{
    swingGrid.store ((float) std::clamp (grid, 0, 5));
}

void TessarinKovoProcessor::setChaosType (int type)
{
    chaosType.store (type == 1 ? 1 : 0);
    engineRefreshRequest.store (true);
}

void TessarinKovoProcessor::setHarmonicReceiverRoute (int channel, int route)
{
    if (! validChannel (channel))
        return;
    route = std::clamp (route, 0, kMaxReceiverRoute);
    if (route == (int) harmonicRoutes[channel].load())
        return;
    harmonicRoutes[channel].store ((float) route);
    router->requestHarmonicCancel (channel);
    pushReceiverRoutingToLink();
    notify (Notice::harmonicReceiverRoute, channelBit (channel));
}

float TessarinKovoProcessor::getHarmonicReceiverRoute (int channel) const
{
    return validChannel (channel) ? (float) truncatedClamp (harmonicRoutes[channel].load(), 0, kMaxReceiverRoute) : 0.0f;
}

void TessarinKovoProcessor::setDrumReceiverRoute (int channel, int route)
{
    router->setDrumReceiverRoute (channel, route);
}

float TessarinKovoProcessor::getDrumReceiverRoute (int channel) const
{
    return (float) router->getDrumReceiverRoute (channel);
}

int TessarinKovoProcessor::activeKit() const
{
    return activeKitValue != nullptr ? truncatedClamp (activeKitValue->load(), 0, kNumKits - 1) : 0;
}

void TessarinKovoProcessor::pushReceiverRoutingToLink()
{
    if (linkSender == nullptr)
        return;
    std::array<int, 6> harmonic {}, drum {};
    for (int c = 0; c < kNumChannels; ++c)
    {
        harmonic[(size_t) c] = UdpMidiSender::receiverIndexForRoute (harmonicRoutes[c].load());
        drum[(size_t) c] = UdpMidiSender::receiverIndexForRoute ((float) router->getDrumReceiverRoute (c));
    }
    linkSender->setReceiverRouting (harmonic, drum);
}

void TessarinKovoProcessor::pushChannelColoursToLink()
{
    if (linkSender == nullptr)
        return;
    std::array<std::uint32_t, 6> argb {};
    for (int c = 0; c < kNumChannels; ++c)
        argb[(size_t) c] = getChannelColour (c);
    linkSender->setChannelColours (argb);
    if (linkSender->coordinatorSeen.load())
        linkSender->sendChannelColours();
}

bool TessarinKovoProcessor::isLinkRefused() const
{
    return linkSender != nullptr && linkSender->poolExhausted.load();
}

std::uint32_t TessarinKovoProcessor::getLinkInstanceId() const
{
    return linkSender != nullptr ? linkSender->instanceId.load() : 0u;
}

UdpMidiSender::LinkStatus TessarinKovoProcessor::getLinkStatus() const
{
    return linkSender != nullptr ? linkSender->getLinkStatus() : UdpMidiSender::LinkStatus {};
}

juce::uint32 TessarinKovoProcessor::getChannelColour (int channel) const
{
    const auto scheme = getColourScheme();
    return validChannel (channel) ? scheme[ColorScheme::BD + channel] : scheme[ColorScheme::Fill];
}

void TessarinKovoProcessor::setMasterSliderSelect (int index)
{
    masterSliderSelect.store ((float) std::clamp (index, 0, 5));
    postValue (onMasterSliderSelectChanged, index);
}

void TessarinKovoProcessor::setSecondPanelTabState (int tab)
{
    tab = std::clamp (tab, 0, 5);
    secondPanelTabState.store ((float) tab);
    if (tab != 0)
        secondPanelLastTab.store (tab);
    if (isStandalone())
    {
        globalSettings->write ("second_panel_tab_state", tab);
        globalSettings->write ("second_panel_last_tab", secondPanelLastTab.load());
    }
    postValue (onSecondPanelTabStateChanged, tab);
}

void TessarinKovoProcessor::setPadVelocityMode (int mode)
{
    padVelocityMode.store (std::clamp (mode, 0, 2));
    if (isStandalone())
        globalSettings->write ("pad_vel_mode", padVelocityMode.load());
}

void TessarinKovoProcessor::setPadVelocityFixed (int v)
{
    padVelocityFixed.store (std::clamp (v, 1, 127));
    if (isStandalone())
        globalSettings->write ("pad_vel_fixed", padVelocityFixed.load());
}

void TessarinKovoProcessor::setPadVelocityMin (int v)
{
    padVelocityMin.store (std::clamp (v, 1, 127));
    if (isStandalone())
        globalSettings->write ("pad_vel_min", padVelocityMin.load());
}

void TessarinKovoProcessor::setPadVelocityMax (int v)
{
    padVelocityMax.store (std::clamp (v, 1, 127));
    if (isStandalone())
        globalSettings->write ("pad_vel_max", padVelocityMax.load());
}

void TessarinKovoProcessor::setInternalClockBpm (float bpm)
{
    internalClockBpm.store (std::clamp (bpm, 40.0f, 240.0f));
    engineRefreshRequest.store (true);
}

bool TessarinKovoProcessor::isMasterBypassed (int k) const
{
    return drums->isMasterBypassed (k);
}

void TessarinKovoProcessor::setMasterSliderValue (int k, float value)
{
    if (k < 0 || k > 5)
        return;
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        const juce::String ids[6] = { TessarinKovoParameters::densityId (c), prefix + "chaos", prefix + "engine_probability",
                                      prefix + "probability_pre", prefix + "probability_post", prefix + "vel_value" };
        if (auto* p = parameters.getParameter (ids[k]))
        {
            const auto& range = p->getNormalisableRange();
            p->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
        }
    }
}

void TessarinKovoProcessor::queuePadTrigger (int channel, std::uint8_t velocity, int note)
{
    if (! validChannel (channel))
        return;
    padTriggers.push ({ channel, velocity, note });
}

void TessarinKovoProcessor::queueHarmonicTrigger (int channel, std::uint8_t velocity)
{
    if (! validChannel (channel))
        return;
    harmonicTriggers.push ({ channel, velocity });
}

double TessarinKovoProcessor::noteLengthSamples (int channel, int kit) const
{
    return drums->noteLengthSamples (channel, kit, transport.bpm, sampleRate);
}
