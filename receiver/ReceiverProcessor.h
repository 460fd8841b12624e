#pragma once

#include "coordinator/PatchbaySnapshot.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/ThemeList.h"
#include "link/Roster.h"
#include "receiver/HungNoteGuard.h"
#include "receiver/ReceiverRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

struct ReceiverLinkMessage;

// The receiver plug-in: one endpoint of the instance link that plays the notes generators send it
// into its host track as MIDI on channel 1. Its audio output is silent. The juce::Thread base is the
// link thread "KovoReceiver".
class ReceiverProcessor : public juce::AudioProcessor,
                          protected juce::Thread
{
public:
    // Monotonic milliseconds; tests pass their own to move time forward.
    using Clock = double (*)();

    static constexpr int firstPort = 19654;
    static constexpr int lastPort = 19689;
    static constexpr int noteQueueSize = 256;
    static constexpr int logQueueSize = 4096;
    static constexpr int receiveBufferSize = 65536;
    static constexpr double stallMs = 1000.0;
    static constexpr double linkedRosterAgeMs = 1500.0;
    static constexpr double helloPeriodMs = 500.0;
    static constexpr double coordinatorLostMs = 10000.0;
    static constexpr int socketWaitMs = 5;
    static constexpr int shutdownTimeoutMs = 1000;

    explicit ReceiverProcessor (Clock clock = nullptr);
    ~ReceiverProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Tessarin Pexa"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Tessarin Pexa"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    //==============================================================================
    // Audio thread: appends all-sound-off and all-notes-off on channel 1 and records the panic.
    void sendPanic (juce::MidiBuffer& midi, PanicReason reason);

    // Link thread only: one event-log entry (while stopped only note-offs are kept).
    void pushLogEntry (std::uint8_t type, std::uint8_t note, std::uint8_t velocity,
                       std::uint8_t slot, std::uint8_t lane, std::uint8_t channel);

    //==============================================================================
    // Read by the editor and by tests.
    std::uint32_t getLinkId() const noexcept                { return linkId.load(); }
    int getBoundPort() const noexcept                       { return boundPort.load(); }
    int getAssignedPort() const noexcept                    { return assignedPort.load(); }
    ReceiverLinkState getLinkState() const noexcept         { return (ReceiverLinkState) linkState.load(); }
    ReceiverStatus getStatus() const noexcept               { return (ReceiverStatus) status.load(); }
    int getSlot() const noexcept                            { return slot.load(); }
    int getBadRosterCount() const noexcept                  { return badRosterCount.load(); }
    bool isLinkThreadStarted() const noexcept               { return threadStarted.load(); }
    bool isLinkThreadRunning() const                        { return isThreadRunning(); }
    bool wasIdRerolled() const noexcept                     { return idRerolled.load(); }

    double getHostTimeSeconds() const noexcept              { return hostTimeSeconds.load(); }
    bool isPlaying() const noexcept                         { return playing.load(); }
    // The editor takes a transport start once.
    bool takeTransportStarted() noexcept                    { return transportStarted.exchange (false); }
    int getPanicCount() const noexcept                      { return panicCount.load(); }
    double getPanicTimeSeconds() const noexcept             { return panicTimeSeconds.load(); }
    PanicReason getPanicReason() const noexcept             { return (PanicReason) panicReason.load(); }

    // Editor only (single consumer): moves every queued log entry into `out`.
    int drainLog (std::vector<ReceiverLogEntry>& out);

    // Message thread: the receiver's own patchbay, every cable inactive.
    PatchbaySnapshot makePatchbaySnapshot() const;

    // Copies under the patchbay lock.
    std::array<int, 6> copySlotGeneratorSeq() const;
    std::vector<RosterConnection> copyConnections() const;

    // Editor settings kept for the next editor and the saved state.
    int getEditorHeight() const noexcept                    { return editorHeight.load(); }
    void setEditorHeight (int h) noexcept                   { editorHeight.store (h); }
    int getDisplayMode() const noexcept                     { return displayMode.load(); }
    void setDisplayMode (int mode) noexcept                 { displayMode.store (mode != 0 ? 1 : 0); }

    // The list is scanned once, when the processor is made. The name and the colours are also set
    // by a state restore on the host's thread: copies taken under the theme lock.
    const ThemeList& getThemeList() const noexcept          { return *themeList; }
    juce::String getThemeName() const;
    ColorScheme getColourScheme() const;
    // Stores the name and reloads the colours by it (the built-in Dark when nothing matches).
    void selectTheme (const juce::String& name);

private:
    void run() override;

    double now() const { return clock(); }
    void tryStartLinkThread();
    void linkPass (double nowMs);
    void sendHello();
    void handleDatagram (int size, const juce::String& senderAddress, double nowMs);
    void applyAssignment (const ReceiverLinkMessage&);
    void applyRoster (ReceiverLinkMessage&, double nowMs);
    void applyNote (const ReceiverLinkMessage&, double nowMs);
    bool pushNote (const QueuedNoteEvent&) noexcept;

    struct HelloRecord
    {
        std::uint8_t type = 0x10;
        std::atomic<std::uint32_t> id { 0 };   // kept equal to linkId
        int port = 0;
        int seq = 0;
        std::atomic<bool> rejected { false };  // the receivers' pool is full: no more hellos
    };

    Clock clock;

    std::atomic<std::uint32_t> linkId { 0 };
    std::atomic<bool> idRerolled { false };
    std::atomic<int> boundPort { 0 };
    std::atomic<int> assignedPort { 0 };
    std::unique_ptr<juce::DatagramSocket> socket;
    HelloRecord hello;
    double lastHelloMs = 0.0;
    std::atomic<int> linkState { (int) ReceiverLinkState::unlinked };
    std::atomic<bool> threadStarted { false };
    std::atomic<bool> stateRestored { false };
    std::atomic<bool> prepared { false };
    double lastRosterMs = 0.0;
    double prepareMs = 0.0;
    std::atomic<double> lastBlockMs { 0.0 };
    std::atomic<int> status { (int) ReceiverStatus::looking };
    std::atomic<int> slot { 0 };

    juce::AbstractFifo noteFifo { noteQueueSize };
    std::array<QueuedNoteEvent, noteQueueSize> noteBuffer {};
    HungNoteGuard heldNotes;
    std::atomic<bool> clearHeldRequest { false };

    std::atomic<double> hostTimeSeconds { 0.0 };
    std::atomic<bool> playing { false };
    std::atomic<bool> transportStarted { false };
    std::atomic<bool> panicRequested { false };
    std::atomic<int> panicCount { 0 };
    std::atomic<double> panicTimeSeconds { 0.0 };
    std::atomic<std::uint8_t> panicReason { 0 };
    bool wasPlaying = false;

    juce::HeapBlock<std::uint8_t> receiveBuffer;
    std::atomic<int> badRosterCount { 0 };

    juce::AbstractFifo logFifo { logQueueSize };
    std::array<ReceiverLogEntry, logQueueSize> logBuffer {};

    std::array<int, 6> slotGeneratorSeq {};
    std::vector<RosterConnection> connections;
    mutable juce::SpinLock patchbayLock;

    std::atomic<int> editorHeight { 0 };
    std::atomic<int> displayMode { 0 };
    std::unique_ptr<ThemeList> themeList;
    juce::String themeName { "Dark" };
    ColorScheme colourScheme;
    mutable juce::SpinLock themeLock;

    std::unique_ptr<ReceiverLinkMessage> message;   // scratch of the link thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReceiverProcessor)
};
