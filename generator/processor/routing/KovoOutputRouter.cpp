#include "generator/processor/routing/KovoOutputRouter.h"

namespace
{
const char* const kOwnPortNames[] = { "KOVO 1", "KOVO 2", "KOVO 3", "KOVO 4", "KOVO 5", "KOVO 6", "DRUMS", "KOVO Input" };

bool isOff (const juce::String& name)
{
    return name.isEmpty() || name == "OFF";
}

// 0..5 for "KOVO 1".."KOVO 6", 6 for "DRUMS", else -1.
int ownOutputIndex (const juce::String& name)
{
    for (int i = 0; i <= KovoOutputRouter::drumsPortIndex; ++i)
        if (name == kOwnPortNames[i])
            return i;
    return -1;
}
} // namespace

void KovoOutputRouter::PendingOutput::store (const HarmonicOutputRecord& r) noexcept
{
    device.store (r.device);
    channel.store (r.channel);
    virtualIndex.store (r.virtualIndex);
    code.store (r.code);
}

HarmonicOutputRecord KovoOutputRouter::PendingOutput::load() const noexcept
{
    return { device.load(), channel.load(), virtualIndex.load(), code.load() };
}

KovoOutputRouter::KovoOutputRouter (bool standaloneProgram, SystemMidiDevices& systemDevices, WinMidiVirtualPorts* ports)
    : standalone (standaloneProgram), devices (systemDevices), virtualPorts (ports)
{
    const float defaultDrumRoute = standalone ? 1.0f : 0.0f;
    for (int c = 0; c < numOutputs; ++c)
    {
        harmonicNames[c] = "KOVO 2";
        harmonicChannels[c] = 1;
        drumNames[c] = "KOVO 1";
        drumChannels[c] = 10;
        drumRoutes[c].store (defaultDrumRoute);
        iosChannels[c].store (1.0f);
        harmonicCancel[c].store (0);
        linkDrumCancel[c].store (0);
        harmonicCurrent[c] = { nullptr, 1, -1, -1 };
        drumCurrent[c] = { nullptr, 10, -1, -1 };
        drumPending[c].channel.store (10);
        for (int k = 0; k < numKits; ++k)
        {
            kitDrumNames[k][c] = "KOVO 1";
            kitDrumChannels[k][c] = 10;
            kitDrumRoutes[k][c].store (defaultDrumRoute);
            kitIosChannels[k][c].store (1.0f);
        }
    }
    prepare (sampleRate);
}

KovoOutputRouter::~KovoOutputRouter()
{
    for (auto& r : retired)
        r.port->stopBackgroundSender();
    for (auto& entry : cache)
        entry.second->stopBackgroundSender();
}

bool KovoOutputRouter::isStandaloneWrapper (juce::AudioProcessor::WrapperType type) noexcept
{
    return type == juce::AudioProcessor::wrapperType_Standalone;
}

bool KovoOutputRouter::isLinkPluginBuild (juce::AudioProcessor::WrapperType type, bool hasLinkSender, bool clapFlag) noexcept
{
    return hasLinkSender
        && (type == juce::AudioProcessor::wrapperType_VST3 || type == juce::AudioProcessor::wrapperType_AudioUnit || clapFlag);
}

//==============================================================================
int KovoOutputRouter::parsePortNumber (const juce::String& name, const juce::String& prefix)
{
    if (! name.startsWith (prefix))
        return 0;
    const auto rest = name.substring (prefix.length());
    if (rest.isEmpty() || ! rest.containsOnly ("0123456789"))
        return 0;
    int value = 0;
    for (auto c : rest)
        value = juce::jmin (1000, value * 10 + (int) (c - '0'));
    return (value >= 1 && value <= 6) ? value : 0;
}

juce::String KovoOutputRouter::migrateLegacyDrumPortName (const juce::String& name)
{
    return parsePortNumber (name, "KOVO D") != 0 ? juce::String ("KOVO 1") : name;
}

