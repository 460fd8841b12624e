#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/processor/link/LinkNoteQueue.h"
#include "generator/processor/routing/HarmonicOutputRecord.h"
#include "generator/processor/ports/SystemMidiDevices.h"
#include "generator/processor/ports/WinMidiVirtualPorts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The generator's MIDI output routing: port names and codes, the six harmonic and six drum outputs
// with their MIDI channels, per-kit drum routing, the hand-over of routing changes from the message
// thread to the audio thread (a pending record and flag per output), the standalone program's
// per-block output stage and the device watching. It writes every note where the note sink sends
// it: the host's buffer, the port buffers, the harmonic copy and the link's queue.
//
// In the plug-in builds the device part stays dormant: no system device is ever opened.
class KovoOutputRouter
{
public:
    static constexpr int numOutputs = 6;
    static constexpr int numKits = 4;
    static constexpr int drumsPortIndex = 6; // "DRUMS" among the own ports
    static constexpr int maxReceiverRoute = 36;
    static constexpr int bufferBytes = 8192; // per output buffer, reserved up front

    KovoOutputRouter (bool standaloneProgram, SystemMidiDevices& devices, WinMidiVirtualPorts* virtualPorts);
    ~KovoOutputRouter();

    // Builds are told apart at run time only.
    static bool isStandaloneWrapper (juce::AudioProcessor::WrapperType type) noexcept;
    static bool isLinkPluginBuild (juce::AudioProcessor::WrapperType type, bool hasLinkSender, bool clapFlag) noexcept;
    bool isStandalone() const noexcept { return standalone; }

    // Port names and codes (message thread).
    static int parsePortNumber (const juce::String& name, const juce::String& prefix);
    static juce::String migrateLegacyDrumPortName (const juce::String& name);
    static juce::String migrateLegacyHarmonicPortName (const juce::String& name);
    // "KOVO 1" .. "KOVO 6", "DRUMS", "KOVO Input".
    static juce::StringArray getOwnPortNames();
    juce::StringArray getExternalOutputNames (const juce::StringArray& ownNames) const;
    juce::StringArray getOutputPortChoices() const;
    bool areVirtualPortsReady() const noexcept;
    int virtualPortIndexForName (const juce::String& name) const;
    int harmonicPortCode (const juce::String& name);
    int drumPortCode (const juce::String& name);
    MidiOutputPort* resolveMidiOutput (const juce::String& name);
    MidiOutputPort* getOrOpenMidiOutput (const juce::String& name);

    // Outputs (message thread, or the host's thread restoring a state). Channels are plain fields:
    // write them, then refresh.
    void setHarmonicOutputPort (int output, const juce::String& name);
    void setDrumOutputPort (int output, const juce::String& name);
    juce::String getHarmonicOutputPort (int output) const;
    juce::String getDrumOutputPort (int output) const;
    void setHarmonicMidiChannel (int output, int channel);
    int getHarmonicMidiChannel (int output) const;
    void setDrumMidiChannel (int output, int channel);
    int getDrumMidiChannel (int output) const;
    void refreshHarmonicOutput (int output, bool cutNotes);
    void refreshDrumOutput (int output);
    bool isDrumOutputActive (int output) const;
    // The pending record of an output (what the audio thread adopts next).
    HarmonicOutputRecord getPendingHarmonicOutput (int output) const;
    HarmonicOutputRecord getPendingDrumOutput (int output) const;
    void loadActiveKitRouting (bool cutNotes);
    void copyDrumRoutingToAllKits();

    // Kit routing hooks of the kit mapping manager; bad indices: setters ignore, getters fall back.
    juce::String getKitDrumOutputPort (int kit, int channel) const;
    void setKitDrumOutputPort (int kit, int channel, const juce::String& name);
    int getKitDrumMidiChannel (int kit, int channel) const;
    void setKitDrumMidiChannel (int kit, int channel, int value);
    int getKitDrumReceiverRoute (int kit, int channel) const;
    void setKitDrumReceiverRoute (int kit, int channel, int route);
    int getKitIosMidiChannel (int kit, int channel) const;
    void setKitIosMidiChannel (int kit, int channel, int value);
    void applyKitRouting() { loadActiveKitRouting (false); }

