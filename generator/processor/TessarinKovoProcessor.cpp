#include "generator/processor/TessarinKovoProcessor.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/update/KovoWebAddresses.h"
#include "core/bindings/update/UpdateCheck.h"
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/engine/ChannelSet.h"
#include "generator/engine/NoteDestination.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/processor/CoalescedNotice.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/ports/HarmonicDeviceWatcher.h"
#include "generator/processor/state/KovoPluginState.h"
#include "generator/processor/KovoTestSwitches.h"
#include "generator/processor/routing/ReceiverRemovalWatcher.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/link/UdpMidiSender.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <type_traits>

using core::modules::midi::NoteFilter;
using core::modules::midi::NoteRequest;
using core::modules::midi::NoteScheduler;
using core::modules::midi::NoteSinkEvent;

namespace
{
constexpr int kNoPendingShape = -1;
// Room for the standalone MIDI input's whole pending buffer plus a block of drum notes.
constexpr int kOutputBufferBytes = core::bindings::midi::StandaloneMidiInput::pendingCapacity + 8192;
constexpr float kDefaultKitNotes[6] = { 36.0f, 38.0f, 42.0f, 44.0f, 39.0f, 48.0f };

int truncatedClamp (float value, int lo, int hi)
{
    return std::clamp ((int) value, lo, hi);
}

bool validChannel (int c)
{
    return c >= 0 && c < TessarinKovoProcessor::kNumChannels;
}

bool validKitSlot (int slot)
{
    return slot >= 0 && slot < TessarinKovoProcessor::kNumKits - 1;
}

float readOr (const std::atomic<float>* p, float fallback)
{
    return p != nullptr ? p->load() : fallback;
}

} // namespace

// Keeps the activity dispatch and other deferred message-thread work running.
class TessarinKovoProcessor::ActivityPump final : public juce::Timer
{
public:
    explicit ActivityPump (TessarinKovoProcessor& p) : owner (p) {}
    void timerCallback() override
    {
        owner.dispatchPendingActivity();
        owner.runDeferredMessageThreadWork();
    }

private:
    TessarinKovoProcessor& owner;
};

// One coalesced notice per kind of editor notification.
class TessarinKovoProcessor::Notices
{
public:
    using Timing = CoalescedNotice::Timing;

    explicit Notices (TessarinKovoProcessor& p) : owner (p) {}

    CoalescedNotice& of (Notice kind) { return kinds[(size_t) kind]; }

private:
    template <typename Callback>
    static void eachChannel (std::uint64_t bits, Callback& callback)
    {
        for (int c = 0; c < kNumChannels; ++c)
            if ((bits & channelBit (c)) != 0 && callback)
                callback (c);
    }

    TessarinKovoProcessor& owner;
    CoalescedNotice kinds[13] {
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) {
              for (int slot = 0; slot < kNumKits - 1; ++slot)
                  for (int c = 0; c < kNumChannels; ++c)
                      for (int field = 0; field < 3; ++field)
                          if ((bits & kitCellBit (slot, c, field)) != 0 && owner.onKitDataChanged)
                              owner.onKitDataChanged (slot, c, field);
          } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onPadVelocityChanged) owner.onPadVelocityChanged(); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onHarmonicReceiverRouteChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onDrumReceiverRouteChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onHarmonicOutputChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onDrumOutputChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onThemeChanged) owner.onThemeChanged (owner.getThemeName()); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onMidiInputDevicesChanged) owner.onMidiInputDevicesChanged(); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) {
              if (auto* presets = owner.presetManager.get(); presets != nullptr && presets->onPresetChanged)
                  presets->onPresetChanged();
          } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) {
              if (auto* mappings = owner.mappingManager.get(); mappings != nullptr && mappings->onCurrentMappingChanged)
                  mappings->onCurrentMappingChanged();
          } },
        { Timing::alwaysPosted, [this] (std::uint64_t) {
              if (owner.onXyAnimationModeChanged)
                  owner.onXyAnimationModeChanged (owner.xyMapAnimationMode.load());
          } },
        { Timing::alwaysPosted, [this] (std::uint64_t) { if (owner.onStateRestored) owner.onStateRestored(); } },
        { Timing::alwaysPosted, [this] (std::uint64_t) {
              if (owner.presetManager != nullptr)
                  owner.presetManager->suppressModified.store (false);
              if (owner.mappingManager != nullptr)
                  owner.mappingManager->restoring.store (false);
          } },
    };
    static_assert (std::extent_v<decltype (kinds)> == (size_t) Notice::restoreSettled + 1);
};

// Note-offs that the delay queues let go land in the current host buffer.
class TessarinKovoProcessor::HostNoteOffWriter final : public DelayedNoteOffSink
{
public:
    explicit HostNoteOffWriter (TessarinKovoProcessor& p) : owner (p) {}
    void addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int sample) override
    {
        if (owner.currentHostBuffer != nullptr)
        {
            const juce::uint8 bytes[3] = { status, note, velocity };
            owner.currentHostBuffer->addEvent (bytes, 3, std::max (0, sample));
        }
    }

