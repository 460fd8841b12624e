#include "EditorMouse.h"

#include "coordinator/LumoConnectionView.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
using Layout = LumoConnectionView::PatchLayout;

const juce::Colour background (0xff101010), accent (0xff9b74f6), jackDefault (0xff30c030), text (0xffffffff);
constexpr std::uint32_t red = 0xffff2020, blue = 0xff2040ff;

PatchCable cable (char letter, char lane, int channel, int seq, std::uint32_t colour = 0, bool active = false)
{
    PatchCable c;
    c.letter = letter;
    c.lane = lane;
    c.channel = channel;
    c.receiverSeq = seq;
    c.colour = colour;
    c.active = active;
    return c;
}

struct PatchFixture
{
    explicit PatchFixture (int height = 400)
    {
        auto& b = view.getBody();
        b.cableColour = accent;
        b.jackColour = jackDefault;
        b.textColour = text;
        b.backgroundColour = background;
        view.setBounds (0, 0, 420, height);
    }

    void show (std::vector<PatchCable> cables, std::vector<int> seqs)
    {
        PatchbaySnapshot s;
        s.cables = std::move (cables);
        s.receiverSeqs = std::move (seqs);
        view.setSnapshot (s);
    }

    LumoConnectionView::PatchBody& body() { return view.getBody(); }
    Layout layout() { return body().computeLayout(); }

    juce::Colour leftJack (const juce::Image& image, int row)
    {
        return image.getPixelAt ((int) layout().leftJackX, (int) Layout::rowCentre (row));
    }

    juce::Colour rightJack (const juce::Image& image, int row)
    {
        return image.getPixelAt ((int) layout().rightJackX, (int) Layout::rowCentre (row));
    }

    // Where the cable from left row i to right row j is lowest: the middle of its curve.
    juce::Colour cableMiddle (const juce::Image& image, int i, int j)
    {
        const auto l = layout();
        const float sag = juce::jmin ((l.rightJackX - l.leftJackX) * 0.16f, 40.0f);
        const float x = (l.leftJackX + l.rightJackX) * 0.5f;
        const float y = (Layout::rowCentre (i) + Layout::rowCentre (j)) * 0.5f + 0.75f * sag;
        return image.getPixelAt ((int) x, (int) y);
    }

    LumoConnectionView view;
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
    return best;
}

