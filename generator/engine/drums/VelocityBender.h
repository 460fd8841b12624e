#pragma once

// A bar-long velocity curve from five sine sliders (1n, 2n, 4n, 4nt, 8n periods).
// The processor owns one for the hits (phase set once per block by beatPhaseFromPpq); the VELOCITY
// tab keeps its own for drawing.
struct VelocityBender
{
    static constexpr int kNumSliders = 5;

    float sliders[kNumSliders] = {};                            // -1..1
    float periods[kNumSliders] = { 1.0f, 0.5f, 0.25f, 1.0f / 6.0f, 0.125f }; // bars
    double sampleRate = 44100.0;
    float phase = 0.0f;      // bar fraction at the block start
    float phaseStep = 0.0f;  // bar fraction per sample
};

// Slots 0..4; other slots are ignored. The value is clamped to -1..1.
void setVelocityBenderSlider (VelocityBender& bender, int k, float value);
// Curve value in -1..1 at a bar phase 0..1.
float velocityBenderCurve (const VelocityBender& bender, float phase);
// (curve + 1) * velocity at the hit's bar phase, clamped to 0..127.
int applyVelocityBender (const VelocityBender& bender, unsigned char velocity, int sampleOffset);
// Follows the host bar of four beats: phase = fmod (ppq, 4) / 4, step = bpm / 60 / 4 / sampleRate.
void beatPhaseFromPpq (VelocityBender& bender, double ppq, double bpm, double sampleRate);