private:
    TessarinKovoProcessor& owner;
};

//==============================================================================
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
    noteSink = std::make_unique<KovoNoteSink> (*router);
    noteSink->setLinkQueue (linkNotes);
    hostNoteOffs = std::make_unique<HostNoteOffWriter> (*this);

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

    outputBuffer.ensureSize (kOutputBufferBytes);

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

//==============================================================================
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

//==============================================================================
void TessarinKovoProcessor::cacheParameterPointers()
{
    auto raw = [this] (const juce::String& id) -> const std::atomic<float>* { return parameters.getRawParameterValue (id); };
    auto& p = drums->params;
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        auto& ch = p.channels[c];
        ch.density = raw (TessarinKovoParameters::densityId (c));
        ch.chaos = raw (prefix + "chaos");
        ch.engineProbability = raw (prefix + "engine_probability");
        ch.probabilityPre = raw (prefix + "probability_pre");
        ch.probabilityPost = raw (prefix + "probability_post");
        ch.velValue = raw (prefix + "vel_value");
        ch.velRandomize = raw (prefix + "vel_randomize");
        ch.mutePre = raw (prefix + "mute_pre");
        ch.mutePost = raw (prefix + "mute_post");
        ch.soloPost = raw (prefix + "solo_post");
        ch.linearBypass = raw (prefix + "linear_bypass");
        ch.linearPriority = raw ("linear_priority_" + juce::String (ChannelSet::channelId (c)));
        ch.euclideanSteps = raw (prefix + "euclidean_steps");
        ch.euclideanPulses = raw (prefix + "euclidean_pulses");
        ch.euclideanStart = raw (prefix + "euclidean_start");
        ch.euclideanReset = raw (prefix + "euclidean_reset");
        ch.clockRatio = raw (prefix + "clock_ratio");
        ch.shift = raw (prefix + "shift");
        ch.humanize = raw (prefix + "humanize");
        ch.swing = raw (prefix + "swing");
    }
    static const char* const benderOrder[kNumChannels] = { "bd", "bd_acc", "sn", "sn_acc", "hh", "hh_acc" };
    for (int i = 0; i < kNumChannels; ++i)
        p.benderSwitch[i] = raw ("accent_bender_instrument_" + juce::String (benderOrder[i]));
    static const char* const sliders[5] = { "1n", "2n", "4n", "4nt", "8n" };
    for (int k = 0; k < 5; ++k)
        p.benderSlider[k] = raw ("accent_bender_slider_" + juce::String (sliders[k]));

    p.masterDensity = raw ("master_density");
    p.masterChaos = raw ("chaos");
    p.masterBlend = raw ("master_blend");
    p.masterProbabilityPre = raw ("master_linear_prob_pre");
    p.masterProbabilityPost = raw ("master_linear_post_pre");
    p.masterVelocityLevel = raw ("master_velocity_level");
    static const char* const modes[6] = { "master_density_mode", "chaos_mode", "master_blend_mode",
                                          "master_linear_prob_pre_mode", "master_linear_post_pre_mode",
                                          "master_velocity_level_mode" };
    for (int k = 0; k < 6; ++k)
        p.masterMode[k] = raw (modes[k]);
    p.mapX = raw ("topographic_x");
    p.mapY = raw ("topographic_y");
    p.activeKit = raw ("active_kit");

    for (int c = 0; c < kNumChannels; ++c)
    {
        p.kitNote[0][c] = raw (makeKitParameterId (1, c, 0));
        p.kitNoteOff[0][c] = raw (makeKitParameterId (1, c, 1));
        p.kitLength[0][c] = raw (makeKitParameterId (1, c, 2));
        for (int s = 0; s < kNumKits - 1; ++s)
        {
            p.kitNote[s + 1][c] = &kitNotes[s][c];
            p.kitNoteOff[s + 1][c] = &kitNoteOffs[s][c];
            p.kitLength[s + 1][c] = &kitLengths[s][c];
        }
    }
}

// One parameter's reaction, on whatever thread changed it (the audio thread under host automation,
// the host's thread in a state restore): atomics only, and no text to compare or build.
class TessarinKovoProcessor::ParameterReaction final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Kind
    {
        refresh,
        activeKitChange,
        linearPriority,
        kit1NoteOffSwitch,
        harmonicShapeChoice,
        harmonicOctavesChoice,
        harmonicLockChoice,
        harmonicTransposeChoice
    };

    ParameterReaction (TessarinKovoProcessor& p, const juce::String& parameterId, Kind k, int c)
        : owner (p), id (parameterId), kind (k), channel (c)
    {
        owner.parameters.addParameterListener (id, this);
    }

    ~ParameterReaction() override { owner.parameters.removeParameterListener (id, this); }

    void parameterChanged (const juce::String&, float value) override { owner.react (kind, channel, value); }

private:
    TessarinKovoProcessor& owner;
    const juce::String id;
    const Kind kind;
    const int channel;
};

