#pragma once

#include "generator/engine/ChannelSet.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <memory>

// The XY pad's 3D animation: six point-cloud spheres, one per drum channel, swelling on each hit
// and turning while the transport plays, plus a seventh under the pad's cursor. Draws the pad's
// whole look on the OpenGL render thread, its rounded outline included (the context does not
// composite the pad's own painting each frame); the message thread reaches it only through the
// atomics below.
class XYSpheresAnimation : public juce::OpenGLRenderer
{
public:
    using Matrix = std::array<float, 16>; // column-major
    using Vector3 = std::array<float, 3>;

    static constexpr int numChannels = ChannelSet::kNumChannels;
    static constexpr int pointsPerSphere = 300;

    // What one frame draws, worked out without touching GL.
    struct Frame
    {
        Matrix projection {};
        float pointSize = 0.0f;
        std::array<Matrix, numChannels> channelModels {};
        std::array<juce::uint32, numChannels> channelColours {};
        Matrix cursorModel {};
        juce::uint32 cursorColour = 0;
    };

    XYSpheresAnimation();
    ~XYSpheresAnimation() override;

    // Channel 0..5 (others are ignored): the hit is taken up by the next drawn frame.
    void pulseChannel (int channel, juce::uint8 velocity);

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Motion is counted in steps of a 60 Hz frame, so it looks the same at any frame rate.
    static constexpr double stepMs = 1000.0 / 60.0;
    // Longest gap one frame makes up for: after a pause (detached, covered, stalled) the scene goes
    // on instead of jumping.
    static constexpr float maxStepsPerFrame = 4.0f;

    // Steps of motion a frame drawn at nowMs makes after one drawn at lastMs (one for the first
    // frame, lastMs < 0).
    static float stepsBetween (double lastMs, double nowMs);

    // Advances angles, levels and sizes by the given steps of a W x H pixel viewport at the given
    // rendering scale. False (and nothing changes) while disabled or for an empty viewport.
    bool advanceFrame (int width, int height, float renderingScale, Frame& frame, float steps = 1.0f);

    // The band along the viewport's edges the outline is drawn in: four quads as 24 vertices of two
    // floats in normalised device coordinates, reaching `depth` pixels in from each edge.
    static constexpr int outlineVertices = 24;
    static void makeOutlineBand (float* out, int width, int height, float depth);

    // n points spread evenly over the unit sphere, three floats each; nothing for n <= 0.
    static void makeSpherePoints (float* out, int n);
    static Matrix multiplyMatrices (const Matrix& left, const Matrix& right);
    // Ry (b) x Rx (a) x Rz (c).
    static Matrix rotationMatrix (float a, float b, float c);
    static Matrix translation (float x, float y, float z);
    static Matrix scaling (float s);
    static Matrix frustum (float left, float right, float bottom, float top, float nearZ, float farZ);

    static const char* const vertexShaderSource;
    static const char* const fragmentShaderSource;
    static const char* const outlineVertexShaderSource;
    static const char* const outlineFragmentShaderSource;

    juce::OpenGLContext* context = nullptr;
    juce::Component* pad = nullptr;
    std::unique_ptr<juce::OpenGLShaderProgram> program, outlineProgram;
    std::unique_ptr<juce::OpenGLTexture> glowTexture;
    juce::uint32 vertexArray0 = 0, vertexBuffer0 = 0, vertexArray1 = 0, vertexBuffer1 = 0;
    juce::uint32 outlineArray = 0, outlineBuffer = 0;
    int positionAttribute = -1;

    std::atomic<bool> enabled { false };
    std::atomic<bool> playing { false };
    std::atomic<float> posX { 0.5f }, posY { 0.5f };
    std::atomic<juce::uint32> backgroundColour { 0xff101014 };
    std::atomic<juce::uint32> accentColour { 0xff8f6fff };
    std::atomic<juce::uint32> borderColour { 0xff3a3a44 };
    // The outline's corner radius in the pad's logical pixels.
    std::atomic<float> outlineCorner { 6.0f };
    std::array<std::atomic<juce::uint32>, numChannels> channelColours;
    std::array<std::atomic<float>, numChannels> channelPulse;
    std::atomic<bool> ready { false };
    // Raised when a context came but the program could not be built; cleared with ready by the pad
    // before it attaches.
    std::atomic<bool> buildFailed { false };

    float groupAngleY = 0.0f, groupAngleX = 0.0f;
    float cursorAngleY = 0.0f, cursorAngleX = 0.0f, cursorAngleZ = 0.0f;
    std::array<float, numChannels> channelSize;
    std::array<float, numChannels> channelLevel;
    std::array<Vector3, numChannels> anchors;

private:
    void clearToBackground (int width, int height);
    void buildOutline();
    void drawOutline (int width, int height, float scale);
    void releaseOutline();

    // Render thread only: when the last frame was drawn; below 0 until the first in a context.
    double lastFrameMs = -1.0;
    int outlineWidth = 0, outlineHeight = 0;
    float outlineDepth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYSpheresAnimation)
};
