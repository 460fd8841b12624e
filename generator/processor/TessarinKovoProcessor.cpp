#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/TessarinKovoProcessorParts.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/update/KovoWebAddresses.h"
#include "core/bindings/update/UpdateCheck.h"
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/engine/ChannelSet.h"
#include "generator/engine/NoteDestination.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/ports/HarmonicDeviceWatcher.h"
#include "generator/processor/state/KovoPluginState.h"
#include "generator/processor/KovoTestSwitches.h"
#include "generator/processor/routing/ReceiverRemovalWatcher.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/link/UdpMidiSender.h"


using namespace kovoProcessor;

TessarinKovoProcessor::TessarinKovoProcessor() : TessarinKovoProcessor (BuildOptions {}) {}

TessarinKovoProcessor::TessarinKovoProcessor (BuildOptions options)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      midiInput ("KOVO Input", KovoOutputRouter::getOwnPortNames(),
                 options.midiDevices != nullptr ? *options.midiDevices : SystemMidiDevices::platform()),
      parameters (*this, nullptr, "TessarinKovo", createParameterLayout())
{
    notices = std::make_unique<Notices> (*this);
    growParameterListenerLists();
    for (int c = 0; c < kNumChannels; ++c)
    {
        harmonicRoutes[c].store (0.0f);
        harmonicOctaves[c].store (1);
        pendingShape[c].store (kNoPendingShape);
        for (int s = 0; s < kNumKits - 1; ++s)
        {
            kitNotes[s][c].store (kDefaultKitNotes[c]);
            kitLengths[s][c].store ((float) kDefaultNoteLengthCode);
            kitNoteOffs[s][c].store (0.0f);
        }
    }
    midiInput.ownerCallback = [this] { notify (Notice::midiInputs); };

    drums = std::make_unique<DrumEngine> (options.drumSeeds ? *options.drumSeeds : DrumEngineSeeds::fromRandomDevice(), 44100.0);
    internalClock = std::make_unique<InternalClock>();
    transport.internalClock = internalClock.get();

    if (isStandalone())
    {
        internalClockSync.store (0.0f);
        internalClockWanted.store (true);
        transport.useInternalClock = true;
        virtualPorts = options.virtualPortBackend ? std::make_unique<WinMidiVirtualPorts> (options.virtualPortBackend())
                                                  : std::make_unique<WinMidiVirtualPorts>();
        juce::StringArray portNames;
        for (int i = 1; i <= 6; ++i)
            portNames.add ("KOVO " + juce::String (i));
        portNames.add ("DRUMS");
        if (virtualPorts->open (portNames, "KOVO Input"))
        {
            midiInput.setVirtualInputAvailable (true);
            virtualPorts->setMessageCallback ([this] (const juce::MidiMessage& m) { midiInput.handleVirtualInputMessage (m); });
        }
    }
    else if (options.createLinkSender)
    {
        linkSender = std::make_unique<UdpMidiSender>();
        linkQueue = std::make_unique<LinkSenderNoteQueue> (*linkSender);
    }
    LinkNoteQueue* linkNotes = linkQueue.get();
    if (linkNotes == nullptr && ! isStandalone())
        linkNotes = options.linkNotes;
    isLinkBuildFlag = linkNotes != nullptr;

    testHarmonicOnHostBus = KovoTestSwitches::harmonicOnHostBus();
    for (int c = 0; c < kNumChannels; ++c)
    {
        if (isStandalone())
            harmonicRoutes[c].store (2.0f);
        if (testHarmonicOnHostBus)
            harmonicRoutes[c].store (6.0f);
    }

    core::modules::midi::NoteSchedulerConfig config;
    config.policies[harmonicNote] = { 0, 1, 1 };
    config.heldExpirySamples = 0x100000;
    scheduler.configure (config);

    // The router holds the default ports and channels and, per build, the drum receiver routes.
    router = std::make_unique<KovoOutputRouter> (isStandalone(),
                                                 options.midiDevices != nullptr ? *options.midiDevices : SystemMidiDevices::platform(),
                                                 virtualPorts.get());
    router->activeKit = [this] { return activeKit(); };
    router->harmonicOutputChanged = [this] (int i) { notify (Notice::harmonicOutput, channelBit (i)); };
    router->drumOutputChanged = [this] (int i) { notify (Notice::drumOutput, channelBit (i)); };
    router->drumReceiverRouteChanged = [this] (int i) { notify (Notice::drumReceiverRoute, channelBit (i)); };
    router->receiverRoutingChanged = [this] { pushReceiverRoutingToLink(); };
    router->setLinkQueue (linkNotes);
    noteSink = std::make_unique<KovoNoteSink> (*router);

    if (isStandalone())
    {
        for (int i = 0; i < kNumChannels; ++i)
        {
            router->refreshHarmonicOutput (i, false);
            router->refreshDrumOutput (i);
        }
        deviceWatcher = std::make_unique<HarmonicDeviceWatcher> (*router, midiInput);
        deviceWatcher->start();
    }
    else
    {
        removalWatcher = std::make_unique<ReceiverRemovalWatcher> (*this);
        removalWatcher->startTimer (ReceiverRemovalWatcher::intervalMs);
    }

    presetManager = std::make_unique<PresetManager> (*this, parameters, this);
    mappingManager = std::make_unique<MidiMappingManager> (parameters);
    installMappingHooks();

    pushReceiverRoutingToLink();
    attachParameterListeners();

    globalSettings = std::make_unique<GlobalSettings>();
    globalSettings->readInto (*this, isStandalone());

    themeList = std::make_unique<ThemeList>();
    ensureThemeFolders();
    installFactoryThemes();
    scanThemes (*themeList);
    selectThemeByName (*themeList, themeName, colourScheme);
    pushChannelColoursToLink();

    // The standalone program starts with the last preset it remembers, else the init preset; a preset
    // that is gone leaves the defaults. (No last preset is remembered before the settings file exists.)
    if (isStandalone() && presetManager->getCurrentFile() == juce::File())
    {
        const auto remembered = globalSettings->rememberedPreset();
        if (remembered.name.isEmpty())
            presetManager->loadPresetByName ("[Factory] Init", {});
        else
            presetManager->loadPresetByName (remembered.name, remembered.category);
    }

    cacheParameterPointers();

    // A fresh generator plays at its defaults without any parameter being touched.
    engineRefreshRequest.store (true);


    activityPump = std::make_unique<ActivityPump> (*this);
    activityPump->startTimer (10);
}