void TessarinKovoProcessor::attachParameterListeners()
{
    std::set<juce::String> listened;
    auto listen = [this, &listened] (const juce::String& id, ParameterReaction::Kind kind = ParameterReaction::refresh, int channel = 0) {
        if (listened.insert (id).second)
            reactions.push_back (std::make_unique<ParameterReaction> (*this, id, kind, channel));
    };
    listen ("topographic_x");
    listen ("topographic_y");
    for (int c = 0; c < kNumChannels; ++c)
        listen (TessarinKovoParameters::densityId (c));
    listen ("chaos");
    listen ("chaos_mode");
    for (int c = 0; c < kNumChannels; ++c)
        listen (makeChannelPrefix (c) + "chaos");

    for (int c = 0; c < kNumChannels; ++c)
        listen (makeKitParameterId (1, c, 0));
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto id = makeKitParameterId (1, c, 1);
        listen (id, ParameterReaction::kit1NoteOffSwitch, c);
        kit1NoteOff[c].store (readOr (parameters.getRawParameterValue (id), 0.0f) > 0.5f ? 1 : 0);
    }

    static const char* const perChannel[] = { "chaos", "vel_value", "vel_randomize", "probability_pre", "probability_post",
                                              "mute_pre", "mute_post", "solo_post", "shift", "humanize",
                                              "euclidean_steps", "euclidean_pulses", "euclidean_start", "engine_probability" };
    for (int c = 0; c < kNumChannels; ++c)
        for (auto* suffix : perChannel)
            listen (makeChannelPrefix (c) + suffix);
    for (int c = 0; c < kNumChannels; ++c)
        listen ("linear_priority_" + juce::String (ChannelSet::channelId (c)), ParameterReaction::linearPriority);
    for (int c = 0; c < kNumChannels; ++c)
        listen ("accent_bender_instrument_" + juce::String (ChannelSet::channelId (c)));
    for (auto* s : { "1n", "2n", "4n", "4nt", "8n" })
        listen ("accent_bender_slider_" + juce::String (s));
    for (auto* id : { "master_density", "master_density_mode", "chaos", "chaos_mode", "master_blend", "master_blend_mode",
                      "master_linear_prob_pre", "master_linear_prob_pre_mode", "master_linear_post_pre",
                      "master_linear_post_pre_mode", "master_velocity_level", "master_velocity_level_mode" })
        listen (id);

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        harmonicMatrixValue[c] = parameters.getRawParameterValue (prefix + "harmonic_matrix");
        harmonicLengthValue[c] = parameters.getRawParameterValue (prefix + "harmonic_length");
        harmonicStrumValue[c] = parameters.getRawParameterValue (prefix + "harmonic_strum_time");
    }
    harmonicHoldValue = parameters.getRawParameterValue ("harmonic_hold");
    activeKitValue = parameters.getRawParameterValue ("active_kit");
    listen ("active_kit", ParameterReaction::activeKitChange);

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        listen (prefix + "harmonic_shape", ParameterReaction::harmonicShapeChoice, c);
        listen (prefix + "harmonic_octaves", ParameterReaction::harmonicOctavesChoice, c);
        listen (prefix + "harmonic_transpose", ParameterReaction::harmonicTransposeChoice, c);
        const auto* shape = parameters.getRawParameterValue (prefix + "harmonic_shape");
        const auto* octaves = parameters.getRawParameterValue (prefix + "harmonic_octaves");
        const auto* transpose = parameters.getRawParameterValue (prefix + "harmonic_transpose");
        harmonicShape[c].store (shape != nullptr ? std::clamp ((int) shape->load(), 0, 50) : 0);
        harmonicOctaves[c].store (octaves != nullptr ? std::clamp ((int) octaves->load() + 1, 1, 8) : 1);
        harmonicTranspose[c].store (transpose != nullptr ? std::clamp ((int) transpose->load() - 4, -4, 4) : 0);
        setHarmonicShape (harmonicStates[c], harmonicShape[c].load());

        listen (prefix + "harmonic_lock", ParameterReaction::harmonicLockChoice, c);
        const auto* lock = parameters.getRawParameterValue (prefix + "harmonic_lock");
        const int code = lock != nullptr ? std::clamp ((int) lock->load(), 0, 33) : 0;
        harmonicLockCode[c].store (code);
        harmonicLockOn[c].store (code != 0 ? 1 : 0);
    }
}

void TessarinKovoProcessor::growParameterListenerLists()
{
    // The framework's listener list of each parameter makes its iteration storage on the first
    // walk after a listener joined, on whichever thread walks it first: host automation would do
    // that on the audio thread. One walk here, with a listener that does nothing and leaves again,
    // makes it before any real listener is there to be called.
    struct Nobody final : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override {}
    } nobody;
    for (auto* param : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
        {
            parameters.addParameterListener (withId->paramID, &nobody);
            param->sendValueChangedMessageToListeners (param->getValue());
            parameters.removeParameterListener (withId->paramID, &nobody);
        }
}

