#pragma once

#include "link/LinkConstants.h"

#include <array>
#include <cstdint>
#include <vector>

// The roster the coordinator broadcasts: every receiver with its slots and connections, then
// every generator record. Readers apply the checks of the format and reject the whole datagram
// on any failure; no partial roster is ever produced.

struct RosterSlot
{
    std::uint32_t generatorId = 0;   // 0 = empty
    int channel = -1;                // 0..5; the wire byte is read as signed, so 255 is -1

    bool operator== (const RosterSlot& o) const noexcept  { return generatorId == o.generatorId && channel == o.channel; }
};

struct RosterConnection
{
    std::uint8_t letter = '?';   // 'A'..'F' or '?'
    std::uint8_t lane = LinkValues::laneHarmonic;
    std::uint8_t channel = 1;    // 1..6
    std::uint32_t colour = 0;    // ARGB, 0 when the generator sent none

    bool operator== (const RosterConnection& o) const noexcept
    {
        return letter == o.letter && lane == o.lane && channel == o.channel && colour == o.colour;
    }

    // The order connection records are written in: letter, then lane, then channel.
    bool sortsBefore (const RosterConnection& o) const noexcept;
};

struct RosterReceiverEntry
{
    std::uint32_t id = 0;
    int seq = 0;
    int port = 0;
    bool active = false;
    std::array<RosterSlot, 6> slots {};
    int emptySlots = 6;
    std::vector<RosterConnection> connections;

    bool operator== (const RosterReceiverEntry& o) const
    {
        return id == o.id && seq == o.seq && port == o.port && active == o.active && slots == o.slots
            && emptySlots == o.emptySlots && connections == o.connections;
    }
};

struct RosterGeneratorEntry
{
    std::uint32_t id = 0;
    int seq = 0;
    int port = 0;

    bool operator== (const RosterGeneratorEntry& o) const noexcept  { return id == o.id && seq == o.seq && port == o.port; }
};

struct Roster
{
    std::uint32_t coordinatorId = 0;
    std::vector<RosterReceiverEntry> receivers;
    std::vector<RosterGeneratorEntry> generators;

    bool operator== (const Roster& o) const
    {
        return coordinatorId == o.coordinatorId && receivers == o.receivers && generators == o.generators;
    }

    // Body checks of a roster datagram whose header has already been checked. On failure `out`
    // may hold partial data and must not be used; callers keep their previous tables.
    static bool read (const std::uint8_t* data, int size, Roster& out);

    // Exact byte count of the datagram write() produces (at most 12 connections per entry).
    static int size (const Roster& roster) noexcept;

    // Header with role 3 and type 0x30, then the entries in the given order. Each receiver entry
    // carries at most 12 connection records: the first 12 in the record sort order. Slot channels
    // and sequence numbers go out as their low bytes. False (and `out` empty) when the roster
    // has more receivers or generators than any reader accepts.
    static bool write (const Roster& roster, std::vector<std::uint8_t>& out);
};