TessarinKovoProcessor::~TessarinKovoProcessor()
{
    updateCheck.reset(); // aborts a running request and joins its thread
    if (virtualPorts != nullptr)
        virtualPorts->close(); // its worker is joined before anything else goes
    activityPump->stopTimer();
    detachParameterListeners();
    deviceWatcher.reset();
    removalWatcher.reset();
    noteSink.reset();
    router->setLinkQueue (nullptr);
    linkQueue.reset();
    linkSender.reset(); // stops and joins the link thread before its sockets close
    mappingManager.reset();
    presetManager.reset();
    themeList.reset();
    globalSettings.reset(); // saves what is still pending
}

// The kit mapping files reach the kit data through these; out-of-range indices get the fallbacks
// KOVO 1, channel 10, route 0, note 0, length 3 and note-off off.
void TessarinKovoProcessor::installMappingHooks()
{
    auto& m = *mappingManager;
    auto& r = *router;
    m.applyKitNote = [this] (int slot, int c, int note) { setKitNote (slot, c, note); };
    m.applyKitLength = [this] (int slot, int c, int code) { setKitLength (slot, c, code); };
    m.applyKitNoteOff = [this] (int slot, int c, bool on) { setKitNoteOff (slot, c, on); };
    m.queryKitNote = [this] (int slot, int c) { return getKitNote (slot, c); };
    m.queryKitLength = [this] (int slot, int c) { return getKitLength (slot, c); };
    m.queryKitNoteOff = [this] (int slot, int c) { return getKitNoteOff (slot, c); };
    m.queryStandalonePort = [&r] (int kit, int c) { return r.getKitDrumOutputPort (kit, c); };
    m.queryStandaloneChannel = [&r] (int kit, int c) { return r.getKitDrumMidiChannel (kit, c); };
    m.applyStandalonePort = [&r] (int kit, int c, const juce::String& port) { r.setKitDrumOutputPort (kit, c, port); };
    m.applyStandaloneChannel = [&r] (int kit, int c, int midiChannel) { r.setKitDrumMidiChannel (kit, c, midiChannel); };
    m.queryReceiverRoute = [&r] (int kit, int c) { return r.getKitDrumReceiverRoute (kit, c); };
    m.applyReceiverRoute = [&r] (int kit, int c, int route) { r.setKitDrumReceiverRoute (kit, c, route); };
    m.onOutputsApplied = [&r] { r.applyKitRouting(); };
    m.queryPadVelocity = [this] {
        return std::array<int, 4> { padVelocityMode.load(), padVelocityFixed.load(), padVelocityMin.load(), padVelocityMax.load() };
    };
    m.applyPadVelocity = [this] (int mode, int fixed, int lo, int hi) {
        setPadVelocityMode (mode);
        setPadVelocityFixed (fixed);
        setPadVelocityMin (lo);
        setPadVelocityMax (hi);
        notify (Notice::padVelocity);
    };
}

