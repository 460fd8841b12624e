// The master sliders panel on a real processor's parameter tree.
#include "KovoEditorPaint.h"
#include "unit/processor/ProcessorTestHost.h"

#include "foundation/widgets/IconSquare.h"
#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/MasterSliderTable.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/MasterSlidersToggleButton.h"
#include "generator/processor/TessarinKovoParameters.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using namespace kovo_editor_test;

namespace
{
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter* p) : parameter (p) { parameter->addListener (this); }
    ~GestureCounter() override { parameter->removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    juce::AudioProcessorParameter* parameter;
    int begins = 0, ends = 0, changes = 0;
};

struct PanelFixture
{
    explicit PanelFixture (int main = 2) : processor (processor_test::makeProcessor()), panel (tree(), *processor, main)
    {
        panel.setBounds (0, 0, 300, 150);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }
    float raw (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }
    int rowOf (int tableIndex) const
    {
        for (int i = 0; i < panel.rowCount; ++i)
            if (panel.rowOrder[(size_t) i] == tableIndex)
                return i;
        return -1;
    }
    MasterSliderComponent& slider (int tableIndex) { return *panel.sliders[(size_t) rowOf (tableIndex)]; }
    ChaosModeButton& mode (int tableIndex) { return *panel.modeButtons[(size_t) rowOf (tableIndex)]; }
    void setMode (int tableIndex, bool on)
    {
        auto* p = tree().getParameter (MasterSliderTable::get()[(size_t) tableIndex].modeParameterId);
        p->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    std::unique_ptr<TessarinKovoProcessor> processor;
    MasterSlidersPanel panel;
};
} // namespace

TEST (KovoEditorMasterSliders, RowsAreTheTableWithoutTheMainSlider)
{
    struct Case { int main; std::vector<int> rows; };
    const Case cases[] = { { 0, { 1, 2, 3, 4, 5 } }, { 2, { 0, 1, 3, 4, 5 } }, { 5, { 0, 1, 2, 3, 4 } } };
    for (const auto& c : cases)
    {
        PanelFixture f (c.main);
        ASSERT_EQ (f.panel.rowCount, 5);
        for (int i = 0; i < 5; ++i)
        {
            const int e = c.rows[(size_t) i];
            const auto& spec = MasterSliderTable::get()[(size_t) e];
            EXPECT_EQ (f.panel.rowOrder[(size_t) i], e);
            ASSERT_NE (f.panel.sliders[(size_t) i], nullptr) << spec.label;
            EXPECT_EQ (f.panel.sliders[(size_t) i]->getTitle(), f.tree().getParameter (spec.parameterId)->getName (1024));
            EXPECT_EQ (f.panel.modeButtons[(size_t) i]->getTitle(), f.tree().getParameter (spec.modeParameterId)->getName (1024));
            EXPECT_EQ (f.panel.sliders[(size_t) i]->minValue, spec.minimum);
            EXPECT_EQ (f.panel.sliders[(size_t) i]->maxValue, spec.maximum);
        }
        EXPECT_EQ (f.panel.sliders[5], nullptr);
    }

    // Changing the main slider and rebuilding drops the old rows.
    PanelFixture f (0);
    f.panel.mainIndex = 4;
    f.panel.rebuild();
    EXPECT_EQ (f.rowOf (4), -1);
    EXPECT_EQ (f.rowOf (0), 0);
    EXPECT_EQ (f.panel.getNumChildComponents(), 10);
}

TEST (KovoEditorMasterSliders, TableLabelsAndIds)
{
    const char* labels[] = { "DENSITY", "CHAOS", "BLEND", "PROB PRE", "PROB POST", "LEVEL" };
    const char* ids[] = { "master_density", "chaos", "master_blend", "master_linear_prob_pre", "master_linear_post_pre",
                          "master_velocity_level" };
    auto processor = processor_test::makeProcessor();
    for (int i = 0; i < 6; ++i)
    {
        const auto& spec = MasterSliderTable::get()[(size_t) i];
        EXPECT_STREQ (spec.label, labels[i]);
        EXPECT_STREQ (spec.parameterId, ids[i]);
        EXPECT_EQ (juce::String (spec.modeParameterId), juce::String (ids[i]) + "_mode");
        EXPECT_NE (processor->getParameterTree().getParameter (spec.parameterId), nullptr) << spec.parameterId;
        EXPECT_NE (processor->getParameterTree().getParameter (spec.modeParameterId), nullptr) << spec.modeParameterId;
    }
}

