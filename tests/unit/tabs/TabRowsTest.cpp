// What every tab does with its six row names alike: they start as the channels' names, follow a
// renamed instrument after the posted refresh, and take the channel colours of a new theme.
#include "TabOnProcessor.h"

#include "foundation/themes/ColorScheme.h"
#include "support/RunMessagesUntil.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"

#include <gtest/gtest.h>

namespace
{
const char* const channelNames[6] = { "BD", "SN", "HH", "BD'", "SN'", "HH'" };

struct TabNames
{
    template <typename T>
    static std::string GetName (int)
    {
        if (std::is_same_v<T, PatternTabComponent>) return "Pattern";
        if (std::is_same_v<T, HarmonicTabComponent>) return "Harmonic";
        if (std::is_same_v<T, LinearTabComponent>) return "Linear";
        if (std::is_same_v<T, VelocityTabComponent>) return "Velocity";
        return "Kit";
    }
};

template <typename Tab>
struct TabRows : ::testing::Test
{
};
using EveryTab = ::testing::Types<PatternTabComponent, LinearTabComponent, VelocityTabComponent, KitTabComponent, HarmonicTabComponent>;
TYPED_TEST_SUITE (TabRows, EveryTab, TabNames);

template <typename Tab>
struct ThemedTabRows : ::testing::Test
{
};
// The tabs that repaint themselves for a new theme.
using ThemedTabs = ::testing::Types<PatternTabComponent, KitTabComponent, HarmonicTabComponent>;
TYPED_TEST_SUITE (ThemedTabRows, ThemedTabs, TabNames);
} // namespace

TYPED_TEST (TabRows, RenamedInstrumentsReachTheRowLabelsAfterThePostedCall)
{
    tabs_test::TabOnProcessor<TypeParam> t (1210, 448);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (t.tab->rowLabels[(size_t) r]->getText(), channelNames[r]) << r;

    ASSERT_NE (t.processor->mappingManager, nullptr);
    t.processor->mappingManager->setInstrumentName (0, 2, "RIDE");
    EXPECT_EQ (t.tab->rowLabels[2]->getText(), "HH") << "not synchronously";
    EXPECT_TRUE (runMessagesUntil ([&] { return t.tab->rowLabels[2]->getText() == "RIDE"; }));
    EXPECT_EQ (t.tab->rowLabels[3]->getText(), "BD'") << "only the renamed row";
}

TYPED_TEST (ThemedTabRows, ThemeChangeRecoloursTheRowLabelsInTheNewChannelColours)
{
    tabs_test::TabOnProcessor<TypeParam> t (1210, 448);
    const auto light = ColorScheme::builtInLight();
    t.processor->setColourScheme (light);
    t.tab->refreshAppearance();
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (t.tab->rowLabels[(size_t) r]->findColour (juce::Label::textColourId), ColorScheme::getChannelColour (light, r)) << r;
}