void TessarinKovoProcessor::detachParameterListeners()
{
    reactions.clear();
}

void TessarinKovoProcessor::react (int kind, int c, float value)
{
    engineRefreshRequest.store (true);

    switch (kind)
    {
        case ParameterReaction::activeKitChange:
            kitChangeRequest.store (true);
            activeKitRoutingPending.store (true);
            return;
        case ParameterReaction::linearPriority:
            drums->requestLinearSettingsUpdate();
            return;
        case ParameterReaction::kit1NoteOffSwitch:
            kit1NoteOff[c].store (value > 0.5f ? 1 : 0);
            return;
        case ParameterReaction::harmonicShapeChoice:
        {
            const int shape = std::clamp ((int) value, 0, 50);
            harmonicShape[c].store (shape);
            pendingShape[c].store (shape);
            return;
        }
        case ParameterReaction::harmonicOctavesChoice:
            harmonicOctaves[c].store (std::clamp ((int) value + 1, 1, 8));
            return;
        case ParameterReaction::harmonicLockChoice:
        {
            int code = (int) value;
            const bool lockOn = code >= 0 && std::min (code, 33) != 0;
            if (lockOn)
            {
                code = std::min (code, 33);
                if (code != harmonicLockCode[c].load())
                {
                    harmonicLockCode[c].store (code);
                    pendingTimeReset[c].store (1);
                }
            }
            if ((harmonicLockOn[c].load() != 0) != lockOn)
                pendingHeldStepClear[c].store (1);
            harmonicLockOn[c].store (lockOn ? 1 : 0);
            if (! lockOn)
            {
                harmonicLockCode[c].store (0);
                pendingTimeReset[c].store (1);
            }
            return;
        }
        case ParameterReaction::harmonicTransposeChoice:
            harmonicTranspose[c].store (std::clamp ((int) value - 4, -4, 4));
            return;
        default:
            return;
    }
}

//==============================================================================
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

//==============================================================================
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

//==============================================================================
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

//==============================================================================
void TessarinKovoProcessor::prepareToPlay (double newSampleRate, int)
{
    const double previousRate = sampleRate;
    const bool wasPrepared = prepared;
    sampleRate = newSampleRate;
    if (wasPrepared && previousRate != newSampleRate)
        resyncRequest.store (true);
    prepared = true;

    drums->prepareToPlay (newSampleRate);
    transport.sampleRate = newSampleRate;
    internalClock->setSampleRate (newSampleRate);
    internalClock->setBpm (internalClockBpm.load());
    transport.loopSplitArmed = true;

    if (isStandalone())
    {
        internalClockSync.store (0.0f);
        internalClockWanted.store (true);
        transport.useInternalClock = true;
    }

    router->prepare (newSampleRate);
    outputBuffer.ensureSize (kOutputBufferBytes);

    refreshEngineParameters();
    engineRefreshRequest.store (true);

    juce::Random random;
    for (int c = 0; c < kNumChannels; ++c)
    {
        auto seed = (std::uint64_t) random.nextInt64(); // two consecutive generator steps

        if (seed == 0)
            seed = 0xDEADBEEFCAFEBABEull + (std::uint64_t) c;
        initHarmonicStepState (harmonicStates[c], seed);
    }
}

void TessarinKovoProcessor::refreshEngineParameters()
{
    internalClock->setBpm (internalClockBpm.load());
    drums->refreshEngineParameters (chaosType.load());
}

//==============================================================================
ActivityListeners TessarinKovoProcessor::sampleListeners() const
{
    ActivityListeners l;
    l.drumHit = onDrumHitActivity.isInstalled();
    l.hitPlayed = onHitPlayedActivity.isInstalled();
    l.harmonicDrumming = onHarmonicDrummingActivity.isInstalled();
    l.harmonicOutput = onHarmonicOutputActivity.isInstalled();
    l.patternStep = onPatternStepActivity.isInstalled();
    l.euclideanRestart = onEuclideanRestartActivity.isInstalled();
    l.preProbability = onPreProbabilityActivity.isInstalled();
    l.postProbability = onPostProbabilityActivity.isInstalled();
    l.preMute = onPreMuteActivity.isInstalled();
    l.postMute = onPostMuteActivity.isInstalled();
    l.solo = onSoloActivity.isInstalled();
    l.linearDrumming = onLinearDrummingActivity.isInstalled();
    l.velocityLevel = onVelocityLevelActivity.isInstalled();
    l.velocity = onVelocityActivity.isInstalled();
    return l;
}