TEST (EditorsPatchbay, LabelsNameLetterLaneAndChannel)
{
    struct Case { PatchCable c; const char* label; };
    const Case cases[] = {
        { cable ('A', 'H', 4, 1), "A:HAR:BD'" },
        { cable ('B', 'K', 2, 1), "B:KIT:SN " },
        { cable ('F', 'H', 6, 1), "F:HAR:HH'" },
        { cable ('?', 'K', 3, 1), "?:KIT:HH " },
        { cable ('A', 'H', 7, 1), "A:HAR:?" },
        { cable ('A', 'X', 1, 1), "A:?:BD " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LumoConnectionView::cableLabel (c.c), juce::String (c.label));
}

TEST (EditorsPatchbay, BodyHeightFollowsTheLongerColumnOrTheViewport)
{
    const std::vector<PatchCable> three { cable ('A', 'H', 1, 1), cable ('A', 'H', 2, 2), cable ('A', 'K', 1, 3) };

    PatchFixture small (200);
    small.show (three, { 1, 2, 3, 4, 5, 6, 7, 8 });
    EXPECT_EQ (small.body().getHeight(), 350);
    EXPECT_EQ (small.body().getWidth(), 420 - small.view.getViewport().getScrollBarThickness());

    PatchFixture tall (500);
    tall.show (three, { 1, 2, 3, 4, 5, 6, 7, 8 });
    EXPECT_EQ (tall.body().getHeight(), 500);

    const auto l = small.layout();
    EXPECT_FLOAT_EQ (l.rightJackX, (float) small.body().getWidth() - 58.0f);
    EXPECT_FLOAT_EQ (l.seqX, (float) small.body().getWidth() - 46.0f);
    EXPECT_FLOAT_EQ (l.leftJackX, (float) l.labelWidth + 9.0f);
    EXPECT_GT (l.labelWidth, 40);
    EXPECT_FLOAT_EQ (Layout::rowCentre (2), 30.0f + 39.0f * 2.5f);
}

TEST (EditorsPatchbay, EmptySnapshotShowsHalfTransparentMessageButReceiversAloneDoNot)
{
    PatchFixture f;
    f.show ({}, {});
    auto image = render (f.body());
    const juce::Rectangle<int> middle (60, 190, 220, 20);
    const int message = brightestIn (image, middle);
    EXPECT_GT (message, 90);
    EXPECT_LT (message, 150);
    EXPECT_GT (brightestIn (image, { 0, 8, 80, 22 }), 200);   // "KOVO" at full strength

    f.show ({}, { 1, 2, 3, 4, 5, 6 });
    image = render (f.body());
    EXPECT_EQ (brightestIn (image, middle), background.getRed());
    EXPECT_FALSE (near (f.rightJack (image, 5), background));
}

TEST (EditorsPatchbay, CablesAndJacksTakeTheirColours)
{
    struct Case
    {
        const char* name;
        std::vector<PatchCable> cables;
        juce::Colour receiverJack;
    };

    const Case cases[] = {
        { "one coloured cable", { cable ('A', 'H', 1, 1, red, true) }, juce::Colour (red) },
        { "one cable without colour", { cable ('A', 'H', 1, 1, 0, true) }, jackDefault },
        { "two cables", { cable ('A', 'H', 1, 1, red, true), cable ('A', 'H', 2, 1, blue, true) }, jackDefault },
    };

    for (const auto& c : cases)
    {
        PatchFixture f;
        f.show (c.cables, { 1 });
        const auto image = render (f.body());
        EXPECT_TRUE (near (f.rightJack (image, 0), c.receiverJack)) << c.name;

        const auto first = c.cables.front().colour != 0 ? juce::Colour (c.cables.front().colour) : accent;
        EXPECT_TRUE (near (f.leftJack (image, 0), first)) << c.name;
        EXPECT_FALSE (near (f.cableMiddle (image, 0, 0), background, 30)) << c.name;
    }
}

TEST (EditorsPatchbay, CableToAnUnlistedReceiverShowsItsJackButNoCable)
{
    PatchFixture f;
    f.show ({ cable ('A', 'H', 1, 9, red, true), cable ('A', 'H', 2, 1, blue, true) }, { 1, 2 });
    const auto image = render (f.body());
    EXPECT_TRUE (near (f.leftJack (image, 0), juce::Colour (red)));
    EXPECT_TRUE (near (f.cableMiddle (image, 0, 0), background));
    EXPECT_FALSE (near (f.cableMiddle (image, 1, 0), background, 30));
}

TEST (EditorsPatchbay, HoverHighlightsAfterTheDelayAndDimsTheRest)
{
    PatchFixture f;
    f.show ({ cable ('A', 'H', 1, 1, red, true), cable ('B', 'K', 2, 2, blue, true) }, { 1, 2 });
    auto& body = f.body();
    const auto l = f.layout();
    const float y1 = Layout::rowCentre (1);

    struct Case { float dx, dy; int hover; };
    for (const auto c : { Case { 8.0f, 0.0f, 1 }, Case { 9.0f, 0.0f, -1 }, Case { 0.0f, -8.0f, 1 },
                          Case { 6.0f, 6.0f, -1 }, Case { 4.0f, 4.0f, 1 } })
    {
        body.mouseMove (mouseAt (body, 0.0f, 0.0f));
        body.mouseMove (mouseAt (body, l.leftJackX + c.dx, y1 + c.dy));
        EXPECT_EQ (body.hoverIndex, c.hover) << c.dx << "," << c.dy;
        EXPECT_EQ (body.isTimerRunning(), c.hover >= 0);
    }

    body.mouseMove (mouseAt (body, l.leftJackX, y1));
    ASSERT_EQ (body.getTimerInterval(), LumoConnectionView::hoverDelayMs);
    EXPECT_FALSE (body.highlightActive);
    body.timerCallback();
    ASSERT_TRUE (body.highlightActive);
    EXPECT_FALSE (body.isTimerRunning());

    const auto image = render (body);
    EXPECT_TRUE (near (f.leftJack (image, 1), juce::Colour (blue)));
    EXPECT_TRUE (near (f.leftJack (image, 0), juce::Colour (red).interpolatedWith (background, 0.82f)));
    EXPECT_TRUE (near (f.rightJack (image, 0), juce::Colour (red).interpolatedWith (background, 0.82f)));
    EXPECT_TRUE (near (f.rightJack (image, 1), juce::Colour (blue)));

    // Staying on the same jack changes nothing; moving off it drops the highlight.
    body.mouseMove (mouseAt (body, l.leftJackX + 1.0f, y1));
    EXPECT_TRUE (body.highlightActive);
    body.mouseMove (mouseAt (body, 0.0f, 0.0f));
    EXPECT_FALSE (body.highlightActive);
    EXPECT_EQ (body.hoverIndex, -1);
}

TEST (EditorsPatchbay, OnlyActiveFlagChangesKeepTheHighlight)
{
    const std::vector<PatchCable> base { cable ('A', 'H', 1, 1, red), cable ('B', 'K', 2, 2, blue) };

    struct Case
    {
        const char* name;
        std::function<void (std::vector<PatchCable>&, std::vector<int>&)> change;
        bool kept;
    };

    const Case cases[] = {
        { "light a cable", [] (auto& c, auto&) { c[0].active = true; }, true },
        { "same snapshot", [] (auto&, auto&) {}, true },
        { "new colour", [] (auto& c, auto&) { c[1].colour = red; }, false },
        { "new receiver list", [] (auto&, auto& s) { s.push_back (3); }, false },
        { "cable removed", [] (auto& c, auto&) { c.pop_back(); }, false },
    };

    for (const auto& c : cases)
    {
        PatchFixture f;
        f.show (base, { 1, 2 });
        auto& body = f.body();
        body.mouseMove (mouseAt (body, f.layout().leftJackX, Layout::rowCentre (1)));
        body.timerCallback();
        ASSERT_TRUE (body.highlightActive);

        auto cables = base;
        std::vector<int> seqs { 1, 2 };
        c.change (cables, seqs);
        f.show (cables, seqs);

        EXPECT_EQ (body.highlightActive, c.kept) << c.name;
        EXPECT_EQ (body.hoverIndex, c.kept ? 1 : -1) << c.name;
        EXPECT_EQ (body.cables.size(), cables.size()) << c.name;
        EXPECT_EQ (body.cables[0].active, cables[0].active) << c.name;
    }
}

TEST (EditorsPatchbay, LaneNames)
{
    EXPECT_EQ (LumoConnectionView::laneName ('H'), "HAR");
    EXPECT_EQ (LumoConnectionView::laneName ('K'), "KIT");
    EXPECT_EQ (LumoConnectionView::laneName ('h'), "?");
}
} // namespace
} // namespace editors_test
