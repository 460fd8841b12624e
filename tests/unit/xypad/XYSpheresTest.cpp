// The sphere renderer's geometry and per-frame update, without an OpenGL context.
#include "generator/tabs/xy/XYSpheresAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Matrix = XYSpheresAnimation::Matrix;

std::array<float, 4> apply (const Matrix& m, std::array<float, 4> v)
{
    std::array<float, 4> out {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[(size_t) row] += m[(size_t) (k * 4 + row)] * v[(size_t) k];
    return out;
}

Matrix aboutX (float a)
{
    return { 1, 0, 0, 0, 0, std::cos (a), std::sin (a), 0, 0, -std::sin (a), std::cos (a), 0, 0, 0, 0, 1 };
}
Matrix aboutY (float b)
{
    return { std::cos (b), 0, -std::sin (b), 0, 0, 1, 0, 0, std::sin (b), 0, std::cos (b), 0, 0, 0, 0, 1 };
}
Matrix aboutZ (float c)
{
    return { std::cos (c), std::sin (c), 0, 0, -std::sin (c), std::cos (c), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

// Where a model matrix puts the sphere's centre on the viewport, in normalised device coordinates.
std::array<float, 2> projectedCentre (const XYSpheresAnimation::Frame& f, const Matrix& model)
{
    const auto clip = apply (XYSpheresAnimation::multiplyMatrices (f.projection, model), { 0, 0, 0, 1 });
    return { clip[0] / clip[3], clip[1] / clip[3] };
}

struct EnabledSpheres : XYSpheresAnimation
{
    EnabledSpheres() { enabled = true; }
};
} // namespace

TEST (XYSpheres, SpiralPointsLieOnTheUnitSphereFromPoleToPole)
{
    std::vector<float> points (900, 7.0f);
    XYSpheresAnimation::makeSpherePoints (points.data(), 300);
    for (int i = 0; i < 300; ++i)
    {
        const auto x = points[(size_t) i * 3], y = points[(size_t) i * 3 + 1], z = points[(size_t) i * 3 + 2];
        EXPECT_NEAR (x * x + y * y + z * z, 1.0f, 1e-5f) << i;
        EXPECT_NEAR (z, 2.0f * (float) i / 300.0f - 1.0f, 1e-5f) << i;
    }
    EXPECT_NEAR (points[2], -1.0f, 1e-6f);

    std::vector<float> untouched (3, 7.0f);
    XYSpheresAnimation::makeSpherePoints (untouched.data(), 0);
    XYSpheresAnimation::makeSpherePoints (untouched.data(), -4);
    EXPECT_EQ (untouched, std::vector<float> (3, 7.0f));

    XYSpheresAnimation spheres;
    for (const auto& a : spheres.anchors)
        EXPECT_NEAR (a[0] * a[0] + a[1] * a[1] + a[2] * a[2], 1.0f, 1e-5f);
}

TEST (XYSpheres, RotationIsYThenXThenZForColumnVectors)
{
    const float angles[][3] = { { 0.3f, -1.1f, 2.0f }, { 1.5707963f, 0.0f, 0.0f }, { 0.0f, 0.7f, -0.4f }, { -2.5f, 3.0f, 0.01f } };
    for (const auto& a : angles)
    {
        const auto expected = XYSpheresAnimation::multiplyMatrices (XYSpheresAnimation::multiplyMatrices (aboutY (a[1]), aboutX (a[0])), aboutZ (a[2]));
        const auto m = XYSpheresAnimation::rotationMatrix (a[0], a[1], a[2]);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR (m[i], expected[i], 1e-6f) << "element " << i;
    }

    // A quarter turn about Y takes +X to -Z; the product applies the right matrix first.
    const auto v = apply (XYSpheresAnimation::rotationMatrix (0, 1.5707963f, 0), { 1, 0, 0, 1 });
    EXPECT_NEAR (v[2], -1.0f, 1e-6f);
    const auto moved = apply (XYSpheresAnimation::multiplyMatrices (XYSpheresAnimation::translation (1, 2, 3), XYSpheresAnimation::scaling (2)),
                              { 1, 1, 1, 1 });
    EXPECT_EQ (moved, (std::array<float, 4> { 3, 4, 5, 1 }));
}

TEST (XYSpheres, GroupTurnsOnlyWhilePlayingAndTheCursorAlways)
{
    EnabledSpheres spheres;
    XYSpheresAnimation::Frame frame;

    spheres.playing = true;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (spheres.advanceFrame (290, 290, 1.0f, frame));
    EXPECT_NEAR (spheres.groupAngleY, 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ (spheres.groupAngleX, 0.0f);

    spheres.posX = 1.0f;
    spheres.posY = 0.0f;
    spheres.advanceFrame (290, 290, 1.0f, frame);
    EXPECT_NEAR (spheres.groupAngleY, 0.04f + 0.034f, 1e-6f);
    EXPECT_NEAR (spheres.groupAngleX, -0.03f, 1e-6f);

    spheres.playing = false;
    spheres.advanceFrame (290, 290, 1.0f, frame);
    EXPECT_NEAR (spheres.groupAngleY, 0.074f, 1e-6f);
    EXPECT_NEAR (spheres.cursorAngleY, 12 * 0.0035f, 1e-6f);
    EXPECT_NEAR (spheres.cursorAngleX, 12 * 0.00455f, 1e-6f);
    EXPECT_NEAR (spheres.cursorAngleZ, 12 * 0.00245f, 1e-6f);
}

TEST (XYSpheres, APulseSwellsItsChannelOnceAndSettles)
{
    EnabledSpheres spheres;
    XYSpheresAnimation::Frame frame;
    spheres.pulseChannel (2, 127);
    EXPECT_FLOAT_EQ (spheres.channelPulse[2].load(), 3.4f);

    spheres.advanceFrame (290, 290, 1.0f, frame);
    EXPECT_NEAR (spheres.channelLevel[2], 3.22f, 1e-5f);
    EXPECT_NEAR (spheres.channelSize[2], 1.222f, 1e-5f);
    EXPECT_FLOAT_EQ (spheres.channelPulse[2].load(), -1.0f);
    EXPECT_FLOAT_EQ (spheres.channelSize[1], 1.0f);

    // The model scales the unit sphere by 0.29 x size.
    const auto edge = apply (frame.channelModels[2], { 1, 0, 0, 1 });
    const auto centre = apply (frame.channelModels[2], { 0, 0, 0, 1 });
    const float d = std::hypot (edge[0] - centre[0], edge[1] - centre[1], edge[2] - centre[2]);
    EXPECT_NEAR (d, 0.29f * 1.222f, 1e-5f);

    for (int i = 0; i < 400; ++i)
        spheres.advanceFrame (290, 290, 1.0f, frame);
    EXPECT_NEAR (spheres.channelSize[2], 1.0f, 1e-3f);

    // Two hits between frames: the later wins; velocity 0 still swells to 2.
    spheres.pulseChannel (0, 127);
    spheres.pulseChannel (0, 0);
    spheres.pulseChannel (-1, 127);
    spheres.pulseChannel (6, 127);
    spheres.advanceFrame (290, 290, 1.0f, frame);
    EXPECT_NEAR (spheres.channelLevel[0], 2.0f + (1.0f - 2.0f) * 0.075f, 1e-5f);
}

TEST (XYSpheres, MotionFollowsTimeNotTheFrameCount)
{
    // One second of motion drawn at 60, 30 and 24 frames a second ends in the same place.
    struct Rate
    {
        int framesPerSecond;
    };
    const Rate rates[] = { { 60 }, { 30 }, { 24 } };
    std::vector<std::array<float, 5>> ends;

    for (const auto& r : rates)
    {
        EnabledSpheres spheres;
        spheres.playing = true;
        spheres.posX = 0.8f;
        spheres.posY = 0.3f;
        spheres.pulseChannel (1, 127);
        XYSpheresAnimation::Frame frame;
        double last = -1.0;
        for (int i = 0; i <= r.framesPerSecond; ++i)
        {
            const double now = 1000.0 * i / r.framesPerSecond;
            ASSERT_TRUE (spheres.advanceFrame (290, 290, 1.0f, frame, XYSpheresAnimation::stepsBetween (last, now)));
            last = now;
        }
        ends.push_back ({ spheres.groupAngleY, spheres.groupAngleX, spheres.cursorAngleY, spheres.channelLevel[1], spheres.channelSize[1] });
    }

    // 61 steps: the first frame makes one, then 60 steps of a 60 Hz frame in the second.
    EXPECT_NEAR (ends[0][0], 61 * (0.004f + 0.06f * 0.3f), 1e-4f);
    EXPECT_NEAR (ends[0][1], 61 * 0.06f * -0.2f, 1e-4f);
    EXPECT_NEAR (ends[0][2], 61 * 0.0035f, 1e-5f);
    for (size_t r = 1; r < ends.size(); ++r)
    {
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (ends[r][k], ends[0][k], 1e-4f) << rates[r].framesPerSecond << " fps, value " << k;
        // The size chases the level, so fewer frames lag it a little.
        EXPECT_NEAR (ends[r][4], ends[0][4], 0.02f) << rates[r].framesPerSecond << " fps";
    }

    // A long gap counts as a few steps only; two frames at one time move nothing.
    EXPECT_FLOAT_EQ (XYSpheresAnimation::stepsBetween (-1.0, 1000.0), 1.0f);
    EXPECT_FLOAT_EQ (XYSpheresAnimation::stepsBetween (0.0, 5000.0), XYSpheresAnimation::maxStepsPerFrame);
    EXPECT_FLOAT_EQ (XYSpheresAnimation::stepsBetween (100.0, 100.0), 0.0f);
    EXPECT_NEAR (XYSpheresAnimation::stepsBetween (0.0, 1000.0 / 30.0), 2.0f, 1e-5f);
}

TEST (XYSpheresDisabled, PendingPulsesWaitAndNothingMoves)
{
    struct Case
    {
        const char* name;
        bool enabled;
        int width, height;
    };
    const Case cases[] = { { "disabled", false, 290, 290 }, { "zero width", true, 0, 290 }, { "zero height", true, 290, 0 } };

    for (const auto& c : cases)
    {
        XYSpheresAnimation spheres;
        spheres.enabled = c.enabled;
        spheres.playing = true;
        spheres.pulseChannel (4, 64);
        XYSpheresAnimation::Frame frame;
        EXPECT_FALSE (spheres.advanceFrame (c.width, c.height, 1.0f, frame)) << c.name;
        EXPECT_FLOAT_EQ (spheres.groupAngleY, 0.0f) << c.name;
        EXPECT_FLOAT_EQ (spheres.cursorAngleY, 0.0f) << c.name;
        EXPECT_GT (spheres.channelPulse[4].load(), 2.0f) << c.name;

        spheres.enabled = true;
        ASSERT_TRUE (spheres.advanceFrame (290, 290, 1.0f, frame)) << c.name;
        EXPECT_GT (spheres.channelLevel[4], 2.0f) << c.name;
    }
}

TEST (XYSpheres, CursorSphereSitsWhereThePadCursorWouldBe)
{
    struct Case
    {
        float x, y;
        int width, height;
    };
    const Case cases[] = { { 0.0f, 1.0f, 290, 290 }, { 1.0f, 0.0f, 290, 290 }, { 0.5f, 0.5f, 400, 200 }, { 0.25f, 0.75f, 300, 450 } };

    for (const auto& c : cases)
    {
        EnabledSpheres spheres;
        spheres.posX = c.x;
        spheres.posY = c.y;
        XYSpheresAnimation::Frame frame;
        ASSERT_TRUE (spheres.advanceFrame (c.width, c.height, 2.0f, frame));
        const auto ndc = projectedCentre (frame, frame.cursorModel);
        EXPECT_NEAR (ndc[0], 2.0f * c.x - 1.0f, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR (ndc[1], 2.0f * c.y - 1.0f, 1e-5f) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ (frame.pointSize, 28.0f);
        EXPECT_EQ (frame.cursorColour, 0xff8f6fffu);
    }
}

TEST (XYSpheres, ChannelSpheresCircleTheCentreInTheirColours)
{
    EnabledSpheres spheres;
    for (int c = 0; c < 6; ++c)
        spheres.channelColours[(size_t) c] = 0xff000000u + (juce::uint32) c;
    XYSpheresAnimation::Frame frame;
    spheres.advanceFrame (290, 290, 1.0f, frame);

    for (size_t c = 0; c < 6; ++c)
    {
        const auto centre = apply (frame.channelModels[c], { 0, 0, 0, 1 });
        EXPECT_NEAR (std::hypot (centre[0], centre[1], centre[2] + 6.75f), 1.6f, 1e-5f) << c;
        EXPECT_EQ (frame.channelColours[c], 0xff000000u + (juce::uint32) c);
        const auto ndc = projectedCentre (frame, frame.channelModels[c]);
        EXPECT_LT (std::abs (ndc[0]), 1.0f) << c; // inside the view
        EXPECT_LT (std::abs (ndc[1]), 1.0f) << c;
    }
}

TEST (XYSpheres, OutlineBandLinesEveryEdgeInsideTheViewport)
{
    struct Case
    {
        int width, height;
        float depth;
    };
    const Case cases[] = { { 290, 290, 10.0f }, { 580, 290, 20.0f }, { 30, 30, 40.0f } };
    for (const auto& c : cases)
    {
        std::array<float, XYSpheresAnimation::outlineVertices * 2> band {};
        XYSpheresAnimation::makeOutlineBand (band.data(), c.width, c.height, c.depth);

        // Every pixel of the edge rows and columns lies in one of the band's triangles; the middle
        // of the pad in none.
        const auto covered = [&band, &c] (float px, float py) {
            const float x = 2.0f * px / (float) c.width - 1.0f, y = 2.0f * py / (float) c.height - 1.0f;
            for (size_t t = 0; t < band.size(); t += 6)
            {
                const float* v = band.data() + t;
                const auto side = [x, y] (const float* a, const float* b) { return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]); };
                const auto s0 = side (v, v + 2), s1 = side (v + 2, v + 4), s2 = side (v + 4, v);
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                    return true;
            }
            return false;
        };
        const auto label = juce::String (c.width) + " x " + juce::String (c.height);
        for (int i = 0; i < c.width; ++i)
        {
            EXPECT_TRUE (covered ((float) i + 0.5f, 0.5f)) << label << " bottom " << i;
            EXPECT_TRUE (covered ((float) i + 0.5f, (float) c.height - 0.5f)) << label << " top " << i;
        }
        for (int i = 0; i < c.height; ++i)
        {
            EXPECT_TRUE (covered (0.5f, (float) i + 0.5f)) << label << " left " << i;
            EXPECT_TRUE (covered ((float) c.width - 0.5f, (float) i + 0.5f)) << label << " right " << i;
        }
        if (c.depth * 2.0f < (float) juce::jmin (c.width, c.height))
        {
            EXPECT_FALSE (covered (0.5f * (float) c.width, 0.5f * (float) c.height)) << label;
        }
        for (auto v : band)
        {
            EXPECT_GE (v, -1.0f) << label;
            EXPECT_LE (v, 1.0f) << label;
        }
    }
}