void TessarinKovoProcessor::readHostTransport (int numSamples)
{
    HostTransportInfo info;
    if (auto* head = getPlayHead())
    {
        info.hasPlayHead = true;
        if (const auto pos = head->getPosition())
        {
            info.hasPosition = true;
            if (const auto bpm = pos->getBpm())
            {
                info.hasBpm = true;
                info.bpm = *bpm;
            }
            info.playing = pos->getIsPlaying();
            if (const auto ppq = pos->getPpqPosition())
            {
                info.hasPpq = true;
                info.ppq = *ppq;
            }
            info.looping = pos->getIsLooping();
            if (const auto loop = pos->getLoopPoints())
            {
                info.hasLoopPoints = true;
                info.loopStart = loop->ppqStart;
                info.loopEnd = loop->ppqEnd;
            }
        }
    }
    transport.sampleRate = sampleRate;
    transport.useInternalClock = internalClockWanted.load();
    transport.update (numSamples, info);
}

void TessarinKovoProcessor::publishChord()
{
    for (int i = 0; i < kNumChannels; ++i)
        heldSlotNotes[i].store (heldNotes.chordNote (i));
}

void TessarinKovoProcessor::clearHeldChord()
{
    heldNotes.clear();
    for (auto& n : heldSlotNotes)
        n.store (-1);
    for (auto& state : harmonicStates)
        resetHarmonicStepState (state);
}

void TessarinKovoProcessor::handleHeldNotes (juce::MidiBuffer& midi)
{
    const bool latch = readOr (harmonicHoldValue, 0.0f) > 0.5f;
    bool changed = heldNotes.setLatch (latch);
    for (const auto meta : midi)
    {
        const auto msg = meta.getMessage();
        if (msg.isNoteOn())
            changed |= heldNotes.noteOn (msg.getNoteNumber(), msg.getVelocity());
        else if (msg.isNoteOff()) // includes note-on with velocity 0
            changed |= heldNotes.noteOff (msg.getNoteNumber());
    }
    midi.clear();
    if (changed)
        publishChord();
}

void TessarinKovoProcessor::resyncDrumChannels()
{
    drums->resyncChannels (scheduler, *noteSink, *hostNoteOffs);
}

void TessarinKovoProcessor::applyHarmonicStateRequests()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        const int shape = pendingShape[c].exchange (kNoPendingShape);
        if (shape != kNoPendingShape)
            setHarmonicShape (harmonicStates[c], shape);
        if (pendingHeldStepClear[c].exchange (0) != 0)
            clearHarmonicHeldStep (harmonicStates[c]);
        if (pendingTimeReset[c].exchange (0) != 0)
            resetHarmonicTime (harmonicStates[c]);
    }
}

void TessarinKovoProcessor::computeHarmonicDestinationSlots()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        if (isStandalone())
            harmonicDestinationSlots[c] = c;
        else
        {
            const int route = (int) harmonicRoutes[c].load();
            harmonicDestinationSlots[c] = route < 1 ? -1 : std::clamp (route - 1, 0, kMaxReceiverRoute - 1);
        }
    }
}

void TessarinKovoProcessor::generateHarmonicNotes (int channel, std::uint8_t velocity, double bpm, int sampleOffset, bool fromUi)
{
    if (! validChannel (channel))
        return;
    HarmonicCall call;
    call.channel = channel;
    call.velocity = velocity;
    call.bpm = bpm;
    call.sampleRate = sampleRate;
    call.offset = sampleOffset;
    call.fromUi = fromUi;
    call.stoppedThisBlock = transport.justStopped;
    call.slotMask = harmonicMatrixValue[channel] != nullptr ? (std::uint32_t) (int) harmonicMatrixValue[channel]->load() : 0u;
    if (call.slotMask == 0)
        return;
    if (isStandalone())
        call.target = router->harmonicTarget (harmonicDestinationSlots[channel]);
    else
        call.target = harmonicDestinationSlots[channel] >= 0 ? (std::int64_t) harmonicDestinationSlots[channel] : -1;
    call.lengthCode = harmonicLengthValue[channel] != nullptr ? (int) harmonicLengthValue[channel]->load() : kDefaultNoteLengthCode;
    int sorted[kNumChannels], played[kNumChannels];
    for (int i = 0; i < kNumChannels; ++i)
    {
        sorted[i] = heldNotes.chordNote (i);
        played[i] = heldNotes.playedNote (i);
    }
    call.sortedChord = sorted;
    call.playedChord = played;
    call.shape = harmonicShape[channel].load();
    call.octaves = harmonicOctaves[channel].load();
    call.transpose = harmonicTranspose[channel].load();
    call.lockOn = harmonicLockOn[channel].load() != 0;
    call.strum = readOr (harmonicStrumValue[channel], 0.0f);
    call.activityListening = blockListeners.harmonicOutput || blockListeners.harmonicDrumming;
    scheduleHarmonicNotes (harmonicStates[channel], call, scheduler, *noteSink, report);
}

