#pragma once

// The tempo-tied LED flash: full for 3/5 of a sixteenth (at least 100 ms), then fading by 0.78 per 16 ms.
struct LedFlashEnvelope
{
    float level = 0.0f;
    double startTime = 0.0;
    double holdMs = 60.0;
    double periodMs = 100.0;

    static double periodForTempo (double bpm);
    // Sets level 1 and the timings; the caller starts its 16 ms timer.
    void start (double bpm, double now);
    // One tick; false once the flash has ended (level 0).
    bool advanceFading (double now);
    // Full level until the period ends; false once it has.
    bool advanceSolid (double now);

    static constexpr int tickMs = 16;
};
