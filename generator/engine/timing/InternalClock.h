#pragma once

#include <atomic>

// The standalone program's own tempo source. Tempo and run switch are set from the message thread;
// position and advance belong to the audio thread.
class InternalClock
{
public:
    struct Reading
    {
        double position = 0.0;
        double bpm = 120.0;
        bool running = false; // as seen by the last advance
    };

    void setBpm (double bpm);         // clamped to 40..240
    void setRunning (bool shouldRun);
    void setSampleRate (double rate);

    double getBpm() const { return bpm.load(); }
    bool isRunning() const { return running.load(); }

    // A start from stopped resets the position to 0; a running clock moves by the block's beats.
    void advance (int numSamples);
    Reading read() const;

private:
    std::atomic<bool> running { false };
    std::atomic<double> bpm { 120.0 };
    double position = 0.0;
    double sampleRate = 44100.0;
    bool wasRunning = false;
};