TEST (KovoEditorMasterSliders, WideWholeRangesSnapWhileBlendStaysContinuous)
{
    PanelFixture f (5); // DENSITY and BLEND in the panel; LEVEL checked from the main index 0 below
    auto& density = f.slider (0);
    auto& blend = f.slider (2);
    // Track from r to width - r; a point a third of the way gives 85 for 0..255.
    const float r = density.thumbRadius;
    const float third = r + (density.getWidth() - 2.0f * r) / 3.0f + 0.4f;
    density.mouseDown (mouseAt (density, third, 5.0f));
    density.mouseUp (mouseAt (density, third, 5.0f));
    EXPECT_EQ (f.raw ("master_density"), std::round (f.raw ("master_density")));
    EXPECT_NEAR (f.raw ("master_density"), 85.0f, 1.0f);

    blend.mouseDown (mouseAt (blend, third, 5.0f));
    blend.mouseUp (mouseAt (blend, third, 5.0f));
    EXPECT_NEAR (f.raw ("master_blend"), (third - r) / (blend.getWidth() - 2.0f * r), 1e-3f);
    EXPECT_NE (f.raw ("master_blend"), std::round (f.raw ("master_blend")));

    PanelFixture g (0);
    auto& level = g.slider (5);
    const float x = level.thumbRadius + (level.getWidth() - 2.0f * level.thumbRadius) * 0.503f;
    EXPECT_EQ (level.valueAtX (x), std::round (level.valueAtX (x)));
    EXPECT_EQ (level.valueAtX (-50.0f), 1.0f);
    EXPECT_EQ (level.valueAtX (10000.0f), 127.0f);
}

TEST (KovoEditorMasterSliders, PressDragReleaseIsOneGesture)
{
    PanelFixture f (2);
    auto& density = f.slider (0);
    GestureCounter gestures (f.tree().getParameter ("master_density"));
    density.mouseDown (mouseAt (density, 20.0f, 5.0f));
    density.mouseDrag (mouseAt (density, 60.0f, 5.0f));
    density.mouseDrag (mouseAt (density, 120.0f, 5.0f));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 0);
    density.mouseUp (mouseAt (density, 120.0f, 5.0f));
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_GE (gestures.changes, 3);
}

TEST (KovoEditorMasterSliders, DoubleClickResetsToTheDefaultAndTurnsTheModeOnInOneGestureEach)
{
    PanelFixture f (2);
    f.setMode (3, false);
    EXPECT_FALSE (f.mode (3).state);
    auto& pre = f.slider (3);
    pre.mouseDown (mouseAt (pre, 10.0f, 5.0f));
    pre.mouseUp (mouseAt (pre, 10.0f, 5.0f));
    EXPECT_LT (f.raw ("master_linear_prob_pre"), 50.0f);

    GestureCounter valueGestures (f.tree().getParameter ("master_linear_prob_pre"));
    GestureCounter modeGestures (f.tree().getParameter ("master_linear_prob_pre_mode"));
    pre.mouseDoubleClick (mouseAt (pre, 10.0f, 5.0f));
    EXPECT_EQ (f.raw ("master_linear_prob_pre"), 100.0f);
    EXPECT_EQ (f.raw ("master_linear_prob_pre_mode"), 1.0f);
    EXPECT_TRUE (f.mode (3).state);
    EXPECT_EQ (valueGestures.begins, 1);
    EXPECT_EQ (valueGestures.ends, 1);
    EXPECT_EQ (modeGestures.begins, 1);
    EXPECT_EQ (modeGestures.ends, 1);
}

TEST (KovoEditorMasterSliders, HardModeWritesTheSixChannelsSoftModeOnlyTheMaster)
{
    PanelFixture f (2);
    auto channelDensities = [&] {
        std::vector<float> v;
        for (int c = 0; c < 6; ++c)
            v.push_back (f.raw (TessarinKovoParameters::densityId (c)));
        return v;
    };
    auto& density = f.slider (0);
    const auto before = channelDensities();

    f.setMode (0, true); // soft
    density.mouseDown (mouseAt (density, 100.0f, 5.0f));
    density.mouseUp (mouseAt (density, 100.0f, 5.0f));
    EXPECT_EQ (channelDensities(), before);
    const float soft = f.raw ("master_density");

    f.setMode (0, false); // hard
    EXPECT_FALSE (f.mode (0).state);
    density.mouseDown (mouseAt (density, 200.0f, 5.0f));
    density.mouseDrag (mouseAt (density, 250.0f, 5.0f));
    const float hard = f.raw ("master_density");
    EXPECT_NE (hard, soft);
    for (float v : channelDensities())
        EXPECT_EQ (v, hard);
    density.mouseUp (mouseAt (density, 250.0f, 5.0f));
}