juce::String KovoOutputRouter::migrateLegacyHarmonicPortName (const juce::String& name)
{
    return parsePortNumber (name, "KOVO H") != 0 ? juce::String ("KOVO 2") : name;
}

juce::StringArray KovoOutputRouter::getOwnPortNames()
{
    return juce::StringArray (kOwnPortNames, (int) std::size (kOwnPortNames));
}

juce::StringArray KovoOutputRouter::getExternalOutputNames (const juce::StringArray& ownNames) const
{
    juce::StringArray names;
    for (const auto& d : devices.getOutputDevices())
        if (! ownNames.contains (d.name))
            names.add (d.name);
    return names;
}

juce::StringArray KovoOutputRouter::getOutputPortChoices() const
{
    juce::StringArray choices { "OFF" };
    if (areVirtualPortsReady())
        for (int i = 0; i <= KovoOutputRouter::drumsPortIndex; ++i)
            choices.add (kOwnPortNames[i]);
    choices.addArray (getExternalOutputNames (getOwnPortNames()));
    return choices;
}

bool KovoOutputRouter::areVirtualPortsReady() const noexcept
{
    return virtualPorts != nullptr && virtualPorts->isReady() && ! virtualPorts->hasFailed();
}

int KovoOutputRouter::virtualPortIndexForName (const juce::String& name) const
{
    return areVirtualPortsReady() ? ownOutputIndex (name) : -1;
}

int KovoOutputRouter::portCodeFor (const juce::String& name, juce::StringArray& remembered)
{
    if (isOff (name))
        return -1;
    const int own = ownOutputIndex (name);
    if (own >= 0)
        return own;
    int index = remembered.indexOf (name);
    if (index < 0)
    {
        remembered.add (name);
        index = remembered.size() - 1;
    }
    return 16 + index;
}

int KovoOutputRouter::harmonicPortCode (const juce::String& name)
{
    const juce::ScopedLock sl (settingsLock);
    return portCodeFor (name, rememberedHarmonicNames);
}

int KovoOutputRouter::drumPortCode (const juce::String& name)
{
    const juce::ScopedLock sl (settingsLock);
    return portCodeFor (name, rememberedDrumNames);
}

MidiOutputPort* KovoOutputRouter::resolveMidiOutput (const juce::String& name)
{
    if (! standalone || isOff (name) || ownOutputIndex (name) >= 0)
        return nullptr;
    return getOrOpenMidiOutput (name);
}

MidiOutputPort* KovoOutputRouter::getOrOpenMidiOutput (const juce::String& name)
{
    const juce::ScopedLock sl (settingsLock);
    if (auto it = cache.find (name); it != cache.end())
        return it->second.get();
    if (failedNames.contains (name))
        return nullptr;

    juce::String identifier;
    for (const auto& d : devices.getOutputDevices())
    {
        if (d.name == name)
        {
            identifier = d.identifier;
            break;
        }
    }
    if (identifier.isEmpty())
        return nullptr; // not remembered: a later call looks again

    auto port = devices.openOutput (identifier);
    if (port == nullptr)
    {
        failedNames.addIfNotAlreadyThere (name);
        return nullptr;
    }
    auto* raw = port.get();
    cache[name] = std::move (port);
    return raw;
}

//==============================================================================
HarmonicOutputRecord KovoOutputRouter::recordFor (const juce::String& name, int channel, bool harmonic)
{
    const juce::ScopedLock sl (settingsLock);
    HarmonicOutputRecord r;
    r.device = resolveMidiOutput (name);
    r.virtualIndex = virtualPortIndexForName (name);
    r.channel = juce::jlimit (1, 16, channel);
    r.code = harmonic ? harmonicPortCode (name) : drumPortCode (name);
    return r;
}

