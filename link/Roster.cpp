#include "link/Roster.h"

#include "link/LinkBytes.h"
#include "link/LinkHeader.h"

#include <algorithm>

using namespace LinkBytes;

bool RosterConnection::sortsBefore (const RosterConnection& o) const noexcept
{
    if (letter != o.letter)
        return letter < o.letter;

    if (lane != o.lane)
        return lane < o.lane;

    return channel < o.channel;
}

bool Roster::read (const std::uint8_t* data, int size, Roster& out)
{
    out.coordinatorId = 0;
    out.receivers.clear();
    out.generators.clear();

    if (data == nullptr || size < LinkLengths::rosterFixed)
        return false;

    const int receiverCount = data[9];
    const int generatorCount = data[10];

    if (receiverCount > LinkLimits::maxReceivers || generatorCount > LinkLimits::maxGenerators)
        return false;

    const auto coordinatorId = readU32 (data + 5);
    int p = LinkLengths::rosterFixed;

    out.receivers.reserve ((size_t) receiverCount);

    for (int r = 0; r < receiverCount; ++r)
    {
        if (p + LinkLengths::rosterReceiverEntryFixed > size)
            return false;

        const auto* e = data + p;
        RosterReceiverEntry entry;
        entry.id = readU32 (e);
        entry.seq = e[4];
        entry.port = readU16 (e + 5);
        entry.active = e[7] != 0;
        entry.emptySlots = e[8];

        for (int s = 0; s < LinkLimits::slotsPerReceiver; ++s)
        {
            const auto* slot = e + 9 + 5 * s;
            entry.slots[(size_t) s] = { readU32 (slot), (int) (std::int8_t) slot[4] };
        }

        const int k = e[39];

        if (k > LinkLimits::maxConnectionsPerEntry)
            return false;

        if (p + LinkLengths::rosterReceiverEntryFixed + LinkLengths::rosterConnection * k > size)
            return false;

        entry.connections.reserve ((size_t) k);

        for (int c = 0; c < k; ++c)
        {
            const auto* rec = e + LinkLengths::rosterReceiverEntryFixed + LinkLengths::rosterConnection * c;
            entry.connections.push_back ({ rec[0], rec[1], rec[2], readU32 (rec + 3) });
        }

        out.receivers.push_back (std::move (entry));
        p += LinkLengths::rosterReceiverEntryFixed + LinkLengths::rosterConnection * k;
    }

    // The generator entries must be there in full: a roster that counts generators it does not
    // carry is as malformed as one that is a byte short.
    if (p + LinkLengths::rosterGeneratorEntry * generatorCount > size)
        return false;

    out.generators.reserve ((size_t) generatorCount);

    for (int g = 0; g < generatorCount; ++g)
    {
        const auto* e = data + p;
        out.generators.push_back ({ readU32 (e), e[4], readU16 (e + 5) });
        p += LinkLengths::rosterGeneratorEntry;
    }

    if (p != size || coordinatorId == 0)
        return false;

    out.coordinatorId = coordinatorId;
    return true;
}

int Roster::size (const Roster& roster) noexcept
{
    int n = LinkLengths::rosterFixed;

    for (const auto& e : roster.receivers)
        n += LinkLengths::rosterReceiverEntryFixed
           + LinkLengths::rosterConnection * std::min ((int) e.connections.size(), LinkLimits::maxConnectionsPerEntry);

    return n + LinkLengths::rosterGeneratorEntry * (int) roster.generators.size();
}

bool Roster::write (const Roster& roster, std::vector<std::uint8_t>& out)
{
    out.clear();

    if ((int) roster.receivers.size() > LinkLimits::maxReceivers
        || (int) roster.generators.size() > LinkLimits::maxGenerators)
        return false;

    out.assign ((size_t) size (roster), 0);
    auto* d = out.data();

    LinkHeader::write (d, LinkRole::coordinator, LinkMessageType::roster);
    writeU32 (d + 5, roster.coordinatorId);
    d[9] = (std::uint8_t) roster.receivers.size();
    d[10] = (std::uint8_t) roster.generators.size();

    int p = LinkLengths::rosterFixed;
    std::vector<RosterConnection> sorted;

    for (const auto& entry : roster.receivers)
    {
        auto* e = d + p;
        writeU32 (e, entry.id);
        e[4] = (std::uint8_t) entry.seq;
        writeU16 (e + 5, (std::uint32_t) entry.port);
        e[7] = entry.active ? 1 : 0;
        e[8] = (std::uint8_t) entry.emptySlots;

        for (int s = 0; s < LinkLimits::slotsPerReceiver; ++s)
        {
            auto* slot = e + 9 + 5 * s;
            writeU32 (slot, entry.slots[(size_t) s].generatorId);
            slot[4] = (std::uint8_t) entry.slots[(size_t) s].channel;
        }

        sorted = entry.connections;
        std::stable_sort (sorted.begin(), sorted.end(),
                          [] (const RosterConnection& a, const RosterConnection& b) { return a.sortsBefore (b); });

        const int k = std::min ((int) sorted.size(), LinkLimits::maxConnectionsPerEntry);
        e[39] = (std::uint8_t) k;

        for (int c = 0; c < k; ++c)
        {
            auto* rec = e + LinkLengths::rosterReceiverEntryFixed + LinkLengths::rosterConnection * c;
            const auto& conn = sorted[(size_t) c];
            rec[0] = conn.letter;
            rec[1] = conn.lane;
            rec[2] = conn.channel;
            writeU32 (rec + 3, conn.colour);
        }

        p += LinkLengths::rosterReceiverEntryFixed + LinkLengths::rosterConnection * k;
    }

    for (const auto& g : roster.generators)
    {
        auto* e = d + p;
        writeU32 (e, g.id);
        e[4] = (std::uint8_t) g.seq;
        writeU16 (e + 5, (std::uint32_t) g.port);
        p += LinkLengths::rosterGeneratorEntry;
    }

    return true;
}
