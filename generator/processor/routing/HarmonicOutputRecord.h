#pragma once

class MidiOutputPort;

// Where one harmonic or drum output sends: a system device or an own virtual port.
struct HarmonicOutputRecord
{
    MidiOutputPort* device = nullptr;
    int channel = 1;        // MIDI channel 1..16
    int virtualIndex = -1;  // -1 none, 0..5 "KOVO 1".."KOVO 6", 6 "DRUMS"
    int code = -1;          // PortCode of the port name

    bool operator== (const HarmonicOutputRecord& o) const noexcept
    {
        return device == o.device && channel == o.channel && virtualIndex == o.virtualIndex && code == o.code;
    }
};
