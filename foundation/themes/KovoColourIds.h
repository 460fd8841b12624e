#pragma once

// Look-and-feel colour IDs of the 15 colour-scheme slots; slot i is backgroundColourId + i.
namespace KovoColourIds
{
enum : int
{
    backgroundColourId = 0x2000001,
    fillColourId = 0x2000002,
    fillBrighterColourId = 0x2000003,
    fillBrightestColourId = 0x2000004,
    borderColourId = 0x2000005,
    textPrimaryColourId = 0x2000006,
    textHeaderColourId = 0x2000007,
    textInactiveColourId = 0x2000008,
    accentColourId = 0x2000009,
    bdColourId = 0x200000a,
    snColourId = 0x200000b,
    hhColourId = 0x200000c,
    bdAccColourId = 0x200000d,
    snAccColourId = 0x200000e,
    hhAccColourId = 0x200000f
};
} // namespace KovoColourIds
