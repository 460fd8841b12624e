#pragma once

// Decides, at each display frame, whether the XY pad's scene draws one: never more often than its
// rate on average (at most 60 a second), whatever rate the display frames come at, and at most once
// per display frame. Frames fall on a fixed grid, so ticks that jitter around the frame period still
// draw every frame, and a faster display (100 or 144 Hz) draws on the ticks nearest the grid. Plain
// state, message thread only.
class FramePacer
{
public:
    static constexpr double maxFramesPerSecond = 60.0;
    // How early a tick may come and still draw the frame due next.
    static constexpr double earlyMs = 2.0;

    // True when a frame is due at this time (milliseconds on a monotonic clock); a true answer
    // counts as the frame drawn.
    bool frameDue (double nowMs);
    // The next frame may come at once (after the scene was away).
    void restart() { started = false; }

    // Frames a second, at most maxFramesPerSecond; takes effect from the next frame drawn.
    void setFramesPerSecond (double rate);
    double framesPerSecond() const { return 1000.0 / periodMs; }

private:
    double periodMs = 1000.0 / maxFramesPerSecond;
    double nextDueMs = 0.0;
    bool started = false;
};
