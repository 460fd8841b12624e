#pragma once

#include "generator/processor/link/LinkNoteEvent.h"
#include "link/GeneratorLinkReader.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"
#include "link/Roster.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The generator's end of the instance link and its thread: registers with the coordinator,
// follows the roster, tells the coordinator its routing and colours, and sends the notes the
// audio thread queues straight to the receivers' ports.
class UdpMidiSender : public juce::Thread
{
public:
    // The generator's decoded copy of the last valid roster.
    struct LinkStatus
    {
        std::uint32_t coordinatorId = 0;   // 0 = no coordinator
        std::vector<RosterReceiverEntry> receivers;
        std::vector<RosterGeneratorEntry> generators;
    };

    // Milliseconds of the clock that paces the hellos, the routing re-send and the lost-coordinator rule.
    using Clock = double (*)();

    static constexpr int queueSize = 512;   // at most 511 events pending
    static constexpr int receiverCount = 36;
    static constexpr int channelCount = 6;

    // Draws the id, binds the first free port of 19690-19696 and reads the drop-test variable.
    // The thread is not started here.
    UdpMidiSender();

    // Stops and joins the thread (up to 1000 ms) before the sockets close.
    ~UdpMidiSender() override;

    void run() override;

    // Audio thread only (the single producer). Never blocks or allocates; a full queue drops.
    void queueNoteOn (int receiverIndex, std::uint8_t note, std::uint8_t velocity, int channel, int lane, int durationMs) noexcept;
    void queueNoteOff (int receiverIndex, std::uint8_t note, int channel, int lane) noexcept;

    // Any thread: six harmonic and six drum receiver indices, 0..35 or -1 for none. Stores them
    // and sends a GeneratorRouting at once.
    void setReceiverRouting (const std::array<int, 6>& harmonic, const std::array<int, 6>& drum);

    // Link thread: re-sends the stored routing.
    void sendRouting();

    // Any thread: stores the channel colours (BD, SN, HH, BD', SN', HH', ARGB) and marks them set;
    // they go out with the next roster that calls for them, or at once by sendChannelColours.
    void setChannelColours (const std::array<std::uint32_t, 6>& argb) noexcept;
    void sendChannelColours();

    // A saved id from the plug-in state. Ignored after an IdConflict, and for 0 (no instance).
    void restoreInstanceId (std::uint32_t id) noexcept;

    // Under the status lock.
    LinkStatus getLinkStatus() const;
    // The sequence number of the roster's generator entry with this id, 0 when there is none; under
    // the status lock.
    int findGeneratorSequence (std::uint32_t id) const;

    // Lets tests drive the clock (the monotonic one when null); set before the thread starts.
    void setClock (Clock clock) noexcept           { clockSource.store (clock); }
    // Whole passes of the thread so far, each reading every datagram waiting and sending the
    // queued notes: what tests wait on before they look.
    int getLinkPassCount() const noexcept          { return linkPassCount.load(); }

    int getInvalidRosterCount() const noexcept     { return invalidRosterCount.load(); }
    int getAssignedSequence() const noexcept       { return assignedSequence.load(); }
    int getDropPercentage() const noexcept         { return dropPercentage; }
    // Note-offs the drop-test variable kept back so far.
    int getDroppedNoteOffCount() const noexcept    { return droppedNoteOffCount.load(); }
    bool isRoutingEverSet() const noexcept         { return routingEverSet.load(); }

    static std::uint32_t makeInstanceId();

    // The shared hello routine: nothing when the record's stop flag is set, else 12 bytes to
    // 127.0.0.1:19610 from the given socket.
    static void sendHello (const LinkHelloRecord& record, juce::DatagramSocket& socket);

    // True (and the time stored) when at least 500 ms passed since the record's last hello.
    // Paced by the monotonic clock, so setting the wall clock back does not stall the hellos.
    static bool rateLimit500ms (LinkHelloRecord& record);
    static bool rateLimit500ms (LinkHelloRecord& record, std::int64_t nowMs) noexcept;

    // A stored receiver route (0 off, n = receiver sequence n, above 36 counts as 36) as a
    // receiver index 0..35, or -1 for none.
    static int receiverIndexForRoute (float route) noexcept;

    // Read by other parts of the generator (atomic reads; written only here).
    std::atomic<bool> coordinatorSeen { false };
    std::atomic<bool> idReRolled { false };
    std::atomic<bool> poolExhausted { false };
    std::atomic<std::uint32_t> instanceId { 0 };
    int initialPort = 0;                  // the port bound at construction, 0 when none
    std::atomic<int> assignedPort { 0 };  // the port of the last applied assignment, 0 before

private:
    // Audio thread: claims one slot of the note queue, or drops the note when the queue is full.
    void queueNote (LinkMessageType kind, int receiverIndex, std::uint8_t note, std::uint8_t velocity,
                    int channel, int lane, int durationMs) noexcept;
    void readDatagrams();
    void handleAssignment (const GeneratorAssignment& assignment);
    void handleRoster (Roster& roster);
    bool rosterMismatchesRouting() const noexcept;
    void checkCoordinatorLost();
    void sendQueuedNotes();
    void sendNote (const LinkNoteEvent& event);
    void clearRosterTables() noexcept;
    void sendDatagram (int port, const std::uint8_t* data, int size);

    static double monotonicMs() noexcept;
    double nowMs() const noexcept;

    std::atomic<Clock> clockSource { nullptr };
    std::atomic<int> linkPassCount { 0 };

    juce::AbstractFifo noteFifo { queueSize };
    std::array<LinkNoteEvent, (size_t) queueSize> noteStorage {};

    const std::unique_ptr<juce::DatagramSocket> sendSocket { LinkSocket::make() };
    juce::SpinLock sendLock;
    std::unique_ptr<juce::DatagramSocket> receiveSocket;

    std::vector<std::uint8_t> receiveBuffer;
    std::atomic<int> invalidRosterCount { 0 };

    LinkHelloRecord hello;
    std::atomic<int> assignedSequence { 0 };
    double lastRosterMs = 0.0;

    std::array<std::atomic<int>, receiverCount> receiverPorts {};
    std::array<int, receiverCount> lastKnownPorts {};

    int dropPercentage = 0;
    std::atomic<int> droppedNoteOffCount { 0 };
    juce::Random dropRandom;

    std::array<std::atomic<std::uint32_t>, receiverCount> receiverIds {};
    std::array<std::array<std::atomic<int>, channelCount>, receiverCount> slotMap {};
    std::array<std::atomic<int>, channelCount> harmonicTargets {};
    std::array<std::atomic<int>, channelCount> drumTargets {};
    std::atomic<bool> routingEverSet { false };

    int lastActiveReceiverCount = 0;
    std::atomic<int> mismatchCount { 0 };
    double lastMismatchResendMs = 0.0;
    bool mismatchResent = false;

    std::array<std::atomic<std::uint32_t>, channelCount> channelColours {};
    std::atomic<bool> coloursSet { false };

    juce::SpinLock statusLock;
    LinkStatus status;

    GeneratorLinkMessage incoming;   // reused, so rosters reuse their lists' storage

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UdpMidiSender)
};
