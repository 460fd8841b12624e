#include "generator/engine/timing/ClockRatioTable.h"

#include <algorithm>
#include <cstring>

namespace
{
struct ClockRatioEntry
{
    const char* name;
    float factor;
};

constexpr ClockRatioEntry kClockRatios[kClockRatioCount] = {
    { "/10", 10.0f }, { "/9", 9.0f }, { "/8", 8.0f }, { "/7", 7.0f }, { "/6", 6.0f }, { "/5", 5.0f },
    { "/4", 4.0f }, { "/3", 3.0f }, { "/2.5", 2.5f }, { "/2", 2.0f }, { "/1.5", 1.5f }, { "x1", 1.0f },
    { "x1.5", 1.5f }, { "x2", 2.0f }, { "x2.5", 2.5f }, { "x3", 3.0f }, { "x4", 4.0f }, { "x5", 5.0f },
    { "x6", 6.0f }, { "x7", 7.0f }, { "x8", 8.0f }, { "x9", 9.0f }, { "x10", 10.0f },
};
} // namespace

int clockRatioIndexClamp (int i)
{
    return std::clamp (i, 0, kClockRatioCount - 1);
}

int clockRatioIndexFromName (const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < kClockRatioCount; ++i)
        if (std::strcmp (kClockRatios[i].name, name) == 0)
            return i;
    return -1;
}

bool isDividingClockRatio (int i)
{
    return i < kNeutralClockRatioIndex;
}

float clockRatioFactor (int i)
{
    return (i >= 0 && i < kClockRatioCount) ? kClockRatios[i].factor : 1.0f;
}

const char* clockRatioName (int i)
{
    return (i >= 0 && i < kClockRatioCount) ? kClockRatios[i].name : "";
}

TransportPosition clockRatioScale (TransportPosition in, int i)
{
    const double f = (double) clockRatioFactor (i);
    TransportPosition out = in;
    if (i >= kNeutralClockRatioIndex)
    {
        out.ppq = in.ppq * f;
        out.bpm = in.bpm * f;
    }
    else
    {
        out.ppq = in.ppq / f;
        out.bpm = in.bpm / f;
    }
    const double clamped = std::clamp (out.bpm, 10.0, 999.0);
    // Where the tempo limit bites, the position moves by the same limited factor, so that the
    // engines' position at each block start continues where the previous block's tempo led it.
    if (clamped != out.bpm && in.bpm > 0.0)
        out.ppq = in.ppq * (clamped / in.bpm);
    out.bpm = clamped;
    return out;
}
