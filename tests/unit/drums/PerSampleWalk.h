#pragma once

#include "generator/engine/drums/DrumMapEngine.h"
#include "generator/engine/euclidean/EuclideanGenerator.h"

namespace drums_test
{
// The engines' first form, which visits every sample of the range: the reference that the
// boundary-to-boundary walks must match hit for hit, draw for draw. They work on the engines'
// public state, so a reference and a product engine can start from one copy.
int perSampleDrumMap (DrumMapEngine& engine, DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm,
                      bool playing);

int perSampleEuclidean (EuclideanGenerator& generator, int c, int* out, int capacity, int sampleCount, double ppq,
                        double bpm, bool playing, int resetBars, double barLength);
} // namespace drums_test
