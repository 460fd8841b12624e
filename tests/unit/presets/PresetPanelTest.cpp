#include "PresetTestSupport.h"

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/presets/PresetPanel.h"
#include "unit/editors/EditorMouse.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <thread>

// The preset strip without a window: its areas, what it shows, which edits mark the preset
// modified (from the message thread and from others), stepping with the arrows, and its drawing.
namespace
{
using namespace preset_test;
using processor_test::makeProcessor;
using processor_test::setParameter;

struct PanelFixture
{
    std::unique_ptr<TessarinKovoProcessor> processor = makeProcessor (vst3);
    PresetManager& presets = *processor->presetManager;
    std::unique_ptr<PresetPanel> panel = std::make_unique<PresetPanel> (presets, processor->getParameterTree());
    KovoLookAndFeel lookAndFeel;

    PanelFixture()
    {
        applySchemeToLookAndFeel (lookAndFeel, ColorScheme::builtInDark());
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (300, 28);
    }
    ~PanelFixture()
    {
        if (panel != nullptr)
            panel->setLookAndFeel (nullptr);
    }

    void click (float x) { panel->mouseDown (editors_test::mouseAt (*panel, x, 14.0f)); }
};

void pump (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

TEST (PresetPanel, Areas)
{
    PanelFixture f;
    const std::tuple<int, juce::Rectangle<int>, juce::Rectangle<int>, juce::Rectangle<int>> cases[] = {
        { 300, { 0, 0, 30, 28 }, { 270, 0, 30, 28 }, { 30, 0, 240, 28 } },
        { 50, { 0, 0, 30, 28 }, { 30, 0, 20, 28 }, { 30, 0, 0, 28 } },
        { 20, { 0, 0, 20, 28 }, { 20, 0, 0, 28 }, { 20, 0, 0, 28 } },
    };
    for (const auto& [width, left, right, name] : cases)
    {
        SCOPED_TRACE (width);
        f.panel->setSize (width, 28);
        EXPECT_EQ (f.panel->getLeftArrowArea(), left);
        EXPECT_EQ (f.panel->getRightArrowArea(), right);
        EXPECT_EQ (f.panel->getNameArea(), name);
    }
    EXPECT_FALSE (f.panel->isOpaque());
}

TEST (PresetPanel, ListensToWhatPresetsStore)
{
    PanelFixture f;
    const auto& ids = f.panel->getListenedParameterIds();
    EXPECT_EQ (ids.size(), 194);
    EXPECT_EQ (ids[0], "topographic_x");
    for (auto* id : { "bd_note", "kit1_bd_length", "kit1_bd_note_off", "active_kit" })
        EXPECT_FALSE (ids.contains (id)) << id;
}

TEST (PresetPanel, ShowsTheNameAndMarksEdits)
{
    PanelFixture f;
    EXPECT_EQ (f.panel->getDisplayText(), "Untitled");
    setParameter (*f.processor, "bd_swing", 20);
    EXPECT_EQ (f.panel->getDisplayText(), "Untitled") << "no name, no mark";

    ASSERT_TRUE (f.presets.loadPresetByName ("A Boom", "[Factory] Complex"));
    f.panel->refreshDisplay();
    EXPECT_EQ (f.panel->getDisplayText(), "A Boom");

    for (auto* id : { "bd_note", "kit1_sn_length", "kit1_hh_note_off", "active_kit" })
    {
        auto& p = param (*f.processor, id);
        p.setValueNotifyingHost (p.getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_EQ (f.panel->getDisplayText(), "A Boom") << id;
    }
    EXPECT_FALSE (f.presets.modified.load());

    setParameter (*f.processor, "hh_euclidean_pulses", 9);
    EXPECT_EQ (f.panel->getDisplayText(), "A Boom *");
    EXPECT_TRUE (f.presets.modified.load());

    // A state restore in progress counts nothing as an edit.
    f.presets.modified = false;
    f.presets.suppressModified = true;
    setParameter (*f.processor, "hh_euclidean_pulses", 3);
    EXPECT_EQ (f.panel->getDisplayText(), "A Boom");
}

TEST (PresetPanel, ArrowsStepAndTheirLoadsAreNoEdits)
{
    PanelFixture f;
    ASSERT_TRUE (f.presets.loadPresetByName ("A Boom", "[Factory] Complex"));
    setParameter (*f.processor, "hh_euclidean_pulses", 9);
    ASSERT_TRUE (f.presets.modified.load());

    f.click (10.0f);
    EXPECT_EQ (f.presets.getCurrentName(), "Wireframe") << "previous wraps to the category's last";
    EXPECT_EQ (f.panel->getDisplayText(), "Wireframe");
    EXPECT_FALSE (f.presets.modified.load()) << "the load's own parameter changes are not edits";

    f.click (295.0f);
    f.click (295.0f);
    EXPECT_EQ (f.panel->getDisplayText(), "Afterglow");

    int clicks = 0;
    f.panel->onNameClicked = [&] { ++clicks; };
    f.click (150.0f);
    f.click (30.0f); // the name area starts where the left arrow ends
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (f.presets.getCurrentName(), "Afterglow");
}

TEST (PresetPanel, FailedStepKeepsTheText)
{
    ScratchFolder scratch;
    PanelFixture f;
    f.presets.setCurrentPresetFile (scratch.write ("Lonely/Gone.xml", "x"));
    f.presets.entries.clear();
    f.panel->refreshDisplay();
    f.click (10.0f);
    f.click (295.0f);
    EXPECT_EQ (f.panel->getDisplayText(), "Gone");
}

TEST (PresetPanel, EditsFromOtherThreadsArePosted)
{
    PanelFixture f;
    ASSERT_TRUE (f.presets.loadPresetByName ("A Boom", "[Factory] Complex"));
    f.panel->refreshDisplay();
    auto onOtherThread = [&] (float value) {
        std::thread t ([&] { setParameter (*f.processor, "bd_chaos", value); });
        t.join();
    };

    onOtherThread (10);
    EXPECT_FALSE (f.presets.modified.load()) << "set by the posted call, not on the audio thread";
    pump();
    EXPECT_TRUE (f.presets.modified.load());
    EXPECT_EQ (f.panel->getDisplayText(), "A Boom *");

    // Already marked: nothing is posted, so clearing the mark before the loop runs sticks.
    onOtherThread (11);
    f.presets.modified = false;
    pump();
    EXPECT_FALSE (f.presets.modified.load());

    // A call posted before the strip went away does nothing.
    onOtherThread (12);
    f.panel->setLookAndFeel (nullptr);
    f.panel.reset();
    pump();
    EXPECT_FALSE (f.presets.modified.load());
}

TEST (PresetPanel, Drawing)
{
    PanelFixture f;
    ASSERT_TRUE (f.presets.loadPresetByName ("A Boom", "[Factory] Complex"));
    f.panel->refreshDisplay();
    const auto scheme = ColorScheme::builtInDark();
    const auto background = juce::Colour (scheme[ColorScheme::Background]);
    const auto border = juce::Colour (scheme[ColorScheme::Border]);
    const auto text = juce::Colour (scheme[ColorScheme::TextPrimary]);

    auto countNear = [] (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour) {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen())
                        + std::abs (c.getBlue() - colour.getBlue()) < 40 && c.getAlpha() > 200)
                    ++n;
            }
        return n;
    };

    auto image = editors_test::render (*f.panel);
    EXPECT_EQ (image.getPixelAt (150, 3), background);
    EXPECT_GT (countNear (image, { 20, 0, 260, 1 }, border), 200) << "outline along the top";
    EXPECT_GT (countNear (image, { 10, 8, 10, 12 }, border), 5) << "left chevron";
    EXPECT_GT (countNear (image, { 280, 8, 10, 12 }, border), 5) << "right chevron";
    const juce::Rectangle<int> inside { 30, 4, 240, 20 };
    EXPECT_GT (inside.getWidth() * inside.getHeight() - countNear (image, inside, background), 40) << "the name";
    EXPECT_GT (countNear (image, inside, text), 0);

    // Without room the name is not drawn: two names give the same picture.
    f.panel->setSize (50, 28);
    const auto narrow = editors_test::render (*f.panel);
    f.presets.clearCurrentPreset();
    f.panel->refreshDisplay();
    const auto untitled = editors_test::render (*f.panel);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ (narrow.getPixelAt (x, y), untitled.getPixelAt (x, y)) << x << "," << y;
}
} // namespace