TEST (KovoEditorMasterSliders, ModeButtonMirrorsItsParameterAndWritesItAsAGesture)
{
    PanelFixture f (2);
    auto& button = f.mode (1);
    f.setMode (1, false);
    EXPECT_FALSE (button.state);
    GestureCounter gestures (f.tree().getParameter ("chaos_mode"));
    button.mouseDown (mouseAt (button, 5.0f, 5.0f));
    EXPECT_TRUE (button.state);
    EXPECT_EQ (f.raw ("chaos_mode"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_TRUE (button.flashing);
    EXPECT_EQ (button.getTimerInterval(), 100);
    button.timerCallback();
    EXPECT_FALSE (button.flashing);
    EXPECT_FALSE (button.isTimerRunning());
}

TEST (KovoEditorMasterSliders, LayoutRowsButtonsAndThumbs)
{
    struct Case { int height; int row; int button; float thumb; };
    const Case cases[] = { { 150, 30, 21, 5.04f }, { 80, 16, 16, 4.0f }, { 500, 100, 70, 16.8f } };
    for (const auto& c : cases)
    {
        PanelFixture f (2);
        f.panel.setBounds (0, 0, 300, c.height);
        for (int i = 0; i < 5; ++i)
        {
            const auto& b = *f.panel.modeButtons[(size_t) i];
            const auto& s = *f.panel.sliders[(size_t) i];
            EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (0, i * c.row + (c.row - c.button) / 2, c.button, c.button)) << c.height;
            EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (c.button + 18, i * c.row, 300 - c.button - 18, c.row));
            EXPECT_NEAR (s.thumbRadius, c.thumb, 1e-4f);
        }
    }
    PanelFixture f (2);
    f.panel.buttonSizeOverride = 12;
    f.panel.resized();
    EXPECT_EQ (f.panel.modeButtons[0]->getWidth(), 12);
}

TEST (KovoEditorMasterSliders, BlendBarStartsAtTheCentreAndOthersAtTheLeft)
{
    PaintLookAndFeel laf;
    PanelFixture f (0);
    auto& blend = f.slider (2);
    blend.setBounds (0, 0, 200, 20);
    auto accentColumns = [&] {
        const auto image = renderWith (blend, laf);
        std::vector<int> xs;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, 10).getRed() > 200 && image.getPixelAt (x, 10).getGreen() < 60)
                xs.push_back (x);
        return xs;
    };
    const float r = blend.thumbRadius;
    f.tree().getParameter ("master_blend")->setValueNotifyingHost (0.5f);
    auto xs = accentColumns(); // only the thumb, at the centre
    ASSERT_FALSE (xs.empty());
    EXPECT_NEAR (xs.front(), 100 - r, 1.5);
    EXPECT_NEAR (xs.back(), 100 + r, 1.5);

    f.tree().getParameter ("master_blend")->setValueNotifyingHost (1.0f);
    xs = accentColumns(); // bar from the centre to the thumb at the right end
    EXPECT_NEAR (xs.front(), 100, 1.5);
    EXPECT_NEAR (xs.back(), 199, 1.0);

    auto& chaos = f.slider (1);
    chaos.setBounds (0, 30, 200, 20);
    f.tree().getParameter ("chaos")->setValueNotifyingHost (0.5f);
    const auto image = renderWith (chaos, laf);
    EXPECT_GT (image.getPixelAt (2, 10).getRed(), 200); // bar from the left edge
}

TEST (KovoEditorMasterSliders, PanelSwitchFlipsAndFlashes)
{
    MasterSlidersToggleButton toggle;
    toggle.setSize (30, 30);
    std::vector<bool> seen;
    toggle.onToggle = [&] (bool open) { seen.push_back (open); };
    PaintLookAndFeel laf;
    const auto threeSliders = renderWith (toggle, laf);

    toggle.mouseDown (mouseAt (toggle, 15.0f, 15.0f));
    EXPECT_TRUE (toggle.flashing);
    EXPECT_GT (countNear (renderWith (toggle, laf), Ink::accent, 90), 5);
    toggle.timerCallback();
    EXPECT_FALSE (toggle.flashing);
    const auto panelIcon = renderWith (toggle, laf);
    EXPECT_EQ (countNear (panelIcon, Ink::accent, 90), 0);
    // The panel icon's frame crosses the middle row where the slider icon's lines leave a gap.
    const auto s = IconSquare::forSize (30, 30);
    const auto leftFrame = s.at (3.0f, 12.0f);
    EXPECT_GT (panelIcon.getPixelAt ((int) leftFrame.x, (int) leftFrame.y).getBlue(), 100);
    EXPECT_LT (threeSliders.getPixelAt ((int) leftFrame.x + 2, (int) leftFrame.y - (int) (3 * s.u)).getBlue(), 100);

    toggle.mouseDown (mouseAt (toggle, 15.0f, 15.0f));
    EXPECT_EQ (seen, (std::vector<bool> { true, false }));
}
