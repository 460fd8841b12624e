#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/drums/BlockActivityReport.h"
#include "generator/engine/timing/ChannelTimingState.h"
#include "generator/engine/drums/DrumEngine.h"
#include "generator/engine/harmonic/HarmonicStepState.h"
#include "generator/engine/timing/InternalClock.h"
#include "generator/engine/timing/TransportState.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/ThemeList.h"
#include "generator/processor/routing/GeneratorRoutingHost.h"
#include "generator/processor/HeldNoteSet.h"
#include "generator/processor/InstalledCallback.h"
#include "generator/processor/routing/KovoNoteSink.h"
#include "generator/processor/routing/KovoOutputRouter.h"
#include "generator/processor/link/LinkSenderNoteQueue.h"
#include "generator/processor/PresetTarget.h"
#include "generator/processor/ports/StandaloneMidiInput.h"
#include "generator/processor/TriggerQueue.h"
#include "generator/processor/ports/WinMidiVirtualPorts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PresetManager;
class MidiMappingManager;
class HarmonicDeviceWatcher;
class ReceiverRemovalWatcher;
class GlobalSettings;

namespace core::bindings::update
{
class UpdateCheck;
}

// The generator's audio processor: owns the parameter tree, the engines, the note scheduler and its
// sink, and runs one processing block per audio callback. The same class serves the standalone
// program and the plug-ins; what differs is decided at run time from the wrapper type.
class TessarinKovoProcessor : public juce::AudioProcessor,
                              public GeneratorRoutingHost,
                              public PresetTarget
{
public:
    static constexpr int kNumChannels = 6;
    static constexpr int kNumKits = 4;
    static constexpr int kSchedulerCapacity = 3616;
    using PresetTarget::kMaxReceiverRoute;

    struct PadTrigger
    {
        int channel = 0;
        std::uint8_t velocity = 0;
        int note = -1; // -1: the channel's kit note
    };

    struct HarmonicTrigger
    {
        int channel = 0;
        std::uint8_t velocity = 0;
    };

    // ---- Editor callbacks. Group 1: activity and input (the audio thread records an event only
    // while its callback is installed; dispatched on the message thread once per block).
    InstalledCallback<void()> onMidiInputDevicesChanged;
    InstalledCallback<void (int, std::uint8_t velocity, int channel, int, double beatPosition, double bpm)> onDrumHitActivity;
    InstalledCallback<void (int channel, bool harmonicOnly, double bpm)> onHitPlayedActivity;
    InstalledCallback<void (int drumChannel, int slot, double bpm)> onHarmonicDrummingActivity;
    InstalledCallback<void (int channel, bool routed, double bpm)> onHarmonicOutputActivity;
    InstalledCallback<void (int channel, bool mapLevelHit, bool mapChaosHit, bool mapPlayed, bool euclidPresent,
                            bool euclidPlayed, bool euclidAtStart, double bpm)> onPatternStepActivity;
    InstalledCallback<void (int channel, bool restartPlayed, double bpm)> onEuclideanRestartActivity;
    InstalledCallback<void (int channel, bool passed, double bpm)> onPreProbabilityActivity;
    InstalledCallback<void (int channel, bool passed, double bpm)> onPostProbabilityActivity;
    InstalledCallback<void (int channel, bool passed, double bpm)> onPreMuteActivity;
    InstalledCallback<void (int channel, bool passed, double bpm)> onPostMuteActivity;
    InstalledCallback<void (int channel, bool passed, double bpm)> onSoloActivity;
    InstalledCallback<void (int channel, bool kept, int winner, double bpm)> onLinearDrummingActivity;
    InstalledCallback<void (int channel, bool levelAboveZero, double bpm)> onVelocityLevelActivity;
    InstalledCallback<void (int channel, bool velocityNonZero, double bpm)> onVelocityActivity;

    // Group 2: kit and routing, fired by the operation that changed the value (posted to the
    // message thread when that operation runs elsewhere).
    std::function<void (int kitSlot, int channel, int field)> onKitDataChanged;
    std::function<void()> onPadVelocityChanged;
    std::function<void (int channel)> onHarmonicReceiverRouteChanged;
    std::function<void (int channel)> onDrumReceiverRouteChanged;
    std::function<void (int channel)> onHarmonicOutputChanged;
    std::function<void (int channel)> onDrumOutputChanged;

    // Group 3: settings and state.
    std::function<void (bool on)> onBeatMonitorChanged;
    std::function<void (int index)> onMasterSliderSelectChanged;
    std::function<void (int tab)> onSecondPanelTabStateChanged;
    std::function<void (int mode)> onXyAnimationModeChanged;
    std::function<void (const juce::String& themeName)> onThemeChanged;
    std::function<void()> onStateRestored;

    // Spellings other subsystems use for the same callbacks.
    std::function<void (int)>& onHarmonicRouteChanged = onHarmonicReceiverRouteChanged;
    std::function<void (int)>& onDrumRouteChanged = onDrumReceiverRouteChanged;
    std::function<void (int)>& onMasterSliderSelectionChanged = onMasterSliderSelectChanged;
    std::function<void (int)>& onSecondPanelTabChanged = onSecondPanelTabStateChanged;
    std::function<void (int)>& onXYAnimationModeChanged = onXyAnimationModeChanged;
    InstalledCallback<void()>& onMidiInputChanged = onMidiInputDevicesChanged;

    // What a build creates besides the processor itself; tests leave out the link endpoint so that
    // they bind no fixed ports. The stand-ins below are for tests that need every output the same
    // from run to run; a build without them draws its seeds and uses the platform.
    struct BuildOptions
    {
        bool createLinkSender = true;
        std::optional<DrumEngineSeeds> drumSeeds {};
        // Takes the link's notes in a plug-in build without a link endpoint, which then routes
        // notes to receivers as a link build does.
        LinkNoteQueue* linkNotes = nullptr;
        // The standalone program's own ports on this back end, and these system MIDI devices.
        std::function<std::unique_ptr<VirtualMidiBackend>()> virtualPortBackend {};
        SystemMidiDevices* midiDevices = nullptr;
    };

    TessarinKovoProcessor();
    explicit TessarinKovoProcessor (BuildOptions options);
    ~TessarinKovoProcessor() override;

    // ---- juce::AudioProcessor
    const juce::String getName() const override { return "Tessarin Kovo"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Tessarin Kovo"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // ---- Build, identity and key helpers
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::String makeKitParameterId (int kit, int channel, int kind);
    static juce::String makeChannelNameKey (int kit, int channel);
    static juce::String makeChannelPrefix (int channel);
    static juce::String channelLabel (int channel);
    static bool isHardwareChaosName (const juce::String& text);
    static bool updateHeldInputNotes (HeldNoteSet& set) { return set.rebuildChord(); }

    bool isStandalone() const { return wrapperType == wrapperType_Standalone; }
    bool isClapBuild() const { return false; } // no CLAP wrapper in this build
    // A build whose drum and harmonic notes go to receivers over the link.
    bool isLinkBuild() const;

    juce::AudioProcessorValueTreeState& getParameterTree() { return parameters; }

    // ---- Kit data (kit slot 0..2 = kits 2..4)
    void setKitNote (int kitSlot, int channel, int note);
    void setKitNoteOff (int kitSlot, int channel, bool on);
    void setKitLength (int kitSlot, int channel, int code);
    int getKitNote (int kitSlot, int channel) const;
    int getKitLength (int kitSlot, int channel) const;
    bool getKitNoteOff (int kitSlot, int channel) const;
    // Kit 0..3 and channel: the note-off switch of that kit (kit 0 from "kit1_<ch>_note_off").
    bool isKitNoteOff (int kit, int channel) const;

    // ---- Grids, chaos, routes
    void setLinearGrid (int grid) override;
    void setSwingGrid (int grid) override;
    void setChaosType (int type) override;
    int getLinearGrid() const override { return (int) linearGrid.load(); }
    int getSwingGrid() const override { return (int) swingGrid.load(); }
    int getChaosType() const override { return chaosType.load(); }
    void setHarmonicReceiverRoute (int channel, int route) override;
    void setDrumReceiverRoute (int channel, int route) override;
    int getKitDrumReceiverRoute (int kit, int channel) const { return router->getKitDrumReceiverRoute (kit, channel); }
    void setKitDrumReceiverRoute (int kit, int channel, int route) { router->setKitDrumReceiverRoute (kit, channel, route); }
    bool areVirtualPortsReady() const { return router->areVirtualPortsReady(); }
    void setMidiInputChannel (int channel) { midiInput.setChannel (channel); }
    int getMidiInputChannel() const { return midiInput.getChannel(); }

    // ---- Output routing (message thread unless marked otherwise)
    static int parsePortNumber (const juce::String& name, const juce::String& prefix) { return KovoOutputRouter::parsePortNumber (name, prefix); }
    static juce::String migrateLegacyDrumPortName (const juce::String& name) { return KovoOutputRouter::migrateLegacyDrumPortName (name); }
    static juce::String migrateLegacyHarmonicPortName (const juce::String& name) { return KovoOutputRouter::migrateLegacyHarmonicPortName (name); }
    static juce::StringArray getOwnPortNames() { return KovoOutputRouter::getOwnPortNames(); }
    juce::StringArray getExternalOutputNames (const juce::StringArray& ownNames) const { return router->getExternalOutputNames (ownNames); }
    juce::StringArray getOutputPortChoices() const { return router->getOutputPortChoices(); }
    int virtualPortIndexForName (const juce::String& name) const { return router->virtualPortIndexForName (name); }
    int harmonicPortCode (const juce::String& name) { return router->harmonicPortCode (name); }
    int drumPortCode (const juce::String& name) { return router->drumPortCode (name); }
    MidiOutputPort* resolveMidiOutput (const juce::String& name) { return router->resolveMidiOutput (name); }
    MidiOutputPort* getOrOpenMidiOutput (const juce::String& name) { return router->getOrOpenMidiOutput (name); }
    void refreshHarmonicOutput (int output, bool cutNotes) override { router->refreshHarmonicOutput (output, cutNotes); }
    void refreshDrumOutput (int output) { router->refreshDrumOutput (output); }
    void setHarmonicOutputPort (int output, const juce::String& name) override { router->setHarmonicOutputPort (output, name); }
    void setDrumOutputPort (int output, const juce::String& name) { router->setDrumOutputPort (output, name); }
    juce::String getHarmonicOutputPort (int output) const override { return router->getHarmonicOutputPort (output); }
    juce::String getDrumOutputPort (int output) const { return router->getDrumOutputPort (output); }
    void setHarmonicMidiChannel (int output, int channel) override { router->setHarmonicMidiChannel (output, channel); }
    int getHarmonicMidiChannel (int output) const override { return router->getHarmonicMidiChannel (output); }
    void setDrumMidiChannel (int output, int channel) { router->setDrumMidiChannel (output, channel); }
    int getDrumMidiChannel (int output) const { return router->getDrumMidiChannel (output); }
    void setKitDrumOutputPort (int kit, int channel, const juce::String& name) { router->setKitDrumOutputPort (kit, channel, name); }
    void loadActiveKitRouting (bool cutNotes) { router->loadActiveKitRouting (cutNotes); }
    void copyDrumRoutingToAllKits() { router->copyDrumRoutingToAllKits(); }
    bool isDrumOutputActive (int output) const { return router->isDrumOutputActive (output); }
    KovoOutputRouter& getOutputRouter() { return *router; }
    core::bindings::midi::StandaloneMidiInput& getStandaloneMidiInput() { return midiInput; }
    WinMidiVirtualPorts* getVirtualPorts() const { return virtualPorts.get(); }

    // ---- Interface settings kept by the processor
    void setMasterSliderSelect (int index);
    void setMasterSliderSelection (int index) override { setMasterSliderSelect (index); }
    int getMasterSliderSelect() const override { return (int) masterSliderSelect.load(); }
    void setSecondPanelTabState (int tab);
    int getSecondPanelTabState() const { return (int) secondPanelTabState.load(); }
    int getSecondPanelLastTab() const { return secondPanelLastTab.load(); }
    void setPadVelocityMode (int mode);
    void setPadVelocityFixed (int velocity);
    void setPadVelocityMin (int velocity);
    void setPadVelocityMax (int velocity);
    void setInternalClockBpm (float bpm) override;
    float getInternalClockBpm() const override { return internalClockBpm.load(); }
    InternalClock* getInternalClock() { return internalClock.get(); }

    std::atomic<float> beatMonitor { 1.0f };
    std::atomic<float> masterLimitTick { 1.0f };
    std::atomic<float> padMonitor { 1.0f };
    std::atomic<float> padNoteDisplay { 1.0f };
    std::atomic<float> internalClockSync { 1.0f }; // 1 = follow the host
    std::atomic<float> masterSliderSelect { 2.0f };
    std::atomic<float> secondPanelTabState { 0.0f };
    std::atomic<int> secondPanelLastTab { 5 };
    std::atomic<std::uint8_t> loadArpEnabled { 1 };
    std::atomic<std::uint8_t> loadSequenceEnabled { 1 };
    bool isLoadArpEnabled() const override { return loadArpEnabled.load() != 0; }
    bool isLoadSequenceEnabled() const override { return loadSequenceEnabled.load() != 0; }
    SettingsFile* lastPresetSettings() override;
    std::atomic<int> xyMapAnimationMode { 2 };
    std::atomic<std::uint8_t> popupOnClickClose { 0 };
    std::atomic<int> padVelocityMode { 1 };
    std::atomic<int> padVelocityFixed { 120 };
    std::atomic<int> padVelocityMin { 40 };
    std::atomic<int> padVelocityMax { 127 };
    std::atomic<int> padRouting { 0 };
    // Texts the host's state thread reads and writes beside the editor: copies taken, or whole
    // texts stored, under the theme lock.
    juce::String getThemeName() const;
    void setThemeName (const juce::String& name);
    // "name" or "number" (a restored state may hold any other text, kept as it came).
    juce::String getDrumNoteDisplay() const;
    void setDrumNoteDisplay (const juce::String& mode);
    bool showsDrumNoteNames() const { return getDrumNoteDisplay() != "number"; }
    std::atomic<int> editorWidth { 0 };
    std::atomic<int> editorHeight { 0 };

    // ---- Master controls (message thread)
    bool isMasterBypassed (int k) const;
    void setMasterSliderValue (int k, float value);

    // ---- Values the interface reads lock-free
    int effectiveDensity (int c) const { return drums->modifiers().density (c); }
    int effectiveChaos (int c) const { return drums->modifiers().chaos (c); }
    float effectiveBlend (int c) const { return drums->modifiers().blend (c); }
    float effectiveProbabilityPre (int c) const { return drums->modifiers().probabilityPre (c); }
    float effectiveProbabilityPost (int c) const { return drums->modifiers().probabilityPost (c); }
    int effectiveVelocityLevel (int c) const { return drums->modifiers().velocity (c); }
    std::atomic<float> barPhase { 0.0f };
    std::atomic<bool> transportPlaying { false };
    std::atomic<int> heldSlotNotes[kNumChannels] { { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 } };
    // Set by the LINEAR tab after it wrote priorities; taken by the next block.
    std::atomic<int> linearPriorityDirty { 0 };

    // ---- Requests to the audio thread (each served once)
    void requestResync() override { resyncRequest.store (true); }
    void requestEngineRefresh() override { engineRefreshRequest.store (true); }
    bool isResyncRequested() const { return resyncRequest.load(); }
    bool isEngineRefreshRequested() const { return engineRefreshRequest.load(); }

    // ---- Interface triggers (any non-audio thread)
    void queuePadTrigger (int channel, std::uint8_t velocity, int note);
    void queueHarmonicTrigger (int channel, std::uint8_t velocity);

    // ---- Link
    void pushReceiverRoutingToLink();
    void pushChannelColoursToLink();
    UdpMidiSender* getLinkSender() const { return linkSender.get(); }
    // The coordinator's sequence number 1..6 for this generator; 0 without a link sender, before the
    // coordinator was seen, or while the roster does not list this instance.
    int getLinkSlot() const;
    bool isLinkPoolExhausted() const;
    bool isLinkThreadStarted() const { return linkThreadStarted; }

    // ---- GeneratorRoutingHost
    bool isStandaloneBuild() const override { return isStandalone(); }
    bool isLinkRefused() const override;
    std::uint32_t getLinkInstanceId() const override;
    UdpMidiSender::LinkStatus getLinkStatus() const override;
    // The stored route truncated and clamped to 0..36; 0 for a channel outside 0..5.
    float getHarmonicReceiverRoute (int channel) const override;
    float getDrumReceiverRoute (int channel) const override;
    juce::uint32 getChannelColour (int channel) const override;
    juce::uint32 getFillColour() const override { return getColourScheme()[ColorScheme::Fill]; }
    // A copy taken, or a whole scheme stored, under the theme lock (state restores run on host threads).
    ColorScheme getColourScheme() const;
    void setColourScheme (const ColorScheme& scheme);
    ThemeList* getThemeList() const { return themeList.get(); }

    // ---- Audio-thread helpers (public for the engines' callers and tests)
    double noteLengthSamples (int channel, int kit) const;
    void resetBlockActivity (BlockActivityReport& report) const { report.reset(); }

    // Harmonic settings derived from the parameters.
    int getHarmonicShapeIndex (int c) const { return harmonicShape[std::clamp (c, 0, 5)].load(); }
    int getHarmonicOctaveCount (int c) const { return harmonicOctaves[std::clamp (c, 0, 5)].load(); }
    int getHarmonicTranspose (int c) const { return harmonicTranspose[std::clamp (c, 0, 5)].load(); }
    int getHarmonicLockCode (int c) const { return harmonicLockCode[std::clamp (c, 0, 5)].load(); }
    bool isHarmonicLockOn (int c) const { return harmonicLockOn[std::clamp (c, 0, 5)].load() != 0; }
    // Audio thread: a channel's harmonic stepping record, and the step-state operations that
    // parameter changes asked for (applied at every block start).
    HarmonicStepState& getHarmonicStepState (int c) { return harmonicStates[std::clamp (c, 0, 5)]; }
    void applyHarmonicStateRequests();

    // Hands the activity reports of finished blocks to the installed callbacks; message thread.
    // Runs by itself from a timer; tests may call it directly.
    void dispatchPendingActivity();
    // Message-thread work that other threads asked for (kit routing after an "active_kit" change).
    void runDeferredMessageThreadWork();
    // Calls the installed activity callbacks for one block's report, in the documented order.
    void dispatchActivity (const BlockActivityReport& report);

    // Notifications to the editor callbacks above. From the message thread the callback runs at
    // once (xyAnimationMode, stateRestored and restoreSettled always wait for a later turn); from
    // any other thread but the audio thread one call per kind is posted, and while it waits new
    // notifications only add their bits: a channel (channelBit), a kit cell (kitCellBit) or 1. The
    // callbacks are read when the call runs, so one cleared meanwhile (editor closed) is not called.
    enum class Notice
    {
        kitData,
        padVelocity,
        harmonicReceiverRoute,
        drumReceiverRoute,
        harmonicOutput,
        drumOutput,
        theme,
        midiInputs,
        presetChanged,
        mappingChanged,
        xyAnimationMode,
        stateRestored,
        restoreSettled // a state restore's posted end: the preset and mapping count edits again
    };
    void notify (Notice kind, std::uint64_t bits = 1);
    static std::uint64_t channelBit (int channel) { return channel >= 0 && channel < kNumChannels ? std::uint64_t { 1 } << channel : 0; }
    static std::uint64_t kitCellBit (int kitSlot, int channel, int field);

    // Message thread: posts a copy of a callback with its arguments; the copy runs even when the
    // callback is cleared meanwhile. Nothing is posted for an empty callback.
    template <typename Callback, typename... Args>
    static void postCopy (const Callback& callback, Args... args)
    {
        if (! callback)
            return;
        auto copy = callback;
        juce::MessageManager::callAsync ([copy, args...] { copy (args...); });
    }
    static void postValue (const std::function<void (int)>& callback, int value) { postCopy (callback, value); }

    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<MidiMappingManager> mappingManager;

    // Message thread. The update check, made on the first call (its state files read, nothing
    // started); kept until the processor goes.
    core::bindings::update::UpdateCheck* checkForUpdates();

    // The per-user settings file; the editor, tabs and preset manager write their keys through it.
    GlobalSettings& getGlobalSettings() { return *globalSettings; }
    static int readLegacyParamValue (const juce::ValueTree& state, const juce::String& key, int fallback);

private:
    class Notices;
    std::unique_ptr<Notices> notices; // made first in the constructor; outlives the members below, which notify

    std::unique_ptr<ThemeList> themeList;
    std::unique_ptr<WinMidiVirtualPorts> virtualPorts;
    core::bindings::midi::StandaloneMidiInput midiInput;
    std::unique_ptr<UdpMidiSender> linkSender;
    std::unique_ptr<LinkSenderNoteQueue> linkQueue;
    std::unique_ptr<KovoOutputRouter> router;
    std::unique_ptr<HarmonicDeviceWatcher> deviceWatcher;
    std::unique_ptr<ReceiverRemovalWatcher> removalWatcher;
    std::atomic<bool> processingStarted { false };
    std::atomic<bool> linkThreadStarted { false }; // restore and first block race to start the link
    std::unique_ptr<GlobalSettings> globalSettings;
    std::unique_ptr<core::bindings::update::UpdateCheck> updateCheck;
    mutable juce::SpinLock themeLock;
    juce::String themeName { "Dark" };
    juce::String drumNoteDisplay { "name" };
    ColorScheme colourScheme = ColorScheme::builtInDark();
    friend class KovoPluginState;

    class ActivityPump;
    class ParameterReaction;

    bool isLinkBuildFlag = false;

    void growParameterListenerLists();
    void attachParameterListeners();
    void detachParameterListeners();
    // What a parameter change asks of the engines (any thread; atomics only).
    void react (int kind, int channel, float value);
    void installMappingHooks();
    void cacheParameterPointers();
    void refreshEngineParameters();
    int activeKit() const;
    void readHostTransport (int numSamples);
    void handleHeldNotes (juce::MidiBuffer& midi);
    void publishChord();
    void clearHeldChord();
    void resyncDrumChannels();
    void generateHarmonicNotes (int channel, std::uint8_t velocity, double bpm, int sampleOffset, bool fromUi);
    void computeHarmonicDestinationSlots();
    // The steps of processBlock, in the order it takes them.
    void beginHostBlock (juce::MidiBuffer& midi);
    void takeStandaloneInput (juce::MidiBuffer& midi);
    void releaseOtherKitsNotes();
    void playPadHits();
    void applyEngineRequests();
    void beginDrumBlock();
    void resyncChannelsTheTransportMoved();
    void generateDrumNotes();
    void fanOutDrumNotes();
    void endDrumBlock (int numSamples, bool resyncRequested);
    void advanceHarmonicSteps (int numSamples);
    void playHarmonicDrumming();
    void playHarmonicPadHits();
    void endSwitchedOffHarmonicLanes();
    void cutLinkDrumNotes();
    void addHarmonicNotesOnTheTestBus();
    void endHostBlock();
    void postActivity();
    ActivityListeners sampleListeners() const;

    juce::AudioProcessorValueTreeState parameters;
    std::vector<std::unique_ptr<ParameterReaction>> reactions;

    std::unique_ptr<DrumEngine> drums;
    TransportState transport;
    std::unique_ptr<InternalClock> internalClock;
    core::modules::midi::NoteScheduler scheduler { kSchedulerCapacity };
    std::unique_ptr<KovoNoteSink> noteSink;
    HeldNoteSet heldNotes;
    HarmonicStepState harmonicStates[kNumChannels];
    int previousLaneMasks[kNumChannels] = {};
    int harmonicDestinationSlots[kNumChannels] = { 0, 1, 2, 3, 4, 5 };
    bool previousJustStopped = false;

    double sampleRate = 44100.0;
    bool prepared = false;
    bool testHarmonicOnHostBus = false;

    // Requests and settings written on other threads.
    std::atomic<bool> engineRefreshRequest { false };
    std::atomic<bool> resyncRequest { false };
    std::atomic<bool> kitChangeRequest { false };
    std::atomic<bool> activeKitRoutingPending { false };
    std::atomic<bool> internalClockWanted { false }; // taken into the transport at every block
    std::atomic<float> linearGrid { 2.0f };
    std::atomic<float> swingGrid { 3.0f };
    std::atomic<int> chaosType { 0 };
    std::atomic<float> internalClockBpm { 120.0f };

    // Kits 2..4 (index 0..2) notes and lengths; note-offs of kits 2..4 as 0/1 floats.
    std::atomic<float> kitNotes[kNumKits - 1][kNumChannels];
    std::atomic<float> kitLengths[kNumKits - 1][kNumChannels];
    std::atomic<float> kitNoteOffs[kNumKits - 1][kNumChannels];
    std::atomic<std::uint8_t> kit1NoteOff[kNumChannels] {};

    // Harmonic receiver routes: 0 = off, 1..36 = receiver slot + 1 (drum routes live in the router).
    std::atomic<float> harmonicRoutes[kNumChannels];

    // Harmonic settings derived from the parameters, read by the audio thread.
    std::atomic<int> harmonicShape[kNumChannels] {};
    std::atomic<int> harmonicOctaves[kNumChannels];
    std::atomic<int> harmonicTranspose[kNumChannels] {};
    std::atomic<int> harmonicLockCode[kNumChannels] {};
    std::atomic<std::uint8_t> harmonicLockOn[kNumChannels] {};
    // Step-state operations asked for by parameter changes, applied at the next block start.
    std::atomic<int> pendingShape[kNumChannels];
    std::atomic<std::uint8_t> pendingTimeReset[kNumChannels] {};
    std::atomic<std::uint8_t> pendingHeldStepClear[kNumChannels] {};

    // Raw parameter values read by the audio thread (null when missing).
    const std::atomic<float>* harmonicMatrixValue[kNumChannels] = {};
    const std::atomic<float>* harmonicLengthValue[kNumChannels] = {};
    const std::atomic<float>* harmonicStrumValue[kNumChannels] = {};
    const std::atomic<float>* harmonicHoldValue = nullptr;
    const std::atomic<float>* activeKitValue = nullptr;

    TriggerQueue<PadTrigger> padTriggers;
    TriggerQueue<HarmonicTrigger> harmonicTriggers;

    BlockActivityReport report;
    ActivityListeners blockListeners;
    static constexpr int kReportSlots = 64;
    juce::AbstractFifo reportFifo { kReportSlots };
    std::array<BlockActivityReport, kReportSlots> reportSlots;
    std::unique_ptr<ActivityPump> activityPump;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TessarinKovoProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessarinKovoProcessor)
};