void TessarinKovoProcessor::fanOutDrumNotes (const juce::MidiBuffer& host)
{
    const bool standalone = isStandalone();
    if (! standalone && ! isLinkBuild())
        return;
    const int kit = activeKit();
    for (const auto meta : host)
    {
        const auto* data = meta.data;
        if (meta.numBytes < 3 || (data[0] & 0xf0) != 0x90 || data[2] == 0 || (data[0] & 0x0f) > 5)
            continue;
        const int c = data[0] & 0x0f;
        NoteRequest r;
        r.note = data[1];
        r.velocity = data[2];
        r.offset = meta.samplePosition;
        r.duration = (std::int64_t) noteLengthSamples (c, kit);
        r.sourceId = (std::uint32_t) c;
        r.laneId = (std::uint32_t) kit;
        if (standalone)
        {
            const auto target = router->drumOutputTarget (c);
            if (target >= 0)
            {
                r.kind = drumOutputNote;
                r.target = (std::uint32_t) target;
                scheduler.scheduleNote (r, *noteSink);
            }
            r.kind = drumsPortNote;
            r.target = 0;
            scheduler.scheduleNote (r, *noteSink);
            continue;
        }
        const int route = router->getDrumReceiverRoute (c);
        if (route <= 0)
            continue;
        r.kind = linkDrumNote;
        r.target = (std::uint32_t) std::clamp (route - 1, 0, kMaxReceiverRoute - 1);
        r.extra = sampleRate > 0.0 ? (std::uint64_t) ((double) r.duration * 1000.0 / sampleRate) : 0;
        scheduler.scheduleNote (r, *noteSink);
    }
}

void TessarinKovoProcessor::writeHostOutput (juce::MidiBuffer& midi)
{
    outputBuffer.clear();
    if (isLinkBuild())
        for (int c = 0; c < kNumChannels; ++c)
            if (router->takeLinkDrumCancel (c))
            {
                NoteFilter f;
                f.kind = linkDrumNote;
                f.sourceId = c;
                scheduler.cancelMatching (f, 0, *noteSink);
            }

    for (const auto meta : midi)
    {
        const auto* data = meta.data;
        if (meta.numBytes > 0 && data[0] >= 0x80 && data[0] < 0xf0)
        {
            juce::uint8 bytes[3] = { (juce::uint8) ((data[0] & 0xf0) | 9), 0, 0 };
            const int n = std::min (meta.numBytes, 3);
            for (int i = 1; i < n; ++i)
                bytes[i] = data[i];
            outputBuffer.addEvent (bytes, n, meta.samplePosition);
        }
        else
            outputBuffer.addEvent (data, meta.numBytes, meta.samplePosition);
    }
    if (testHarmonicOnHostBus)
        outputBuffer.addEvents (router->getHarmonicHostCopy(), 0, -1, 0);
    midi.swapWith (outputBuffer);
}

void TessarinKovoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    beginHostBlock (midi);
    takeStandaloneInput (midi);
    drums->updateMasterModifiers();
    buffer.clear();
    handleHeldNotes (midi);
    if (isStandalone())
        router->clearDrumPortBuffers();

    const bool resyncRequested = resyncRequest.exchange (false);
    if (resyncRequested)
        resyncDrumChannels();
    releaseOtherKitsNotes();
    playPadHits();
    applyEngineRequests();

    readHostTransport (numSamples);
    beginDrumBlock();
    resyncChannelsTheTransportMoved();
    generateDrumNotes();
    fanOutDrumNotes (midi);
    endDrumBlock (numSamples, resyncRequested);

    advanceHarmonicSteps (numSamples);
    playHarmonicDrumming();
    playHarmonicPadHits();
    endSwitchedOffHarmonicLanes();

    if (transport.justStopped)
        scheduler.allNotesOff (*noteSink);
    scheduler.advance (numSamples, *noteSink);
    if (transport.justStopped || resyncRequested)
        clearHeldChord();

    writeHostOutput (midi);
    if (isStandalone())
        router->runOutputStage (scheduler, *noteSink, juce::Time::getMillisecondCounterHiRes());
    endHostBlock();
}

void TessarinKovoProcessor::beginHostBlock (juce::MidiBuffer& midi)
{
    currentHostBuffer = &midi;
    router->setHostBuffer (&midi);

    // The link thread is started on the message thread once processing has begun.
    if (linkSender != nullptr && ! processingStarted.load (std::memory_order_relaxed))
        processingStarted.store (true);

    // Events are recorded only for the callbacks installed now.
    resetBlockActivity (report);
    blockListeners = sampleListeners();
    noteSink->beginBlock (&report, blockListeners.harmonicOutput || blockListeners.harmonicDrumming, transport.bpm);
}

void TessarinKovoProcessor::takeStandaloneInput (juce::MidiBuffer& midi)
{
    // The standalone program's own MIDI input takes the place of the host's.
    if (isStandalone())
    {
        midi.clear();
        midiInput.movePendingInto (midi);
    }
}

void TessarinKovoProcessor::releaseOtherKitsNotes()
{
    if (! kitChangeRequest.exchange (false))
        return;
    const int k = activeKit();
    for (int kind = hostDrumNote; kind <= droppedNote; ++kind)
        for (int kit = 0; kit < kNumKits; ++kit)
            if (kit != k)
            {
                NoteFilter f;
                f.kind = kind;
                f.laneId = kit;
                scheduler.releaseMatching (f, 0);
            }
}

