#include "generator/tabs/xy/XYSpheresAnimation.h"

#include <cmath>

using namespace juce::gl;

const char* const XYSpheresAnimation::vertexShaderSource = R"(#version 150
in vec3 position;
uniform mat4 projection;
uniform mat4 model;
uniform float pointSize;
void main()
{
    vec4 p = projection * model * vec4 (position, 1.0);
    gl_Position = p;
    gl_PointSize = pointSize / max (p.w, 0.1);
}
)";

const char* const XYSpheresAnimation::fragmentShaderSource = R"(#version 150
uniform sampler2D glowTex;
uniform vec4 color;
out vec4 fragColor;
void main()
{
    float a = texture (glowTex, gl_PointCoord).a;
    fragColor = vec4 (color.rgb * a * color.a, a * color.a);
}
)";

const char* const XYSpheresAnimation::outlineVertexShaderSource = R"(#version 150
in vec2 position;
void main()
{
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";

// A rounded rectangle's outline by its distance from each pixel, smoothed over one pixel.
const char* const XYSpheresAnimation::outlineFragmentShaderSource = R"(#version 150
uniform vec2 centre;
uniform vec2 halfSize;
uniform float radius;
uniform float halfWidth;
uniform vec4 color;
out vec4 fragColor;
void main()
{
    vec2 q = abs (gl_FragCoord.xy - centre) - (halfSize - vec2 (radius));
    float d = length (max (q, 0.0)) + min (max (q.x, q.y), 0.0) - radius;
    float a = clamp (halfWidth + 0.5 - abs (d), 0.0, 1.0) * color.a;
    fragColor = vec4 (color.rgb * a, a);
}
)";

namespace
{
constexpr float viewHalfHeight = 0.346f;
constexpr float sceneDepth = 6.75f;

juce::Image makeGlowImage()
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    juce::ColourGradient gradient (juce::Colour (0xf2ffffff), 32.0f, 32.0f, juce::Colour (0x00000000), 64.0f, 32.0f, true);
    gradient.addColour (0.4, juce::Colour (0x66ffffff));
    g.setGradientFill (gradient);
    g.fillAll();
    return image;
}

void setColourUniform (juce::OpenGLShaderProgram& program, juce::uint32 argb)
{
    const juce::Colour c (argb);
    program.setUniform ("color", c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f, 1.0f);
}
} // namespace

XYSpheresAnimation::XYSpheresAnimation()
{
    for (auto& c : channelColours)
        c.store (0xff5f9fec);
    for (auto& p : channelPulse)
        p.store (-1.0f);
    channelSize.fill (1.0f);
    channelLevel.fill (1.0f);

    float points[numChannels * 3];
    makeSpherePoints (points, numChannels);
    for (int c = 0; c < numChannels; ++c)
        anchors[(size_t) c] = { points[c * 3], points[c * 3 + 1], points[c * 3 + 2] };
}

XYSpheresAnimation::~XYSpheresAnimation()
{
    // The context that owns them is gone by now: deleting them here would call into a dead context.
    // openGLContextClosing has normally freed both already.
    if (program != nullptr)
        program.release();
    if (outlineProgram != nullptr)
        outlineProgram.release();
    if (glowTexture != nullptr)
        glowTexture.release();
}

void XYSpheresAnimation::pulseChannel (int channel, juce::uint8 velocity)
{
    if (channel < 0 || channel >= numChannels)
        return;

    channelPulse[(size_t) channel].exchange (2.0f + 1.4f * (float) velocity / 127.0f);
}

void XYSpheresAnimation::makeOutlineBand (float* out, int width, int height, float depth)
{
    if (out == nullptr || width <= 0 || height <= 0)
        return;

    const auto w = (float) width, h = (float) height;
    const auto d = juce::jlimit (0.0f, juce::jmin (w, h) * 0.5f, depth);
    const float quads[4][4] = { { 0.0f, 0.0f, w, d },           // bottom
                                { 0.0f, h - d, w, h },          // top
                                { 0.0f, d, d, h - d },          // left
                                { w - d, d, w, h - d } };       // right
    int i = 0;
    for (const auto& q : quads)
    {
        const float x0 = 2.0f * q[0] / w - 1.0f, y0 = 2.0f * q[1] / h - 1.0f, x1 = 2.0f * q[2] / w - 1.0f, y1 = 2.0f * q[3] / h - 1.0f;
        for (const float v : { x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1 })
            out[i++] = v;
    }
}