void KovoOutputRouter::refreshHarmonicOutput (int output, bool cutNotes)
{
    const juce::ScopedLock sl (settingsLock);
    if (! validOutput (output))
        return;
    auto& pending = harmonicPending[output];
    pending.store (recordFor (harmonicNames[output], harmonicChannels[output], true));
    pending.flag.store (1, std::memory_order_release);
    if (cutNotes)
        requestHarmonicCancel (output);
    if (harmonicOutputChanged)
        harmonicOutputChanged (output);
}

void KovoOutputRouter::refreshDrumOutput (int output)
{
    const juce::ScopedLock sl (settingsLock);
    if (! validOutput (output))
        return;
    auto& pending = drumPending[output];
    pending.store (recordFor (drumNames[output], drumChannels[output], false));
    pending.flag.store (1, std::memory_order_release);
    if (drumOutputChanged)
        drumOutputChanged (output);
}

void KovoOutputRouter::setHarmonicOutputPort (int output, const juce::String& requested)
{
    const juce::ScopedLock sl (settingsLock);
    if (! validOutput (output))
        return;
    const auto name = migrateLegacyHarmonicPortName (requested);
    failedNames.removeString (name); // choosing a port again retries a failed device
    if (name == harmonicNames[output])
        return;

    harmonicNames[output] = name;
    refreshHarmonicOutput (output, true);
    if (name == "DRUMS" && harmonicChannels[output] != 1)
    {
        harmonicChannels[output] = 1;
        refreshHarmonicOutput (output, true);
    }
}

void KovoOutputRouter::setDrumOutputPort (int output, const juce::String& requested)
{
    const juce::ScopedLock sl (settingsLock);
    if (! validOutput (output))
        return;
    const auto name = migrateLegacyDrumPortName (requested);
    failedNames.removeString (name);
    if (name == drumNames[output])
        return;

    const int kit = activeKitIndex();
    drumNames[output] = name;
    kitDrumNames[kit][output] = name;
    refreshDrumOutput (output);
    if (name == "DRUMS" && drumChannels[output] != 1)
    {
        drumChannels[output] = 1;
        kitDrumChannels[kit][output] = 1;
        refreshDrumOutput (output);
    }
}

juce::String KovoOutputRouter::getHarmonicOutputPort (int output) const
{
    const juce::ScopedLock sl (settingsLock);
    return validOutput (output) ? harmonicNames[output] : juce::String();
}

juce::String KovoOutputRouter::getDrumOutputPort (int output) const
{
    const juce::ScopedLock sl (settingsLock);
    return validOutput (output) ? drumNames[output] : juce::String();
}

void KovoOutputRouter::setHarmonicMidiChannel (int output, int channel)
{
    const juce::ScopedLock sl (settingsLock);
    if (validOutput (output))
        harmonicChannels[output] = channel;
}

int KovoOutputRouter::getHarmonicMidiChannel (int output) const
{
    const juce::ScopedLock sl (settingsLock);
    return validOutput (output) ? juce::jlimit (1, 16, harmonicChannels[output]) : 1;
}

void KovoOutputRouter::setDrumMidiChannel (int output, int channel)
{
    const juce::ScopedLock sl (settingsLock);
    if (validOutput (output))
        drumChannels[output] = channel;
}

int KovoOutputRouter::getDrumMidiChannel (int output) const
{
    const juce::ScopedLock sl (settingsLock);
    return validOutput (output) ? juce::jlimit (1, 16, drumChannels[output]) : 10;
}

bool KovoOutputRouter::isDrumOutputActive (int output) const
{
    if (! validOutput (output))
        return false;
    const auto r = drumPending[output].load();
    return r.device != nullptr || r.virtualIndex >= 0;
}

HarmonicOutputRecord KovoOutputRouter::getPendingHarmonicOutput (int output) const
{
    return validOutput (output) ? harmonicPending[output].load() : HarmonicOutputRecord {};
}

HarmonicOutputRecord KovoOutputRouter::getPendingDrumOutput (int output) const
{
    return validOutput (output) ? drumPending[output].load() : HarmonicOutputRecord {};
}

