#pragma once

#include <cstdint>

// Port plan, limits and timing of the instance link, shared by all three products.
namespace LinkPorts
{
    constexpr int coordinator = 19610;
    constexpr int unused = 19611;

    constexpr int receiverFirst = 19612;      // receivers after assignment
    constexpr int receiverLast = 19647;
    constexpr int generatorFirst = 19648;     // generators after assignment
    constexpr int generatorLast = 19653;
    constexpr int receiverInitialFirst = 19654;
    constexpr int receiverInitialLast = 19689;
    constexpr int generatorInitialFirst = 19690;
    constexpr int generatorInitialLast = 19696;

    constexpr bool isReceiverPort (int port) noexcept          { return port >= receiverFirst && port <= receiverLast; }
    constexpr bool isGeneratorPort (int port) noexcept         { return port >= generatorFirst && port <= generatorLast; }
    constexpr bool isReceiverInitialPort (int port) noexcept   { return port >= receiverInitialFirst && port <= receiverInitialLast; }
    constexpr bool isGeneratorInitialPort (int port) noexcept  { return port >= generatorInitialFirst && port <= generatorInitialLast; }

    // Any port a peer (generator or receiver) may hold; replies and notes go nowhere else.
    constexpr bool isPeerPort (int port) noexcept              { return port >= receiverFirst && port <= generatorInitialLast; }
}

namespace LinkLimits
{
    constexpr int maxReceivers = 36;
    constexpr int maxGenerators = 6;
    constexpr int slotsPerReceiver = 6;
    constexpr int maxConnectionsPerEntry = 12;
    constexpr int channels = 6;

    // Readers take at most this much of one datagram.
    constexpr int peerReadBytes = 65536;
    constexpr int coordinatorReadBytes = 256;
}

namespace LinkLengths
{
    constexpr int header = 5;
    constexpr int hello = 12;
    constexpr int reply = 12;          // assignments, conflicts, pool exhausted
    constexpr int routing = 57;
    constexpr int colours = 33;
    constexpr int noteOn = 14;
    constexpr int noteOff = 10;
    constexpr int rosterFixed = 11;
    constexpr int rosterReceiverEntryFixed = 40;
    constexpr int rosterConnection = 7;
    constexpr int rosterGeneratorEntry = 7;
    constexpr int rosterMax = 11 + 36 * (40 + 7 * 12) + 6 * 7;   // 4517
}

namespace LinkTiming
{
    constexpr int helloPeriodMs = 500;
    constexpr int rosterPeriodMs = 500;
    constexpr int coordinatorWaitMs = 5;
    constexpr int peerSilenceMs = 1500;
    constexpr int reclaimTickMs = 500;
    constexpr int senderIdleSleepMs = 1;
    constexpr int coordinatorLostMs = 10000;
    constexpr int routingResendMinMs = 2000;
    constexpr int routingResendMismatches = 2;
    // A coordinator port found in use is tried again this often, this far apart, before the
    // coordinator takes itself for a second instance: another program (the UDP self-test binds
    // every link port in turn) may hold it only for a moment.
    constexpr int coordinatorBindRetries = 10;
    constexpr int coordinatorBindRetryMs = 100;
}

namespace LinkValues
{
    constexpr std::uint8_t magic0 = 0x51;   // 'Q'
    constexpr std::uint8_t magic1 = 0x5A;   // 'Z'
    constexpr std::uint8_t version = 5;

    constexpr std::uint8_t kitLane = 255;
    constexpr std::uint8_t noSlot = 255;
    constexpr std::uint8_t emptySlotChannel = 255;
    constexpr std::uint8_t poolReceivers = 0;
    constexpr std::uint8_t poolGenerators = 1;
    constexpr std::uint8_t laneHarmonic = 'H';
    constexpr std::uint8_t laneKit = 'K';

    // A generator's sequence number shown as a letter: 'A'..'F' for 1..6, '?' otherwise.
    constexpr char generatorLetter (int seq) noexcept  { return (seq >= 1 && seq <= 6) ? (char) (seq + 64) : '?'; }
}
