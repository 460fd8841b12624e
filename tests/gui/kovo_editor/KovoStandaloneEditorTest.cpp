// The standalone generator's editor in a real window: it opens at the size it saved, keeps its shape
// when its corner is dragged, grows for a second panel chosen in the settings, shows the built-in
// tutorial, and opens and closes the settings, the browser and the About page. Screenshots of both
// built-in themes at both design sizes are kept as artefacts.
#include "support/ScreenCapture.h"
#include "support/StandaloneWindowProcess.h"
#include "support/TempHome.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/SettingsDropdown.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using R = juce::Rectangle<int>;
using P = juce::Point<int>;

namespace
{
juce::MemoryBlock stateWith (const std::function<void (TessarinKovoProcessor&)>& change)
{
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    change (*p);
    juce::MemoryBlock state;
    p->getStateInformation (state);
    return state;
}

int savedInt (const juce::MemoryBlock& state, const char* key)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml != nullptr ? xml->getIntAttribute (key, -1) : -1;
}

double difference (const juce::Image& a, const juce::Image& b, R area)
{
    return meanDifference (a, b, area);
}

// The editor painted in a theme's background over a part with nothing else on it.
bool paintedIn (const juce::Image& shot, juce::Colour background, R area)
{
    return countNear (shot, area, background, 6) * 4 > area.getWidth() * area.getHeight() * 3;
}

// Where things are inside the standalone editor at 1210 x 448, taken from the same editor built
// here (the layout depends only on the size and the build).
struct Targets
{
    P gear, presetName, dualPanelBox, velocityRow, aboutRow, tutorialRow;
    R tutorialCard;
};

Targets findTargets()
{
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    TessarinKovoEditor e (*p);
    Targets t;
    const auto centreIn = [&e] (juce::Component& c) { return e.getLocalArea (&c, c.getLocalBounds()).getCentre(); };
    t.gear = R (1076, 7, 43, 43).getCentre();
    t.presetName = centreIn (*e.presetPanel);
    e.toggleSettings (true);
    auto& s = *e.settingsOverlay;
    t.dualPanelBox = centreIn (*s.dualPanelDropdown);
    t.aboutRow = e.getLocalArea (s.aboutLabel.get(), s.aboutLabel->getLocalBounds()).withWidth (60).getCentre();
    t.tutorialRow = e.getLocalArea (s.tutorialLabel.get(), s.tutorialLabel->getLocalBounds()).withWidth (60).getCentre();
    s.dualPanelDropdown->showPopup();
    if (auto* list = s.dualPanelDropdown->getOpenList())
    {
        const auto box = e.getLocalArea (list, list->getLocalBounds());
        t.velocityRow = { box.getCentreX(), box.getY() + 2 + list->getRowHeight() * 3 + list->getRowHeight() / 2 };
        list->dismiss();
    }
    s.dismiss();
    e.startTutorial();
    t.tutorialCard = e.tutorial->isVisible() ? e.tutorial->getBounds() : R();
    return t;
}
} // namespace

