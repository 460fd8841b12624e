// Prints how long the browser takes from `open` to its first painted frame on a library of 3,000
// preset files (the 272 factory presets and 2,728 user presets, a thousand of them in the folder of
// the current preset) with 100 favourites, and how that time divides between the library rescan,
// the rest of `open` and the paint.
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/format/PresetFile.h"
#include "support/BenchLength.h"
#include "support/BrowserLibraryFixture.h"

#include "support/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kLibraryFiles = 3000;
constexpr int kFavourites = 100;
const int kRuns = benchCount (10, 3);

using Clock = std::chrono::steady_clock;

double msBetween (Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli> (b - a).count(); }

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main()
{
    const auto home = makePrivateHome ("tessarin-bench-home");
    if (home == juce::File())
        return 2;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        BrowserLibraryFixture library (juce::AudioProcessor::wrapperType_VST3, false);
        auto& presets = *library.processor->presetManager;

        // A thousand in one folder, the rest in folders of fifty.
        const auto text = PresetFile::toText (*presets.createPresetXml());
        const auto user = BrowserLibraryFixture::userPresets();
        const auto userFiles = kLibraryFiles - (int) presets.entries.size();
        for (int i = 0; i < userFiles; ++i)
        {
            const auto folder = i < 1000 ? juce::String ("Big") : "Folder " + juce::String ((i - 1000) / 50);
            user.getChildFile (folder).createDirectory();
            user.getChildFile (folder).getChildFile ("Preset " + juce::String (i) + ".xml").replaceWithText (text);
        }
        presets.rescanPresets();
        std::printf ("files in the library: %zu\n", presets.entries.size());

        auto& store = library.presets->getFavorites();
        for (int i = 0; i < kFavourites; ++i)
        {
            const auto file = 1000 + i * 17;
            store.favorites.insert ("Folder " + juce::String ((file - 1000) / 50) + "/Preset " + juce::String (file));
        }
        store.save();
        library.presets->loadEntry ("Preset 500", "Big");

        KovoLookAndFeel lookAndFeel;
        applySchemeToLookAndFeel (lookAndFeel, ColorScheme::builtInDark());
        juce::Component root;
        root.setLookAndFeel (&lookAndFeel);
        root.setSize (1210, 840);
        UnifiedBrowserOverlay overlay;
        root.addChildComponent (overlay);
        overlay.setBounds (root.getLocalBounds());
        juce::Image frame (juce::Image::ARGB, 1210, 840, true, juce::SoftwareImageType());

        std::vector<double> rescan, rest, paint, total;
        for (int run = 0; run < kRuns; ++run)
        {
            overlay.close();
            const auto t0 = Clock::now();
            library.presets->refresh();
            const auto t1 = Clock::now();
            overlay.open (*library.presets);
            const auto t2 = Clock::now();
            {
                juce::Graphics g (frame);
                overlay.paintEntireComponent (g, true);
            }
            const auto t3 = Clock::now();
            // open rescans again itself; the first step measures one rescan on its own.
            rescan.push_back (msBetween (t0, t1));
            rest.push_back (msBetween (t1, t2) - msBetween (t0, t1));
            paint.push_back (msBetween (t2, t3));
            total.push_back (msBetween (t1, t3));
        }
        std::printf ("rows in the first column: %zu, in the second: %zu (current preset's folder); favourites kept: %zu\n",
                     overlay.columns[0].rows.size(), overlay.columns[1].rows.size(), store.favorites.size());
        std::printf ("median of %d openings:\n", kRuns);
        std::printf ("  open to first paint    %8.2f ms\n", median (total));
        std::printf ("    library rescan       %8.2f ms\n", median (rescan));
        std::printf ("    rest of open         %8.2f ms (columns, %d favourites checked)\n", median (rest), kFavourites);
        std::printf ("    first paint          %8.2f ms\n", median (paint));
        root.removeChildComponent (&overlay);
        root.setLookAndFeel (nullptr);
    }

    home.deleteRecursively();
    return 0;
}