    // Current drum receiver routes (read by the audio thread and the link).
    int getDrumReceiverRoute (int channel) const noexcept;
    // Stores the route as current and as the active kit's; on a change also cuts the channel's
    // link drum notes, pushes the routing and fires drumReceiverRouteChanged.
    void setDrumReceiverRoute (int channel, int route);
    float getIosMidiChannel (int channel) const noexcept;

    // Requests to the audio thread, each served once.
    void requestHarmonicCancel (int channel) noexcept;
    bool takeHarmonicCancel (int channel) noexcept;
    void requestLinkDrumCancel (int channel) noexcept;
    bool takeLinkDrumCancel (int channel) noexcept;

    // Installed by the owner (message thread).
    std::function<int()> activeKit;                      // "active_kit"
    std::function<void (int)> harmonicOutputChanged;     // onHarmonicOutputChanged
    std::function<void (int)> drumOutputChanged;         // onDrumOutputChanged
    std::function<void (int)> drumReceiverRouteChanged;  // onDrumReceiverRouteChanged
    std::function<void()> receiverRoutingChanged;        // pushReceiverRoutingToLink

    // The device watcher's work, once a second (message thread).
    void watchDevices();
    std::uint32_t getAudioBlockCount() const noexcept { return audioBlockCount.load(); }
    int getNumOpenOutputs() const;
    int getNumRetiredOutputs() const;

    // Audio thread.
    void prepare (double sampleRate);
    void setHostBuffer (juce::MidiBuffer* buffer) noexcept { hostBuffer = buffer; }
    // The link endpoint's queue in the plug-in builds; set before the first block.
    void setLinkQueue (LinkNoteQueue* queue) noexcept { link = queue; }
    const juce::MidiBuffer& getHarmonicHostCopy() const noexcept { return harmonicHostCopy; }
    const juce::MidiBuffer& getDrumsPortBuffer() const noexcept { return drumsBuffer; }
    void clearDrumPortBuffers() noexcept;
    void clearHarmonicBuffers() noexcept; // the harmonic port buffers and the host copy
    // The note target of a channel's output, or -1 when it sends nowhere.
    std::int64_t harmonicTarget (int channel) const noexcept;
    std::int64_t drumOutputTarget (int channel) const noexcept;
    // The buffer of the first output whose current code matches; none when no output has it.
    juce::MidiBuffer* harmonicBufferForCode (int code) noexcept;
    juce::MidiBuffer* drumBufferForCode (int code) noexcept;
    const HarmonicOutputRecord& getCurrentHarmonicOutput (int output) const noexcept { return harmonicCurrent[output]; }
    const HarmonicOutputRecord& getCurrentDrumOutput (int output) const noexcept { return drumCurrent[output]; }

    // Writing a note where the sink sends it (audio thread). Each takes the note's type, key,
    // velocity and offset from the event; where it goes comes from the arguments.
    //
    // The host's buffer, on MIDI channel 10 whatever the drum channel; false outside a block, when
    // there is no host buffer and the note is dropped.
    bool writeHostNote (const core::modules::midi::NoteSinkEvent& note) noexcept;
    // A note-off let go by a drum delay queue, kept as it was queued (0x8n with its velocity, or
    // 0x9n with velocity 0), on channel 10 like every host note.
    void writeHostNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int offset) noexcept;
    // The first drum (harmonic) output whose current port code matches, on the MIDI channel given;
    // nothing when no output has that code any more.
    void writeDrumOutputNote (int code, int channel, const core::modules::midi::NoteSinkEvent& note) noexcept;
    void writeHarmonicOutputNote (int code, int channel, const core::modules::midi::NoteSinkEvent& note) noexcept;
    // The "DRUMS" port, on MIDI channel 10.
    void writeDrumsPortNote (const core::modules::midi::NoteSinkEvent& note) noexcept;
    // The plug-ins' copy of the harmonic notes, handed to the host only under the test switch.
    void writeHarmonicHostCopy (int channel, const core::modules::midi::NoteSinkEvent& note) noexcept;
    // Queued for the link thread towards a receiver (channel = the note's sourceId, duration = its
    // extra in milliseconds); dropped without a link.
    void writeLinkNote (int receiver, int lane, const core::modules::midi::NoteSinkEvent& note) noexcept;
    // Appends the harmonic copy to the host's buffer, after everything the block wrote there.
    void addHarmonicCopyToHost() noexcept;

    // Standalone output stage: sends the buffers, adopts routing changes, counts the block.
    void runOutputStage (core::modules::midi::NoteScheduler& scheduler,
                         core::modules::midi::NoteScheduler::NoteSink& sink,
                         double nowMs) noexcept;

    // A note-off (type other than 0) becomes 0x80 with velocity 0, a note-on 0x90 with its velocity
    // capped at 127; the MIDI channel is clamped to 1..16; added at the event's offset.
    static void addNoteToMidiBuffer (juce::MidiBuffer& buffer, const core::modules::midi::NoteSinkEvent& note, int channel) noexcept;

