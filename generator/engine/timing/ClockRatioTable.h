#pragma once

#include "generator/engine/timing/TransportPosition.h"

// The 23 clock ratios of a channel: indices below 11 divide the tempo, 11 ("x1") and above multiply it.
constexpr int kClockRatioCount = 23;
constexpr int kNeutralClockRatioIndex = 11;

int clockRatioIndexClamp (int i);
// Exact, case-sensitive; -1 for a null pointer or an unknown name.
int clockRatioIndexFromName (const char* name);
bool isDividingClockRatio (int i);
// The table factor for 0..22, 1.0 otherwise.
float clockRatioFactor (int i);
// "/10" .. "x10"; an empty text outside the table.
const char* clockRatioName (int i);
// Scales ppq and bpm by the ratio; bpm is clamped to 10..999, and where that limit applies ppq is
// scaled by the limited factor instead, so position and tempo stay consistent.
TransportPosition clockRatioScale (TransportPosition in, int i);
