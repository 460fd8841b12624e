#include "generator/tabs/xy/OpenGLDisplayProbe.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
 #include <juce_gui_basics/juce_gui_basics.h>
 #include <juce_opengl/juce_opengl.h>
 #include <GL/glx.h>
#endif

namespace
{
std::function<bool()>& answerSource()
{
    static std::function<bool()> source;
    return source;
}

bool queryDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return false;

    // The framework's own request with the pad's default pixel format, without its optional
    // multisampling attributes (its fallback when those fail).
    const juce::OpenGLPixelFormat format;
    const int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER, True,
                               GLX_RED_SIZE, format.redBits,
                               GLX_GREEN_SIZE, format.greenBits,
                               GLX_BLUE_SIZE, format.blueBits,
                               GLX_ALPHA_SIZE, format.alphaBits,
                               GLX_DEPTH_SIZE, format.depthBufferBits,
                               GLX_STENCIL_SIZE, format.stencilBufferBits,
                               GLX_ACCUM_RED_SIZE, format.accumulationBufferRedBits,
                               GLX_ACCUM_GREEN_SIZE, format.accumulationBufferGreenBits,
                               GLX_ACCUM_BLUE_SIZE, format.accumulationBufferBlueBits,
                               GLX_ACCUM_ALPHA_SIZE, format.accumulationBufferAlphaBits,
                               None };

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* symbols = juce::X11Symbols::getInstance();
    int count = 0;
    auto* configs = glXChooseFBConfig (display, symbols->xDefaultScreen (display), attributes, &count);
    if (configs != nullptr)
        symbols->xFree (configs);
    return configs != nullptr && count > 0;
#else
    return true;
#endif
}
} // namespace

bool OpenGLDisplayProbe::hasFrameBufferConfigs()
{
    if (auto& source = answerSource())
        return source();

    static const bool answer = queryDisplay();
    return answer;
}

void OpenGLDisplayProbe::setAnswerSource (std::function<bool()> source)
{
    answerSource() = std::move (source);
}