bool TessarinKovoProcessor::isLinkBuild() const
{
    return isLinkBuildFlag
        && (wrapperType == wrapperType_VST3 || wrapperType == wrapperType_AudioUnit || isClapBuild());
}

juce::AudioProcessorValueTreeState::ParameterLayout TessarinKovoProcessor::createParameterLayout()
{
    return TessarinKovoParameters::createLayout();
}

juce::String TessarinKovoProcessor::makeKitParameterId (int kit, int channel, int kind)
{
    return TessarinKovoParameters::kitParameterId (kit, channel, kind);
}

juce::String TessarinKovoProcessor::makeChannelNameKey (int kit, int channel)
{
    return TessarinKovoParameters::channelNameKey (kit, channel);
}

juce::String TessarinKovoProcessor::makeChannelPrefix (int channel)
{
    return TessarinKovoParameters::channelPrefix (channel);
}

juce::String TessarinKovoProcessor::channelLabel (int channel)
{
    return TessarinKovoParameters::channelLabel (channel);
}

bool TessarinKovoProcessor::isHardwareChaosName (const juce::String& text)
{
    return text == "HARDWARE";
}


core::bindings::update::UpdateCheck* TessarinKovoProcessor::checkForUpdates()
{
    if (updateCheck == nullptr)
    {
        core::bindings::update::UpdateCheckConfig config;
        config.manifestUrl = KovoWebAddresses::updateManifest();
        config.currentVersion = "2.0.0";
        config.wrapperType = wrapperType;
        config.isClap = isClapBuild();
        config.configFolder = core::bindings::filesystem::getDataRootFolder().getChildFile ("Config");
        updateCheck = std::make_unique<core::bindings::update::UpdateCheck> (config);
    }
    return updateCheck.get();
}

juce::AudioProcessorEditor* TessarinKovoProcessor::createEditor()
{
    return new TessarinKovoEditor (*this);
}

int TessarinKovoProcessor::getLinkSlot() const
{
    if (linkSender == nullptr || ! linkSender->coordinatorSeen.load())
        return 0;
    return linkSender->findGeneratorSequence (linkSender->instanceId.load());
}

bool TessarinKovoProcessor::isLinkPoolExhausted() const
{
    return linkSender != nullptr && linkSender->poolExhausted.load();
}

juce::String TessarinKovoProcessor::getThemeName() const
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    return themeName;
}

void TessarinKovoProcessor::setThemeName (const juce::String& name)
{
    auto text = name;
    const juce::SpinLock::ScopedLockType lock (themeLock);
    std::swap (themeName, text);
}

juce::String TessarinKovoProcessor::getDrumNoteDisplay() const
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    return drumNoteDisplay;
}

void TessarinKovoProcessor::setDrumNoteDisplay (const juce::String& mode)
{
    auto text = mode;
    const juce::SpinLock::ScopedLockType lock (themeLock);
    std::swap (drumNoteDisplay, text); // the old text is let go outside the lock
}

ColorScheme TessarinKovoProcessor::getColourScheme() const
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    return colourScheme;
}

void TessarinKovoProcessor::setColourScheme (const ColorScheme& scheme)
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    colourScheme = scheme;
}

SettingsFile* TessarinKovoProcessor::lastPresetSettings()
{
    if (! isStandalone() || presetManager == nullptr)
        return nullptr;
    return getGlobalSettings().getUserSettings();
}

void TessarinKovoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    KovoPluginState::write (*this, destData);
}

void TessarinKovoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    KovoPluginState::read (*this, data, sizeInBytes);
}

int TessarinKovoProcessor::readLegacyParamValue (const juce::ValueTree& state, const juce::String& key, int fallback)
{
    return KovoPluginState::readLegacyParamValue (state, key, fallback);
}

bool TessarinKovoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.outputBuses.size() > 0 && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