void XYSpheresAnimation::makeSpherePoints (float* out, int n)
{
    if (n <= 0 || out == nullptr)
        return;

    const auto spiral = std::sqrt ((double) n * juce::MathConstants<double>::pi);

    for (int i = 0; i < n; ++i)
    {
        const auto phi = std::acos (2.0 * i / n - 1.0);
        const auto theta = spiral * phi;
        out[i * 3] = (float) (std::cos (theta) * std::sin (phi));
        out[i * 3 + 1] = (float) (std::sin (theta) * std::sin (phi));
        out[i * 3 + 2] = (float) std::cos (phi);
    }
}

XYSpheresAnimation::Matrix XYSpheresAnimation::multiplyMatrices (const Matrix& left, const Matrix& right)
{
    Matrix result {};

    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += left[(size_t) (k * 4 + row)] * right[(size_t) (column * 4 + k)];
            result[(size_t) (column * 4 + row)] = sum;
        }

    return result;
}

XYSpheresAnimation::Matrix XYSpheresAnimation::rotationMatrix (float a, float b, float c)
{
    const auto ca = std::cos (a), sa = std::sin (a);
    const auto cb = std::cos (b), sb = std::sin (b);
    const auto cc = std::cos (c), sc = std::sin (c);

    return { cb * cc + sb * sa * sc, ca * sc, cb * sa * sc - sb * cc, 0.0f,
             sb * sa * cc - cb * sc, ca * cc, cb * sa * cc + sb * sc, 0.0f,
             sb * ca,                -sa,     cb * ca,                0.0f,
             0.0f,                   0.0f,    0.0f,                   1.0f };
}

XYSpheresAnimation::Matrix XYSpheresAnimation::translation (float x, float y, float z)
{
    return { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, x, y, z, 1.0f };
}