TEST (KovoStandaloneEditor, OpensAtItsSavedSizeAndKeepsItsShapeWhenDragged)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";
    TempHome home;
    ASSERT_TRUE (StandaloneWindowProcess::writeSavedState (home.folder, stateWith ([] (TessarinKovoProcessor& p) {
        p.editorWidth.store (1400);
        p.editorHeight.store (518);
    })));

    StandaloneWindowProcess app;
    ASSERT_TRUE (app.start (home.folder)) << app.lastError();
    ASSERT_TRUE (app.waitForEditorSize (1400, 518)) << app.editorBounds().toString();

    // The editor's own corner: dragging it right and a little down keeps 1210 : 448.
    app.drag ({ 1391, 509 }, { 1691, 529 });
    EXPECT_TRUE (app.waitForEditorBounds ([] (R e) { return e.getWidth() > 1500; })) << app.editorBounds().toString();
    const auto dragged = app.editorBounds();
    EXPECT_GT (dragged.getWidth(), 1500);
    EXPECT_NEAR ((double) dragged.getWidth() / dragged.getHeight(), 1210.0 / 448.0, 0.01) << dragged.toString();
    // Painted at the new size: the Dark background right of the header's buttons, in the same place
    // relative to the editor's width.
    const auto background = juce::Colour (ColorScheme::darkValues[ColorScheme::Background]);
    const R beside (dragged.getWidth() - 14 * dragged.getWidth() / 1210, 60 * dragged.getHeight() / 448, 10, 30);
    const auto shot = app.screenshotWhen ([&] (const juce::Image& i) { return paintedIn (i, background, beside); }, "kovo-standalone-dragged.png");
    EXPECT_TRUE (paintedIn (shot, background, beside)) << beside.toString();

    ASSERT_TRUE (app.close());
    const auto saved = StandaloneWindowProcess::readSavedState (home.folder);
    EXPECT_EQ (savedInt (saved, "editor_width"), dragged.getWidth());
    EXPECT_EQ (savedInt (saved, "editor_height"), dragged.getHeight());

    StandaloneWindowProcess again;
    ASSERT_TRUE (again.start (home.folder)) << again.lastError();
    EXPECT_TRUE (again.waitForEditorSize (dragged.getWidth(), dragged.getHeight())) << again.editorBounds().toString();
    again.close();
}

TEST (KovoStandaloneEditor, SettingsBrowserAboutSecondPanelAndTutorial)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr);
    const auto t = findTargets();
    ASSERT_FALSE (t.tutorialCard.isEmpty()) << "no tutorial step named " << TessarinKovoEditor::tutorialStartName;

    TempHome home;
    StandaloneWindowProcess app;
    ASSERT_TRUE (app.start (home.folder)) << app.lastError();
    ASSERT_TRUE (app.waitForEditorSize (1210, 448)) << app.editorBounds().toString();
    const R tabsBody { 340, 110, 760, 300 }; // right of the animated XY pad
    const auto start = app.screenshot();

    // Space runs the internal clock: the transport button lights its stop square, and stops it again.
    const R transport { 1150, 7, 43, 43 };
    const auto accent = juce::Colour (ColorScheme::darkValues[ColorScheme::Accent]);
    const auto lit = [&] (const juce::Image& i) { return countNear (i, transport, accent); };
    EXPECT_EQ (lit (start), 0);
    app.key ("space");
    EXPECT_GT (lit (app.screenshotWhen ([&] (const juce::Image& i) { return lit (i) > 50; })), 50);
    app.key ("space");
    EXPECT_EQ (lit (app.screenshotWhen ([&] (const juce::Image& i) { return lit (i) == 0; })), 0);

    // Each step waits for the picture it must give: a page over the tabs, or the tabs back.
    const auto differsFrom = [&] (const juce::Image& from, R area, double atLeast)
    { return [&from, area, atLeast] (const juce::Image& i) { return difference (from, i, area) > atLeast; }; };
    const auto sameAs = [&] (const juce::Image& as)
    { return [&as, tabsBody] (const juce::Image& i) { return difference (as, i, tabsBody) < 1.0; }; };

    // Browser: the preset name opens it over the tabs and closes it again.
    app.click (t.presetName);
    const auto browsing = app.screenshotWhen (differsFrom (start, tabsBody, 5.0), "kovo-standalone-browser.png");
    EXPECT_GT (difference (start, browsing, tabsBody), 5.0);
    app.click (t.presetName);
    EXPECT_LT (difference (start, app.screenshotWhen (sameAs (start)), tabsBody), 1.0);

    // Settings from the gear, then About from its first row; Escape leaves About.
    app.click (t.gear);
    const auto settings = app.screenshotWhen (differsFrom (start, tabsBody, 5.0), "kovo-standalone-settings.png");
    EXPECT_GT (difference (start, settings, tabsBody), 5.0);
    app.click (t.aboutRow);
    const auto about = app.screenshotWhen (differsFrom (settings, R (0, 0, 1210, 448), 3.0), "kovo-standalone-about.png");
    EXPECT_GT (difference (settings, about, R (0, 0, 1210, 448)), 3.0);
    app.key ("Escape");
    EXPECT_LT (difference (settings, app.screenshotWhen (sameAs (settings)), tabsBody), 1.0);
    app.click (t.gear);
    EXPECT_LT (difference (start, app.screenshotWhen (sameAs (start)), tabsBody), 1.0);

    // DUAL PANEL in the settings: VELOCITY below, and the window grows to 1210 x 840 (downwards:
    // from the top of the screen it stays on it).
    ASSERT_TRUE (app.moveTo ({ 0, 0 })) << app.windowBounds().toString();
    app.click (t.gear);
    app.screenshotWhen (differsFrom (start, tabsBody, 5.0));
    app.click (t.dualPanelBox);
    const auto settingsAgain = app.screenshot();
    app.click (t.velocityRow);
    EXPECT_TRUE (app.waitForEditorSize (1210, 840)) << app.editorBounds().toString();
    app.click (t.gear);
    // The second panel below the first, and the settings gone from over the tabs.
    const R secondPanel { 340, 448 + 40, 760, 300 };
    const auto dual = app.screenshotWhen ([&] (const juce::Image& i)
                                          { return i.getHeight() == 840 && difference (settingsAgain, i, tabsBody) > 5.0
                                                   && countNear (i, secondPanel, juce::Colour (ColorScheme::darkValues[ColorScheme::Background]), 6) > 1000; },
                                          "kovo-standalone-dual.png");
    EXPECT_EQ (dual.getHeight(), 840);
    EXPECT_GT (difference (settingsAgain, dual, tabsBody), 5.0) << "the settings closed";

    // The built-in tutorial starts at its first step, over the first panel.
    app.click (t.gear);
    app.screenshotWhen (differsFrom (dual, tabsBody, 5.0));
    app.click (t.tutorialRow);
    const auto cardEdge = [&] (const juce::Image& i) { return countNear (i, t.tutorialCard.withHeight (6), accent); };
    const auto card = app.screenshotWhen ([&] (const juce::Image& i) { return cardEdge (i) > t.tutorialCard.getWidth(); },
                                          "kovo-standalone-tutorial.png");
    EXPECT_GT (cardEdge (card), t.tutorialCard.getWidth()) << t.tutorialCard.toString();
    app.close();
}