void TessarinKovoProcessor::playPadHits()
{
    // Played before the transport is read, so position and tempo are still the previous block's.
    const int kit = activeKit();
    padTriggers.drain ([this, kit] (const PadTrigger& t) {
        if (! validChannel (t.channel))
            return;
        NoteRequest r;
        r.kind = hostDrumNote;
        r.target = (std::uint32_t) t.channel;
        r.note = (std::uint8_t) (t.note >= 0 ? t.note : drums->channel (t.channel).note.load());
        r.velocity = t.velocity;
        r.duration = (std::int64_t) noteLengthSamples (t.channel, kit);
        r.sourceId = (std::uint32_t) t.channel;
        r.laneId = (std::uint32_t) kit;
        scheduler.scheduleNote (r, *noteSink);
        if (blockListeners.drumHit)
            report.addHit (t.channel, t.velocity, transport.ppq, transport.bpm);
    });
}

void TessarinKovoProcessor::applyEngineRequests()
{
    if (linearPriorityDirty.exchange (0) != 0)
        drums->requestLinearSettingsUpdate();
    if (engineRefreshRequest.exchange (false))
        refreshEngineParameters();
}

void TessarinKovoProcessor::beginDrumBlock()
{
    // The sink took the previous block's tempo for the pad hits; the engine's notes get this one's.
    noteSink->setTempo (transport.bpm);
    drums->beginBlock (transport);

    double phase = std::fmod (transport.ppq, 4.0) * 0.25;
    if (phase < 0.0)
        phase += 1.0;
    barPhase.store ((float) phase);
    transportPlaying.store (transport.playing);
}

void TessarinKovoProcessor::resyncChannelsTheTransportMoved()
{
    if (transport.justStopped)
        resyncDrumChannels();
    if (std::any_of (std::begin (transport.channelResync), std::end (transport.channelResync), [] (bool b) { return b; }))
        resyncDrumChannels();
}

void TessarinKovoProcessor::generateDrumNotes()
{
    DrumBlock block { transport, scheduler, *noteSink, *hostNoteOffs, report, blockListeners,
                      (int) swingGrid.load(), (int) linearGrid.load() };
    drums->clearHarmonicTriggers();
    for (int c = 0; c < kNumChannels; ++c)
        drums->generateChannelBlock (c, block);
    drums->processHits (block);
}

void TessarinKovoProcessor::endDrumBlock (int numSamples, bool resyncRequested)
{
    drums->endBlock (numSamples);
    if (transport.justStopped)
        resyncDrumChannels();
    router->clearHarmonicBuffers();
    if (resyncRequested)
    {
        NoteFilter f;
        f.kind = harmonicNote;
        scheduler.cancelMatching (f, 0, *noteSink);
    }
}

void TessarinKovoProcessor::advanceHarmonicSteps (int numSamples)
{
    applyHarmonicStateRequests();
    const double bpm = transport.bpm > 0.0 ? transport.bpm : 120.0;
    const double span = sampleRate > 0.0 ? bpm / 60.0 * numSamples / sampleRate : 0.0;
    for (int c = 0; c < kNumChannels; ++c)
        syncHarmonicLock (harmonicStates[c], transport.ppq + span, transport.playing,
                          harmonicLockOn[c].load() != 0, harmonicLockCode[c].load());
    if (previousJustStopped && ! transport.justStopped)
        for (auto& state : harmonicStates)
            clearHarmonicAuditionCounter (state);
    previousJustStopped = transport.justStopped;
}

void TessarinKovoProcessor::playHarmonicDrumming()
{
    if (transport.justStopped)
        return;
    for (int c = 0; c < kNumChannels; ++c)
        if (router->takeHarmonicCancel (c))
        {
            NoteFilter f;
            f.kind = harmonicNote;
            f.sourceId = c;
            scheduler.cancelMatching (f, 0, *noteSink);
        }
    computeHarmonicDestinationSlots();
    auto* events = drums->harmonicTriggers();
    const int count = drums->numHarmonicTriggers();
    sortHarmonicTriggers (events, count);
    for (int i = 0; i < count; ++i)
        generateHarmonicNotes ((int) events[i].channel, events[i].velocity, transport.bpm, (int) events[i].sampleOffset, false);
    drums->clearHarmonicTriggers();
}

void TessarinKovoProcessor::playHarmonicPadHits()
{
    // The plug-in's routes are read at most once a block, and only when a pad was hit.
    bool slotsComputed = false;
    harmonicTriggers.drain ([this, &slotsComputed] (const HarmonicTrigger& t) {
        if (! slotsComputed && isLinkBuild())
        {
            computeHarmonicDestinationSlots();
            slotsComputed = true;
        }
        if (validChannel (t.channel))
            generateHarmonicNotes (t.channel, t.velocity, transport.bpm, 0, true);
    });
}

