// The VST3 generator in the headless host, beside a running coordinator: its editor opens in a real
// window and shows the instance letter the coordinator gave it, at the top right of the header.
#include "support/HeadlessHostProcess.h"

#include "foundation/ColorScheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// The badge's place at 1210 x 448 in a plug-in build: column 11 of the header row.
const juce::Rectangle<int> badgeArea { 1150, 10, 43, 37 };

juce::Image grab (juce::Rectangle<int> area, const juce::String& keepAs = {})
{
    const auto folder = juce::File (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = keepAs.isNotEmpty() ? folder.getChildFile (keepAs) : juce::File::createTempFile (".png");
    juce::ChildProcess shot;
    if (! shot.start (juce::StringArray { "import", "-window", "root", "-crop",
                                          juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                                              + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                                          "+repage", file.getFullPathName() }))
        return {};
    shot.waitForProcessToFinish (10000);
    auto image = juce::ImageFileFormat::loadFrom (file);
    if (keepAs.isEmpty())
        file.deleteFile();
    return image;
}

// Pixels of the Dark theme's TextPrimary (white): the letter; the gear there would be TextHeader grey.
int letterPixels (const juce::Image& image)
{
    const auto text = juce::Colour (ColorScheme::darkValues[ColorScheme::TextPrimary]);
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - text.getRed()) < 12 && std::abs (p.getGreen() - text.getGreen()) < 12
                && std::abs (p.getBlue() - text.getBlue()) < 12)
                ++n;
        }
    return n;
}

bool waitForLine (const HeadlessHostProcess& host, const juce::String& prefix, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (auto& line : host.lines())
            if (line.startsWith (prefix))
                return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return false;
}
} // namespace

TEST (KovoVst3Editor, ShowsItsInstanceLetterBesideARunningCoordinator)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    HeadlessHostProcess coordinator;
    ASSERT_TRUE (coordinator.start (TESSARIN_LUMO_VST3, "runms 7000\n", { "--realtime" }));
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    // The generator plays for a while (it registers on the link), then opens its editor.
    HeadlessHostProcess generator;
    ASSERT_TRUE (generator.start (TESSARIN_KOVO_VST3,
                                  "tempo 120\nplay\nrunms 2500\neditor open\nrunms 3000\neditor close\nrunms 200\n",
                                  { "--realtime" }));
    ASSERT_TRUE (waitForLine (generator, "editor open 1210 448", 15000)) << generator.lines().joinIntoString ("\n");

    const auto opened = std::chrono::steady_clock::now();
    int best = 0;
    double shownAfterMs = -1.0;
    while (std::chrono::steady_clock::now() - opened < std::chrono::milliseconds (1000))
    {
        best = juce::jmax (best, letterPixels (grab (badgeArea)));
        if (best > 25)
        {
            shownAfterMs = (double) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - opened).count();
            break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    grab ({ 0, 0, 1210, 448 }, "kovo-vst3-editor-badge.png");
    EXPECT_GE (shownAfterMs, 0.0) << "no letter in the badge's place within a second (" << best << " pixels)";

    EXPECT_TRUE (generator.endsCleanly (20000));
    coordinator.waitForExit (20000);
}
