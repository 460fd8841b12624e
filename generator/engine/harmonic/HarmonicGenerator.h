#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/drums/BlockActivityReport.h"
#include "generator/engine/harmonic/HarmonicCall.h"
#include "generator/engine/harmonic/HarmonicNoteList.h"
#include "generator/engine/harmonic/HarmonicRequest.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/engine/harmonic/HarmonicStepState.h"

#include <cstdint>

// The harmonic generator: turns the held chord into notes by a channel's shape. Audio thread only,
// no allocation.

// Fills the list from the request; stepped shapes advance the state.
void buildHarmonicNotes (HarmonicStepState& state, const HarmonicRequest& request, HarmonicNoteList& out);

// Note length code 0..35 in samples (bpm 120 when not positive).
double lengthCodeToSamples (int code, double bpm, double sampleRate);

// Length of lock code 1..33 in beats ("64N" .. "16B", straight, triplet, dotted); 0 for code 0.
double harmonicLockBeats (int lockCode);

// Moves the lock grid with the song position at the end of the block.
void syncHarmonicLock (HarmonicStepState& state, double beatPosition, bool playing, bool lockOn, int lockCode);

// Full reset with a new random seed; the shape is kept.
void initHarmonicStepState (HarmonicStepState& state, std::uint64_t seed);
void setHarmonicShape (HarmonicStepState& state, int shape);
void resetHarmonicStepState (HarmonicStepState& state);
void resetHarmonicTime (HarmonicStepState& state);
void clearHarmonicHeldStep (HarmonicStepState& state);
void clearHarmonicAuditionCounter (HarmonicStepState& state);

// One harmonic trigger of a channel: cancels the channel's previous harmonic notes, builds the new
// ones, schedules them as harmonic notes and records the activity. Returns the notes scheduled.
int scheduleHarmonicNotes (HarmonicStepState& state,
                           const HarmonicCall& call,
                           core::modules::midi::NoteScheduler& scheduler,
                           core::modules::midi::NoteScheduler::NoteSink& sink,
                           BlockActivityReport& report);