int KovoOutputRouter::activeKitIndex() const
{
    return juce::jlimit (0, numKits - 1, activeKit ? activeKit() : 0);
}

void KovoOutputRouter::loadActiveKitRouting (bool cutNotes)
{
    const juce::ScopedLock sl (settingsLock);
    const int k = activeKitIndex();
    for (int c = 0; c < numOutputs; ++c)
    {
        drumNames[c] = kitDrumNames[k][c];
        drumChannels[c] = kitDrumChannels[k][c];
        refreshDrumOutput (c);
        drumRoutes[c].store (kitDrumRoutes[k][c].load());
        iosChannels[c].store (kitIosChannels[k][c].load());
        if (cutNotes)
            requestLinkDrumCancel (c);
        if (drumReceiverRouteChanged)
            drumReceiverRouteChanged (c);
        if (drumOutputChanged)
            drumOutputChanged (c);
    }
    if (receiverRoutingChanged)
        receiverRoutingChanged();
}

void KovoOutputRouter::copyDrumRoutingToAllKits()
{
    const juce::ScopedLock sl (settingsLock);
    for (int c = 0; c < numOutputs; ++c)
    {
        for (int k = 0; k < numKits; ++k)
        {
            kitDrumNames[k][c] = drumNames[c];
            kitDrumChannels[k][c] = drumChannels[c];
            kitDrumRoutes[k][c].store (drumRoutes[c].load());
            kitIosChannels[k][c].store (iosChannels[c].load());
        }
    }
}

//==============================================================================
juce::String KovoOutputRouter::getKitDrumOutputPort (int kit, int channel) const
{
    const juce::ScopedLock sl (settingsLock);
    return validKit (kit, channel) ? kitDrumNames[kit][channel] : juce::String ("KOVO 1");
}

void KovoOutputRouter::setKitDrumOutputPort (int kit, int channel, const juce::String& name)
{
    const juce::ScopedLock sl (settingsLock);
    if (validKit (kit, channel))
        kitDrumNames[kit][channel] = migrateLegacyDrumPortName (name);
}

int KovoOutputRouter::getKitDrumMidiChannel (int kit, int channel) const
{
    const juce::ScopedLock sl (settingsLock);
    return validKit (kit, channel) ? juce::jlimit (1, 16, kitDrumChannels[kit][channel]) : 10;
}

void KovoOutputRouter::setKitDrumMidiChannel (int kit, int channel, int value)
{
    const juce::ScopedLock sl (settingsLock);
    if (validKit (kit, channel))
        kitDrumChannels[kit][channel] = juce::jlimit (1, 16, value);
}

int KovoOutputRouter::getKitDrumReceiverRoute (int kit, int channel) const
{
    return validKit (kit, channel) ? juce::jlimit (0, maxReceiverRoute, (int) kitDrumRoutes[kit][channel].load()) : 0;
}

void KovoOutputRouter::setKitDrumReceiverRoute (int kit, int channel, int route)
{
    if (validKit (kit, channel))
        kitDrumRoutes[kit][channel].store ((float) juce::jlimit (0, maxReceiverRoute, route));
}

int KovoOutputRouter::getKitIosMidiChannel (int kit, int channel) const
{
    return validKit (kit, channel) ? juce::jlimit (1, 16, (int) kitIosChannels[kit][channel].load()) : 1;
}

void KovoOutputRouter::setKitIosMidiChannel (int kit, int channel, int value)
{
    if (validKit (kit, channel))
        kitIosChannels[kit][channel].store ((float) juce::jlimit (1, 16, value));
}

int KovoOutputRouter::getDrumReceiverRoute (int channel) const noexcept
{
    return validOutput (channel) ? juce::jlimit (0, maxReceiverRoute, (int) drumRoutes[channel].load()) : 0;
}

