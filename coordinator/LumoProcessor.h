#pragma once

#include "coordinator/GeneratorRecord.h"
#include "coordinator/PatchbaySnapshot.h"
#include "coordinator/PendingConnectionEvent.h"
#include "coordinator/ReceiverRecord.h"
#include "foundation/themes/ColorScheme.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"
#include "link/Roster.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class ReplyBatch;

// The coordinator: a silent plug-in that runs the registry and router of the instance link on
// its own thread. Only the first instance on a machine can bind the coordinator port; any other
// stays inert and says so.
// The plug-in shell is LumoProcessor.cpp; the link thread, the registry, routing and roster,
// liveness, the logs and the saved state each have a LumoProcessor<Job>.cpp of their own.
class LumoProcessor : public juce::AudioProcessor,
                      private juce::Thread
{
public:
    enum CoordinatorStatus
    {
        statusStarting = 0,
        statusReady = 1,
        statusSecondInstance = 2
    };

    // Milliseconds of the clock that paces rosters, liveness and reclaim.
    using LinkClock = std::int64_t (*)();

    static constexpr int maxDiagnosticLines = 500;
    static constexpr int maxEventRows = 5000;
    // Tables keyed by ids that have no generator record are bounded, so a stream of made-up ids
    // cannot grow them without end.
    static constexpr int maxUnregisteredEntries = 16;
    static constexpr int maxPendingEventsPerGenerator = 48;

    LumoProcessor();
    ~LumoProcessor() override;

    const juce::String getName() const override { return "Tessarin Lumo"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Tessarin Lumo"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // Read by the editor on the message thread.
    int getStatus() const noexcept                  { return status.load(); }
    int getActiveGeneratorCount() const noexcept    { return activeGeneratorCount.load(); }
    int getActiveReceiverCount() const noexcept     { return activeReceiverCount.load(); }
    std::uint32_t getCoordinatorId() const noexcept { return coordinatorId.load(); }
    // The coordinator always draws with Dark.
    const ColorScheme& getColourScheme() const noexcept { return colourScheme; }
    int getEditorHeight() const noexcept            { return editorHeight.load(); }
    void setEditorHeight (int height) noexcept      { editorHeight.store (height); }
    int getEventVersion() const noexcept            { return eventVersion.load(); }
    std::vector<juce::String> copyEventRows() const;
    juce::String getDiagnosticsText() const;
    PatchbaySnapshot makePatchbaySnapshot() const;

    // Logs: "[<seconds>s] <message>" lines and time-stamped event rows, in memory only.
    void addDiagnosticLine (const juce::String& message);
    void addEventRow (const juce::String& text);
    static juce::String formatEventRow (const juce::String& kind, const juce::String& id, const juce::String& status,
                                        const juce::String& peerKind = {}, const juce::String& peerId = {});

    // The number held for id, else the hint when free, else the lowest free one; 0 when none is
    // left or id is 0. A new number is stored in the map.
    static int allocateSequence (std::map<std::uint32_t, int>& map, int max, std::uint32_t id, int hint);

    // Lets tests drive the link's clock; set before the first prepareToPlay.
    void setLinkClock (LinkClock clock) noexcept { linkClock.store (clock); }
    // Whole passes of the link thread so far, each checking the peers and reading at most one
    // datagram: what tests wait on before and after they move that clock.
    int getLinkPassCount() const noexcept { return linkPassCount.load(); }

private:
    void run() override;
    std::int64_t linkNowMs() const noexcept;

    void handleDatagram (const std::uint8_t* data, int size, const juce::String& senderAddress, int senderPort);
    void handleReceiverHello (ReplyBatch&, std::uint32_t id, int helloPort, int hint, int sourcePort, std::int64_t now);
    void handleGeneratorHello (ReplyBatch&, std::uint32_t id, int helloPort, int hint, int sourcePort, std::int64_t now);
    void handleRouting (const GeneratorRouting&);
    void handleColours (const GeneratorColours&);

    juce::String bindRoutingTarget (std::uint32_t generatorId, int channel, std::uint32_t target, const char* prefix);
    void flushPendingConnectionEvents (std::uint32_t generatorId, char letter);
    void writeConnectionRows (char letter, int index, std::uint32_t oldReceiver, std::uint32_t newReceiver);
    juce::String receiverNumberText (std::uint32_t receiverId) const;
    std::vector<RosterConnection> buildConnections (std::uint32_t receiverId) const;
    void broadcastRoster();

    void checkPeers();
    static bool isLoopbackPortFree (int port);
    // Binds the coordinator port, trying again while it is in use for a moment only.
    static bool bindCoordinatorPort (juce::DatagramSocket& socket);

    template <typename Record>
    int reconcileAfterRestore (std::vector<Record>& records, std::map<std::uint32_t, int>& map, int max, bool letters);
    bool renumberAfterRestore (const char* kind, bool letters, std::uint32_t id, int& seq, int newSeq);

    ReceiverRecord* findReceiver (std::uint32_t id);
    const ReceiverRecord* findReceiver (std::uint32_t id) const;
    GeneratorRecord* findGenerator (std::uint32_t id);
    const GeneratorRecord* findGenerator (std::uint32_t id) const;
    template <typename Map>
    bool mayAddUnregistered (const Map& map, std::uint32_t generatorId) const;

    std::atomic<std::uint32_t> coordinatorId;
    const ColorScheme colourScheme;
    std::unique_ptr<juce::DatagramSocket> listenSocket;
    std::atomic<bool> running { false };
    std::atomic<int> status { statusStarting };

    mutable std::mutex tableLock;
    std::vector<ReceiverRecord> receivers;
    std::map<std::uint32_t, int> receiverSeqMap;
    std::map<std::uint32_t, std::array<ReceiverSlot, 6>> restoredBindings;
    std::atomic<int> activeReceiverCount { 0 };
    bool receiverPoolWarned = false;
    std::vector<GeneratorRecord> generators;
    std::map<std::uint32_t, int> generatorSeqMap;
    int nextGeneratorPort;
    std::atomic<int> activeGeneratorCount { 0 };
    bool generatorPoolWarned = false;
    std::atomic<std::int64_t> lastRosterMs { 0 };
    std::int64_t lastReclaimMs = 0;
    const std::unique_ptr<juce::DatagramSocket> replySocket { LinkSocket::make() };

    std::vector<juce::String> diagnosticLines;
    mutable juce::SpinLock diagnosticLock;
    std::atomic<double> startMs { 0.0 };
    std::vector<juce::String> eventRows;
    mutable juce::SpinLock eventLock;
    std::atomic<int> eventVersion { 0 };
    std::atomic<int> linkPassCount { 0 };

    std::atomic<int> broadcastFailureCount { 0 };
    std::atomic<bool> broadcastFailureLogged { false };

    std::map<std::uint32_t, std::array<std::uint32_t, 12>> routing;
    std::map<std::uint32_t, std::vector<PendingConnectionEvent>> pendingConnectionEvents;
    std::set<std::uint32_t> unconfirmedGenerators, unconfirmedReceivers;
    std::map<std::uint32_t, std::array<std::uint32_t, 6>> generatorColours;
    std::atomic<int> editorHeight { 0 };

    std::atomic<LinkClock> linkClock { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoProcessor)
};