TEST (KovoStandaloneEditor, ScreenshotsOfBothThemesAtBothSizes)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr);
    struct Case
    {
        const char* theme;
        int panel, height;
    };
    for (auto c : { Case { "Dark", 0, 448 }, Case { "Light", 0, 448 }, Case { "Dark", 3, 840 }, Case { "Light", 3, 840 } })
    {
        TempHome home;
        ASSERT_TRUE (StandaloneWindowProcess::writeSavedState (home.folder, stateWith ([c] (TessarinKovoProcessor& p) {
            p.setThemeName (c.theme);
            p.secondPanelTabState.store ((float) c.panel);
        })));
        StandaloneWindowProcess app;
        ASSERT_TRUE (app.start (home.folder)) << app.lastError();
        ASSERT_TRUE (app.waitForEditorSize (1210, c.height)) << c.theme << " " << app.editorBounds().toString();
        const auto name = juce::String ("kovo-standalone-1210x") + juce::String (c.height) + "-" + juce::String (c.theme).toLowerCase() + ".png";
        const bool light = juce::String (c.theme) == "Light";
        const auto scheme = light ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
        // The editor is painted in the theme's background (right of the buttons, above the tabs).
        const auto shows = [&] (const juce::Image& i)
        {
            return countNear (i, R (1196, 60, 12, 40), scheme.colour (ColorScheme::Background), 6) > 300;
        };
        const auto image = app.screenshotWhen (shows, name);
        EXPECT_GT (countNear (image, R (1196, 60, 12, 40), scheme.colour (ColorScheme::Background), 6), 300) << name;
        app.close();
    }
}
