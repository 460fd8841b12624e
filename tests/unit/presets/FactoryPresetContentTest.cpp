#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <map>

// The factory presets as the library installs them: each loads, no two sound alike, each says what
// it demonstrates, and the tutorial steps carry their placement (which a saved preset never does).
namespace
{
using namespace preset_test;
using processor_test::makeProcessor;

// The sound a preset leaves in the generator: every entry the writer stores, without annotation.
juce::String soundOf (PresetManager& presets)
{
    auto doc = presets.createPresetXml();
    juce::String text;
    for (auto* e : doc->getChildWithTagNameIterator ("PARAM"))
        text << e->getStringAttribute ("id") << "=" << e->getStringAttribute ("value") << ";";
    return text;
}

TEST (FactoryPresetContent, EachLoadsSoundsDifferentAndSaysWhatItShows)
{
    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;
    std::map<juce::String, juce::String> bySound, byDescription;
    int tutorials = 0;
    const auto entries = presets.entries;
    ASSERT_EQ (entries.size(), 272u);
    for (const auto& e : entries)
    {
        const auto label = e.category + "/" + e.name;
        SCOPED_TRACE (label);
        ASSERT_TRUE (e.isFactory);
        ASSERT_TRUE (presets.loadPresetFile (e.file));

        const auto sound = soundOf (presets);
        EXPECT_TRUE (bySound.emplace (sound, label).second) << "sounds like " << bySound[sound];
        EXPECT_GE (presets.description.length(), 40) << presets.description;
        EXPECT_LE (presets.description.length(), 1000);
        EXPECT_TRUE (byDescription.emplace (presets.description, label).second) << "described like " << byDescription[presets.description];
        EXPECT_EQ (presets.author, "Tessarin Audio");

        const bool tutorial = e.category == "[Factory] Tutorial Presets";
        EXPECT_EQ (presets.tutorialTab >= 0, tutorial);
        tutorials += tutorial ? 1 : 0;
        const auto saved = presets.createPresetXml();
        EXPECT_FALSE (saved->hasAttribute ("tutorialTab"));
        EXPECT_FALSE (saved->hasAttribute ("tutorialX"));
    }
    EXPECT_EQ (tutorials, 37);
}
} // namespace
