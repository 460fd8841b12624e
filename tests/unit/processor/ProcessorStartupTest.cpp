#include "ProcessorTestHost.h"

#include "generator/presets/PresetManager.h"

#include <gtest/gtest.h>

using namespace processor_test;

namespace
{
bool libraryHas (const PresetManager& presets, const juce::String& name, const juce::String& category)
{
    for (const auto& e : presets.entries)
        if (e.name == name && e.category == category)
            return true;
    return false;
}

TEST (ProcessorStartup, StandaloneStartsWithTheInitPresetAndItsOwnClock)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    ASSERT_NE (p->presetManager, nullptr);
    EXPECT_EQ (p->presetManager->getCurrentName(), "[Factory] Init");
    EXPECT_EQ (p->presetManager->getCurrentCategory(), "");
    EXPECT_EQ (p->internalClockSync.load(), 0.0f);
    EXPECT_EQ (p->getLinkSender(), nullptr);
    // No sequencer on this machine: the own ports are not offered, and nothing blocks or crashes.
    EXPECT_FALSE (p->areVirtualPortsReady());
    EXPECT_EQ (p->getOutputPortChoices()[0], "OFF");
    EXPECT_FALSE (p->getOutputPortChoices().contains ("KOVO 1"));

    // Runs on its internal clock, whatever a host play head says.
    Host host (*p);
    host.head.playing = true;
    EXPECT_TRUE (host.blocks (20).empty());
    p->getInternalClock()->setRunning (true);
    bool played = false;
    for (const auto& e : host.blocks (100))
        played = played || e.message.isNoteOn();
    EXPECT_TRUE (played);
}

TEST (ProcessorStartup, PluginKeepsItsDefaultsAndTheDarkTheme)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_TRUE (p->presetManager->getCurrentName().isEmpty());
    // The library is scanned before the constructor returns.
    EXPECT_TRUE (libraryHas (*p->presetManager, "[Factory] Init", ""));
    EXPECT_TRUE (libraryHas (*p->presetManager, "A Boom", "[Factory] Complex"));
    EXPECT_EQ (p->getThemeName(), "Dark");
    EXPECT_EQ (p->getColourScheme(), ColorScheme::builtInDark());
    ASSERT_NE (p->getThemeList(), nullptr);
    EXPECT_GE (p->getThemeList()->size(), 2u);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (p->getChannelColour (c), p->getColourScheme()[ColorScheme::BD + c]);
    EXPECT_EQ (p->getChannelColour (6), p->getFillColour());
    EXPECT_EQ (p->internalClockSync.load(), 1.0f);
}
} // namespace
