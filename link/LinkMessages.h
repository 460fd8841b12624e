#pragma once

#include "link/LinkConstants.h"
#include "link/LinkHeader.h"

#include <array>
#include <cstdint>

// The fixed-length messages of the instance link. Each record holds the decoded fields; its
// build() yields the exact datagram with every byte written. The roster is in link/Roster.h.

// What every hello carries; generators and receivers build their hellos from one of these.
struct LinkHelloRecord
{
    std::uint8_t type = (std::uint8_t) LinkMessageType::generatorHello;
    std::uint32_t id = 0;
    int port = 0;
    int seq = 0;
    bool stop = false;   // a stopped record sends nothing (a refused receiver)
    std::int64_t lastHelloMs = 0;   // when the previous hello went out, for the 500 ms pacing

    // Role 1 for a generator hello, 2 for anything else; seq as its low byte.
    LinkDatagram<LinkLengths::hello> build() const noexcept;
};

struct ReceiverHello
{
    std::uint32_t id = 0;
    int port = 0;
    int seq = 0;

    static LinkDatagram<LinkLengths::hello> build (std::uint32_t id, int port, int seq) noexcept;
    static ReceiverHello decode (const std::uint8_t* data) noexcept;
};

struct GeneratorHello
{
    std::uint32_t id = 0;
    int port = 0;
    int seq = 0;

    static LinkDatagram<LinkLengths::hello> build (std::uint32_t id, int port, int seq) noexcept;
    static GeneratorHello decode (const std::uint8_t* data) noexcept;
};

struct GeneratorRouting
{
    std::uint32_t generatorId = 0;
    std::array<std::uint32_t, 6> harmonic {};   // receiver ids, channels 0..5; 0 = none
    std::array<std::uint32_t, 6> kit {};

    static LinkDatagram<LinkLengths::routing> build (std::uint32_t generatorId,
                                                      const std::array<std::uint32_t, 6>& harmonic,
                                                      const std::array<std::uint32_t, 6>& kit) noexcept;
    static GeneratorRouting decode (const std::uint8_t* data) noexcept;
};

struct GeneratorColours
{
    std::uint32_t generatorId = 0;
    std::array<std::uint32_t, 6> colours {};    // ARGB, channels 0..5

    static LinkDatagram<LinkLengths::colours> build (std::uint32_t generatorId,
                                                      const std::array<std::uint32_t, 6>& colours) noexcept;
    static GeneratorColours decode (const std::uint8_t* data) noexcept;
};

// Port at 9-10, sequence number at 11.
struct ReceiverAssignment
{
    std::uint32_t id = 0;
    int port = 0;
    int seq = 0;

    // seq is clamped into 0..255.
    static LinkDatagram<LinkLengths::reply> build (std::uint32_t id, int port, int seq) noexcept;
    static ReceiverAssignment decode (const std::uint8_t* data) noexcept;
};

// Sequence number at 9, port at 10-11: the field order differs from ReceiverAssignment.
struct GeneratorAssignment
{
    std::uint32_t id = 0;
    int seq = 0;
    int port = 0;

    // seq is written as its low byte.
    static LinkDatagram<LinkLengths::reply> build (std::uint32_t id, int seq, int port) noexcept;
    static GeneratorAssignment decode (const std::uint8_t* data) noexcept;
};

struct IdConflict
{
    std::uint32_t id = 0;

    static LinkDatagram<LinkLengths::reply> build (std::uint32_t id) noexcept;
    static IdConflict decode (const std::uint8_t* data) noexcept;
};

struct PoolExhausted
{
    std::uint32_t id = 0;
    int pool = 0;   // LinkValues::poolReceivers or poolGenerators

    static LinkDatagram<LinkLengths::reply> build (std::uint32_t id, int pool) noexcept;
    static PoolExhausted decode (const std::uint8_t* data) noexcept;
};

struct NoteOn
{
    int note = 0;
    int velocity = 0;
    int slot = 0;                 // 0..5
    int lane = LinkValues::kitLane;
    int channel = 0;              // 0..5
    std::uint32_t durationMs = 0;

    // Byte fields as their low byte; a negative duration is sent as 0.
    static LinkDatagram<LinkLengths::noteOn> build (int note, int velocity, int slot, int lane,
                                                     int channel, int durationMs) noexcept;
};

struct NoteOff
{
    int note = 0;
    int slot = LinkValues::noSlot;
    int lane = LinkValues::kitLane;
    int channel = 0;

    // Velocity is always 0.
    static LinkDatagram<LinkLengths::noteOff> build (int note, int slot, int lane, int channel) noexcept;
};