private:
    struct PendingOutput
    {
        std::atomic<MidiOutputPort*> device { nullptr };
        std::atomic<int> channel { 1 };
        std::atomic<int> virtualIndex { -1 };
        std::atomic<int> code { -1 };
        std::atomic<std::uint8_t> flag { 0 };

        void store (const HarmonicOutputRecord& r) noexcept;
        HarmonicOutputRecord load() const noexcept;
    };

    struct RetiredOutput
    {
        std::unique_ptr<MidiOutputPort> port;
        std::uint32_t retiredAt = 0;
    };

    static bool validOutput (int i) noexcept { return i >= 0 && i < numOutputs; }
    static bool validKit (int kit, int channel) noexcept { return kit >= 0 && kit < numKits && validOutput (channel); }
    int activeKitIndex() const;
    HarmonicOutputRecord recordFor (const juce::String& name, int channel, bool harmonic);
    void sendBuffer (const HarmonicOutputRecord& record, juce::MidiBuffer& buffer, double nowMs) noexcept;
    void adoptHarmonic (int output, core::modules::midi::NoteScheduler&, core::modules::midi::NoteScheduler::NoteSink&, double nowMs) noexcept;
    void adoptDrum (int output, core::modules::midi::NoteScheduler&, core::modules::midi::NoteScheduler::NoteSink&, double nowMs) noexcept;
    static int portCodeFor (const juce::String& name, juce::StringArray& remembered);

    const bool standalone;
    SystemMidiDevices& devices;
    WinMidiVirtualPorts* virtualPorts;

    // The message thread's, and the host's state thread's while it restores: under settingsLock,
    // which the audio thread never takes. Notifications go out under it (it is recursive, and what
    // they reach on other threads only posts).
    mutable juce::CriticalSection settingsLock;
    juce::String harmonicNames[numOutputs];
    int harmonicChannels[numOutputs];
    juce::String drumNames[numOutputs];
    int drumChannels[numOutputs];
    juce::String kitDrumNames[numKits][numOutputs];
    int kitDrumChannels[numKits][numOutputs];
    juce::StringArray rememberedHarmonicNames, rememberedDrumNames;
    std::map<juce::String, std::unique_ptr<MidiOutputPort>> cache;
    juce::StringArray failedNames;
    std::vector<RetiredOutput> retired;

    // Shared with the audio thread and the link.
    std::atomic<float> kitDrumRoutes[numKits][numOutputs];
    std::atomic<float> kitIosChannels[numKits][numOutputs];
    std::atomic<float> drumRoutes[numOutputs];
    std::atomic<float> iosChannels[numOutputs];
    std::atomic<std::uint8_t> harmonicCancel[numOutputs];
    std::atomic<std::uint8_t> linkDrumCancel[numOutputs];
    PendingOutput harmonicPending[numOutputs];
    PendingOutput drumPending[numOutputs];
    std::atomic<std::uint32_t> audioBlockCount { 0 };

    // Audio thread.
    HarmonicOutputRecord harmonicCurrent[numOutputs];
    HarmonicOutputRecord drumCurrent[numOutputs];
    juce::MidiBuffer harmonicBuffers[numOutputs];
    juce::MidiBuffer drumBuffers[numOutputs];
    juce::MidiBuffer drumsBuffer;
    juce::MidiBuffer harmonicHostCopy;
    juce::MidiBuffer* hostBuffer = nullptr;
    LinkNoteQueue* link = nullptr;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE (KovoOutputRouter)
};