XYSpheresAnimation::Matrix XYSpheresAnimation::scaling (float s)
{
    return { s, 0.0f, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
}

XYSpheresAnimation::Matrix XYSpheresAnimation::frustum (float l, float r, float b, float t, float n, float f)
{
    return { 2.0f * n / (r - l), 0.0f, 0.0f, 0.0f,
             0.0f, 2.0f * n / (t - b), 0.0f, 0.0f,
             (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1.0f,
             0.0f, 0.0f, -2.0f * f * n / (f - n), 0.0f };
}

float XYSpheresAnimation::stepsBetween (double lastMs, double nowMs)
{
    if (lastMs < 0.0)
        return 1.0f;
    return juce::jlimit (0.0f, maxStepsPerFrame, (float) ((nowMs - lastMs) / stepMs));
}

bool XYSpheresAnimation::advanceFrame (int width, int height, float renderingScale, Frame& frame, float steps)
{
    if (! enabled.load() || width <= 0 || height <= 0)
        return false;

    // A relaxation by a share of the gap each step, over any number of steps.
    const auto relaxed = [steps] (float sharePerStep) { return 1.0f - std::pow (1.0f - sharePerStep, steps); };
    const auto levelShare = relaxed (0.075f), sizeShare = relaxed (0.1f);

    const auto aspect = (float) width / (float) height;
    frame.projection = frustum (-viewHalfHeight * aspect, viewHalfHeight * aspect, -viewHalfHeight, viewHalfHeight, 1.0f, 100.0f);
    frame.pointSize = 14.0f * renderingScale;

    const auto x = posX.load();
    const auto y = posY.load();

    if (playing.load())
    {
        groupAngleY += steps * (0.004f + 0.06f * (x - 0.5f));
        groupAngleX += steps * 0.06f * (y - 0.5f);
    }

    const auto group = multiplyMatrices (translation (0.0f, 0.0f, -sceneDepth), rotationMatrix (groupAngleX, groupAngleY, 0.0f));

    for (size_t c = 0; c < (size_t) numChannels; ++c)
    {
        const auto pulse = channelPulse[c].exchange (-1.0f);
        if (pulse > 0.0f)
            channelLevel[c] = pulse;

        channelLevel[c] += (1.0f - channelLevel[c]) * levelShare;
        channelSize[c] += (channelLevel[c] - channelSize[c]) * sizeShare;

        const auto& a = anchors[c];
        frame.channelModels[c] = multiplyMatrices (multiplyMatrices (group, translation (1.6f * a[0], 1.6f * a[1], 1.6f * a[2])),
                                                   scaling (0.29f * channelSize[c]));
        frame.channelColours[c] = channelColours[c].load();
    }

    cursorAngleY += steps * 0.0035f;
    cursorAngleX += steps * 0.00455f;
    cursorAngleZ += steps * 0.00245f;

    const auto reach = viewHalfHeight * sceneDepth;
    frame.cursorModel = multiplyMatrices (multiplyMatrices (translation ((2.0f * x - 1.0f) * aspect * reach, (2.0f * y - 1.0f) * reach, -sceneDepth),
                                                            rotationMatrix (cursorAngleX, cursorAngleY, cursorAngleZ)),
                                          scaling (0.32f));
    frame.cursorColour = accentColour.load();
    return true;
}

void XYSpheresAnimation::newOpenGLContextCreated()
{
    program.reset();
    program = std::make_unique<juce::OpenGLShaderProgram> (*juce::OpenGLContext::getCurrentContext());

    if (! program->addVertexShader (vertexShaderSource) || ! program->addFragmentShader (fragmentShaderSource) || ! program->link())
    {
        program.reset();
        ready.store (false);
        buildFailed.store (true);
        return;
    }

    positionAttribute = glGetAttribLocation (program->getProgramID(), "position");

    std::array<float, pointsPerSphere * 3> points;
    makeSpherePoints (points.data(), pointsPerSphere);

    const auto buildSphere = [this, &points] (juce::uint32& vertexArray, juce::uint32& vertexBuffer) {
        glGenVertexArrays (1, &vertexArray);
        glBindVertexArray (vertexArray);
        glGenBuffers (1, &vertexBuffer);
        glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) sizeof (points), points.data(), GL_STATIC_DRAW);

        if (positionAttribute >= 0)
        {
            glVertexAttribPointer ((GLuint) positionAttribute, 3, GL_FLOAT, GL_FALSE, 3 * sizeof (float), nullptr);
            glEnableVertexAttribArray ((GLuint) positionAttribute);
        }

        glBindVertexArray (0);
    };

    buildSphere (vertexArray0, vertexBuffer0);
    buildSphere (vertexArray1, vertexBuffer1);

    glowTexture = std::make_unique<juce::OpenGLTexture>();
    glowTexture->loadImage (makeGlowImage());

    buildOutline();

    buildFailed.store (false);
    ready.store (true);
}

void XYSpheresAnimation::buildOutline()
{
    outlineProgram = std::make_unique<juce::OpenGLShaderProgram> (*juce::OpenGLContext::getCurrentContext());
    // Without it the scene still draws, only its outline is missing.
    if (! outlineProgram->addVertexShader (outlineVertexShaderSource) || ! outlineProgram->addFragmentShader (outlineFragmentShaderSource)
        || ! outlineProgram->link())
    {
        outlineProgram.reset();
        return;
    }

    const auto attribute = glGetAttribLocation (outlineProgram->getProgramID(), "position");
    glGenVertexArrays (1, &outlineArray);
    glBindVertexArray (outlineArray);
    glGenBuffers (1, &outlineBuffer);
    glBindBuffer (GL_ARRAY_BUFFER, outlineBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (outlineVertices * 2 * sizeof (float)), nullptr, GL_STATIC_DRAW);
    if (attribute >= 0)
    {
        glVertexAttribPointer ((GLuint) attribute, 2, GL_FLOAT, GL_FALSE, 2 * sizeof (float), nullptr);
        glEnableVertexAttribArray ((GLuint) attribute);
    }
    glBindVertexArray (0);
    outlineWidth = outlineHeight = 0;
}

