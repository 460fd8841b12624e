#pragma once

#include <functional>

// Whether the display offers a frame-buffer configuration for the pad's OpenGL context. On Linux
// the framework's context reads the configuration it failed to find and crashes its render thread,
// so a display without one must never get a context attached.
class OpenGLDisplayProbe
{
public:
    static bool hasFrameBufferConfigs();

    // Replaces the display query (tests without a display); an empty function restores it.
    static void setAnswerSource (std::function<bool()> source);
};