void KovoOutputRouter::setDrumReceiverRoute (int channel, int route)
{
    if (! validOutput (channel))
        return;
    route = juce::jlimit (0, maxReceiverRoute, route);
    if (route == (int) drumRoutes[channel].load())
        return;
    drumRoutes[channel].store ((float) route);
    kitDrumRoutes[activeKitIndex()][channel].store ((float) route);
    requestLinkDrumCancel (channel);
    if (receiverRoutingChanged)
        receiverRoutingChanged();
    if (drumReceiverRouteChanged)
        drumReceiverRouteChanged (channel);
}

float KovoOutputRouter::getIosMidiChannel (int channel) const noexcept
{
    return validOutput (channel) ? iosChannels[channel].load() : 1.0f;
}

void KovoOutputRouter::requestHarmonicCancel (int channel) noexcept
{
    if (validOutput (channel))
        harmonicCancel[channel].store (1);
}

bool KovoOutputRouter::takeHarmonicCancel (int channel) noexcept
{
    return validOutput (channel) && harmonicCancel[channel].exchange (0) != 0;
}

void KovoOutputRouter::requestLinkDrumCancel (int channel) noexcept
{
    if (validOutput (channel))
        linkDrumCancel[channel].store (1);
}

bool KovoOutputRouter::takeLinkDrumCancel (int channel) noexcept
{
    return validOutput (channel) && linkDrumCancel[channel].exchange (0) != 0;
}

//==============================================================================
void KovoOutputRouter::watchDevices()
{
    const juce::ScopedLock sl (settingsLock);
    const auto blocks = audioBlockCount.load();

    // The audio thread may still use an output retired less than two blocks ago.
    for (auto it = retired.begin(); it != retired.end();)
    {
        if (blocks - it->retiredAt >= 2)
        {
            it->port->stopBackgroundSender();
            it = retired.erase (it);
        }
        else
        {
            ++it;
        }
    }

    juce::StringArray listed;
    for (const auto& d : devices.getOutputDevices())
        listed.add (d.name);

    // A device that failed to open is retried once it has gone and come back.
    for (int i = failedNames.size(); --i >= 0;)
        if (! listed.contains (failedNames[i]))
            failedNames.remove (i);

    juce::StringArray wanted;
    for (int i = 0; i < numOutputs; ++i)
        for (const auto* name : { &harmonicNames[i], &drumNames[i] })
            if (ownOutputIndex (*name) < 0 || ownOutputIndex (*name) == drumsPortIndex)
                wanted.addIfNotAlreadyThere (*name);

    const auto firstNew = retired.size();
    for (auto it = cache.begin(); it != cache.end();)
    {
        if (! wanted.contains (it->first) || ! listed.contains (it->first))
        {
            retired.push_back ({ std::move (it->second), 0 });
            it = cache.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (int i = 0; i < numOutputs; ++i)
    {
        auto* device = resolveMidiOutput (harmonicNames[i]);
        if (device != harmonicPending[i].device.load())
        {
            harmonicPending[i].store (recordFor (harmonicNames[i], harmonicChannels[i], true));
            harmonicPending[i].flag.store (1, std::memory_order_release);
            if (harmonicOutputChanged)
                harmonicOutputChanged (i);
        }
    }
    for (int i = 0; i < numOutputs; ++i)
    {
        auto* device = resolveMidiOutput (drumNames[i]);
        if (device != drumPending[i].device.load())
        {
            drumPending[i].store (recordFor (drumNames[i], drumChannels[i], false));
            drumPending[i].flag.store (1, std::memory_order_release);
            if (drumOutputChanged)
                drumOutputChanged (i);
        }
    }

    const auto stamp = audioBlockCount.load();
    for (auto i = firstNew; i < retired.size(); ++i)
        retired[i].retiredAt = stamp;
}

int KovoOutputRouter::getNumOpenOutputs() const
{
    const juce::ScopedLock sl (settingsLock);
    return (int) cache.size();
}

int KovoOutputRouter::getNumRetiredOutputs() const
{
    const juce::ScopedLock sl (settingsLock);
    return (int) retired.size();
}