void XYSpheresAnimation::drawOutline (int width, int height, float scale)
{
    if (outlineProgram == nullptr || outlineArray == 0)
        return;

    // The pad's 2D outline: a one-pixel line centred half a pixel in from each edge.
    const auto halfW = 0.5f * (float) width - 0.5f * scale, halfH = 0.5f * (float) height - 0.5f * scale;
    const auto radius = juce::jlimit (0.0f, juce::jmax (0.0f, juce::jmin (halfW, halfH)), outlineCorner.load() * scale);
    const auto depth = radius + scale + 2.0f;

    glBindVertexArray (outlineArray);
    // The band is uploaded again only when the pad's size or corner changes.
    if (width != outlineWidth || height != outlineHeight || depth != outlineDepth)
    {
        std::array<float, outlineVertices * 2> band {};
        makeOutlineBand (band.data(), width, height, depth);
        glBindBuffer (GL_ARRAY_BUFFER, outlineBuffer);
        glBufferSubData (GL_ARRAY_BUFFER, 0, (GLsizeiptr) sizeof (band), band.data());
        outlineWidth = width;
        outlineHeight = height;
        outlineDepth = depth;
    }

    outlineProgram->use();
    outlineProgram->setUniform ("centre", 0.5f * (float) width, 0.5f * (float) height);
    outlineProgram->setUniform ("halfSize", halfW, halfH);
    outlineProgram->setUniform ("radius", radius);
    outlineProgram->setUniform ("halfWidth", 0.5f * scale);
    setColourUniform (*outlineProgram, borderColour.load());
    glDrawArrays (GL_TRIANGLES, 0, outlineVertices);
    glBindVertexArray (0);
}

void XYSpheresAnimation::releaseOutline()
{
    outlineProgram.reset();
    if (outlineBuffer != 0)
        glDeleteBuffers (1, &outlineBuffer);
    if (outlineArray != 0)
        glDeleteVertexArrays (1, &outlineArray);
    outlineBuffer = outlineArray = 0;
    outlineWidth = outlineHeight = 0;
}

void XYSpheresAnimation::clearToBackground (int width, int height)
{
    const juce::Colour background (backgroundColour.load());
    glViewport (0, 0, width, height);
    glClearColor (background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(), background.getFloatAlpha());
    glClear (GL_COLOR_BUFFER_BIT);
}

void XYSpheresAnimation::renderOpenGL()
{
    if (pad == nullptr || context == nullptr)
        return;

    const auto scale = (float) context->getRenderingScale();
    const auto width = juce::roundToInt ((float) pad->getWidth() * scale);
    const auto height = juce::roundToInt ((float) pad->getHeight() * scale);

    if (width <= 0 || height <= 0)
        return;

    clearToBackground (width, height);

    Frame frame;

    if (program == nullptr)
        return;

    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto steps = stepsBetween (lastFrameMs, now);
    if (! advanceFrame (width, height, scale, frame, steps))
        return;
    lastFrameMs = now;

    glEnable (GL_PROGRAM_POINT_SIZE);
    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable (GL_DEPTH_TEST);
    program->use();

    program->setUniformMat4 ("projection", frame.projection.data(), 1, GL_FALSE);
    program->setUniform ("pointSize", frame.pointSize);
    glActiveTexture (GL_TEXTURE0);
    if (glowTexture != nullptr)
        glowTexture->bind();
    program->setUniform ("glowTex", (GLint) 0);

    glBindVertexArray (vertexArray0);
    for (size_t c = 0; c < (size_t) numChannels; ++c)
    {
        program->setUniformMat4 ("model", frame.channelModels[c].data(), 1, GL_FALSE);
        setColourUniform (*program, frame.channelColours[c]);
        glDrawArrays (GL_POINTS, 0, pointsPerSphere);
    }
    glBindVertexArray (0);

    program->setUniformMat4 ("model", frame.cursorModel.data(), 1, GL_FALSE);
    setColourUniform (*program, frame.cursorColour);
    glBindVertexArray (vertexArray1);
    glDrawArrays (GL_POINTS, 0, pointsPerSphere);
    glBindVertexArray (0);

    drawOutline (width, height, scale);
}

void XYSpheresAnimation::openGLContextClosing()
{
    ready.store (false);
    lastFrameMs = -1.0;
    program.reset();
    glowTexture.reset();

    const auto releaseSphere = [] (juce::uint32& vertexArray, juce::uint32& vertexBuffer) {
        if (vertexBuffer != 0)
            glDeleteBuffers (1, &vertexBuffer);
        if (vertexArray != 0)
            glDeleteVertexArrays (1, &vertexArray);
        vertexBuffer = 0;
        vertexArray = 0;
    };

    releaseSphere (vertexArray0, vertexBuffer0);
    releaseSphere (vertexArray1, vertexBuffer1);
    releaseOutline();
}
