#include "support/ScreenCapture.h"
#include "support/ScopedChildProcess.h"

#include <chrono>
#include <thread>

juce::Image captureScreen (juce::Rectangle<int> area, const juce::String& keepAs)
{
    const auto folder = juce::File (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = keepAs.isNotEmpty() ? folder.getChildFile (keepAs) : juce::File::createTempFile (".png");
    file.deleteFile();
    if (! ScopedChildProcess::run ({ "import", "-window", "root", "-crop",
                                     juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                                         + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                                     "+repage", file.getFullPathName() }))
    {
        file.deleteFile();
        return {};
    }
    auto image = juce::ImageFileFormat::loadFrom (file);
    if (keepAs.isEmpty())
        file.deleteFile();
    return image;
}

juce::Image captureWhen (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& shows,
                         const juce::String& keepAs, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        auto image = captureScreen (area);
        const bool done = image.isValid() && shows (image);
        if (done || std::chrono::steady_clock::now() >= deadline)
        {
            if (keepAs.isNotEmpty())
                keepImage (image, keepAs);
            return image;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
    }
}

void keepImage (const juce::Image& image, const juce::String& name)
{
    if (! image.isValid())
        return;
    const auto folder = juce::File (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return n;
}

int countChanged (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;
    return n;
}

double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    if (area.getWidth() < 2 || area.getHeight() < 2)
        return 0.0;
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * (area.getWidth() / 2) * (area.getHeight() / 2));
}