void TessarinKovoProcessor::endSwitchedOffHarmonicLanes()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        const int mask = harmonicMatrixValue[c] != nullptr ? (int) harmonicMatrixValue[c]->load() : 0;
        const int switchedOff = previousLaneMasks[c] & ~mask;
        for (int lane = 0; lane < kNumChannels; ++lane)
            if ((switchedOff & (1 << lane)) != 0)
            {
                NoteFilter f;
                f.kind = harmonicNote;
                f.sourceId = c;
                f.laneId = lane;
                scheduler.cancelMatching (f, 0, *noteSink);
            }
        previousLaneMasks[c] = mask;
    }
}

void TessarinKovoProcessor::endHostBlock()
{
    if (report.pending)
        postActivity();
    router->setHostBuffer (nullptr);
    currentHostBuffer = nullptr;
}

SettingsFile* TessarinKovoProcessor::lastPresetSettings()
{
    if (! isStandalone() || presetManager == nullptr)
        return nullptr;
    return getGlobalSettings().getUserSettings();
}

//==============================================================================
void TessarinKovoProcessor::postActivity()
{
    // Lock-free hand-over; a full queue (message thread stalled) drops this block's report.
    const auto scope = reportFifo.write (1);
    if (scope.blockSize1 > 0)
        reportSlots[(size_t) scope.startIndex1] = report;
}

void TessarinKovoProcessor::dispatchPendingActivity()
{
    for (;;)
    {
        BlockActivityReport copy;
        {
            const auto scope = reportFifo.read (1);
            if (scope.blockSize1 == 0)
                return;
            copy = reportSlots[(size_t) scope.startIndex1];
        }
        dispatchActivity (copy);
    }
}

void TessarinKovoProcessor::dispatchActivity (const BlockActivityReport& r)
{
    const double tempo = r.bpm;
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto& e = r.channels[c];
        if (e.active && onPatternStepActivity)
            onPatternStepActivity (c, e.mapLevelHit, e.mapChaosHit, e.mapPlayed, e.euclidPresent, e.euclidPlayed, e.euclidAtStart, tempo);
        if (e.restarted && onEuclideanRestartActivity)
            onEuclideanRestartActivity (c, e.restartPlayed, tempo);
        if (e.preProbabilityTested && onPreProbabilityActivity)
            onPreProbabilityActivity (c, e.preProbabilityPassed, tempo);
        if (e.postProbabilityTested && onPostProbabilityActivity)
            onPostProbabilityActivity (c, e.postProbabilityPassed, tempo);
        if (e.muteTested && onPreMuteActivity)
            onPreMuteActivity (c, e.mutePassed, tempo);
        if (e.postMuteTested && onPostMuteActivity)
            onPostMuteActivity (c, e.postMutePassed, tempo);
        if (e.soloTested && onSoloActivity)
            onSoloActivity (c, e.soloPassed, tempo);
        if (e.linearTested && onLinearDrummingActivity)
            onLinearDrummingActivity (c, e.linearKept, e.linearWinner, tempo);
        if (e.velocityTested && onVelocityLevelActivity)
            onVelocityLevelActivity (c, e.levelNonZero, tempo);
        if (e.velocitySpreadTested && onVelocityActivity)
            onVelocityActivity (c, e.velocityNonZero, tempo);
        if (e.played && onHitPlayedActivity)
            onHitPlayedActivity (c, e.harmonicOnly, tempo);
        if (e.harmonicFired && onHarmonicOutputActivity)
            onHarmonicOutputActivity (c, e.harmonicRouted, tempo);
    }
    if (onHarmonicDrummingActivity)
        for (int i = 0; i < kNumChannels; ++i)
            for (int j = 0; j < kNumChannels; ++j)
                if (r.laneGrid[i][j] != 0)
                    onHarmonicDrummingActivity (i, j, tempo);
    if (onDrumHitActivity)
        for (int h = 0; h < r.hitCount && h < BlockActivityReport::kMaxHits; ++h)
            onDrumHitActivity (0, r.hits[h].velocity, r.hits[h].channel, 0, r.hits[h].beatPosition, tempo);
}

void TessarinKovoProcessor::runDeferredMessageThreadWork()
{
    // Started from here rather than from the audio thread, which must not create threads; a
    // generator that is never processed sends nothing.
    if (linkSender != nullptr && ! linkThreadStarted && processingStarted.load())
    {
        linkThreadStarted = true;
        if (! linkSender->isThreadRunning())
            linkSender->startThread (juce::Thread::Priority::highest);
    }
    if (activeKitRoutingPending.exchange (false))
        loadActiveKitRouting (true);
}

void TessarinKovoProcessor::notify (Notice kind, std::uint64_t bits)
{
    if (notices != nullptr)
        notices->of (kind).notify (bits);
}

std::uint64_t TessarinKovoProcessor::kitCellBit (int kitSlot, int channel, int field)
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel) || field < 0 || field > 2)
        return 0;
    return std::uint64_t { 1 } << ((kitSlot * kNumChannels + channel) * 3 + field);
}

//==============================================================================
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
