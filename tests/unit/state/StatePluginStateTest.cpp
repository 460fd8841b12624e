#include "core/bindings/filesystem/DataRoot.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/processor/state/KovoPluginState.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <cstring>

// The generator's saved state: round trips through a fresh instance, older layouts, and blocks
// that are truncated, foreign or hostile.
namespace
{
using processor_test::makeProcessor;
using Wrapper = juce::AudioProcessor::WrapperType;

juce::MemoryBlock save (TessarinKovoProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::String textOf (const juce::MemoryBlock& block)
{
    auto xml = documentOf (block);
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}

juce::MemoryBlock blockFromXml (const juce::String& text)
{
    juce::MemoryBlock block;
    auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr);
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

juce::MemoryBlock fixture (const char* name)
{
    const auto file = juce::File (TESSARIN_SOURCE_DIR).getChildFile ("tests/fixtures/state").getChildFile (name);
    EXPECT_TRUE (file.existsAsFile()) << name;
    return blockFromXml (file.loadFileAsString());
}

void restore (TessarinKovoProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

void pumpMessages (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

float rawParam (TessarinKovoProcessor& p, const char* id)
{
    auto* v = p.getParameterTree().getRawParameterValue (id);
    EXPECT_NE (v, nullptr) << id;
    return v != nullptr ? v->load() : -1.0f;
}

// Values that differ from every default, set through the processor's own interfaces.
void setEverything (TessarinKovoProcessor& p)
{
    p.getParameterTree().getParameter ("chaos")->setValueNotifyingHost (0.3f);
    p.getParameterTree().getParameter ("active_kit")->setValueNotifyingHost (0.0f);
    p.setInternalClockBpm (133.0f);
    p.setMidiInputChannel (9);
    p.xyMapAnimationMode.store (1);
    p.popupOnClickClose.store (1);
    p.setKitNote (1, 3, 77);
    p.setKitNoteOff (2, 5, true);
    p.setKitLength (0, 1, 12);
    p.setLinearGrid (4);
    p.setSwingGrid (1);
    p.setChaosType (1);
    p.padVelocityMode.store (2);
    p.padVelocityFixed.store (99);
    p.padVelocityMin.store (11);
    p.padVelocityMax.store (101);
    p.padRouting.store (1);
    p.setHarmonicReceiverRoute (3, 17);
    p.setKitDrumReceiverRoute (2, 4, 30);
    p.setHarmonicOutputPort (1, "KOVO 5");
    p.setHarmonicMidiChannel (1, 7);
    p.setKitDrumOutputPort (3, 0, "DRUMS");
    p.getOutputRouter().setKitDrumMidiChannel (3, 0, 12);
    p.setThemeName ("Light");
    auto light = p.getColourScheme();
    selectThemeByName (*p.getThemeList(), "Light", light);
    p.setColourScheme (light);
    p.setDrumNoteDisplay ("number");
    p.beatMonitor.store (0.0f);
    p.padNoteDisplay.store (0.0f);
    p.masterSliderSelect.store (4.0f);
    p.secondPanelTabState.store (3.0f);
    p.secondPanelLastTab.store (3);
    p.editorWidth.store (900);
    p.editorHeight.store (700);
    p.mappingManager->setInstrumentName (2, 4, "CLAP");
    p.mappingManager->setCurrentMappingFile (core::bindings::filesystem::getUserKitMappingsFolder().getChildFile ("MyKit.xml"));
    p.mappingManager->modified = true;
    p.presetManager->setCurrentPresetFile (p.presetManager->getUserPresetsFolder().getChildFile ("Drums/Groove.xml"));
    p.presetManager->modified = true;
}

struct BuildCase
{
    const char* label;
    Wrapper type;
    bool standalone;
};

const BuildCase builds[] = {
    { "plug-in", juce::AudioProcessor::wrapperType_VST3, false },
    { "standalone", juce::AudioProcessor::wrapperType_Standalone, true },
};
} // namespace

TEST (StatePluginState, BlockLayoutAndKeysOfEachBuild)
{
    for (const auto& b : builds)
    {
        SCOPED_TRACE (b.label);
        auto p = makeProcessor (b.type);
        const auto block = save (*p);
        ASSERT_GT (block.getSize(), 9u);
        const auto* bytes = static_cast<const unsigned char*> (block.getData());
        EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
        const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
        ASSERT_EQ (block.getSize(), (size_t) length + 9);
        EXPECT_EQ (bytes[8 + length], 0);
        const juce::String text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) length);
        EXPECT_EQ ((size_t) text.getNumBytesAsUTF8(), (size_t) length);
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TessarinKovo"));

        auto xml = documentOf (block);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("version"), "2.0.0");
        EXPECT_EQ (xml->getStringAttribute ("minCompatibleVersion"), "0.3.0");
        EXPECT_EQ (xml->getNumChildElements(), 213);
        for (int c = 0; c < 6; ++c)
        {
            const juce::String id = ChannelSet::channelId (c);
            EXPECT_TRUE (xml->hasAttribute ("harmonic_route_port_" + id));
            EXPECT_EQ (xml->hasAttribute (id + "_harmonic_output_pexa"), ! b.standalone);
            for (int kit = 1; kit <= 4; ++kit)
            {
                const auto prefix = "kit" + juce::String (kit) + "_" + id;
                EXPECT_EQ (xml->hasAttribute (prefix + "_output_standalone_port"), b.standalone);
                EXPECT_EQ (xml->hasAttribute (prefix + "_output_pexa"), ! b.standalone);
                EXPECT_TRUE (xml->hasAttribute (prefix + "_name"));
            }
        }
        // No link endpoint in these processors, so no identity is written.
        EXPECT_FALSE (xml->hasAttribute ("kovo_instance_uuid"));
    }
}

TEST (StatePluginState, FreshInstanceGetsEveryValueBack)
{
    for (const auto& b : builds)
    {
        SCOPED_TRACE (b.label);
        auto a = makeProcessor (b.type);
        setEverything (*a);
        const auto first = save (*a);

        auto r = makeProcessor (b.type);
        juce::String themeSeen;
        r->onThemeChanged = [&themeSeen] (const juce::String& t) { themeSeen = t; };
        restore (*r, first);

        // Everything the fresh instance writes comes from its own members, so equal documents mean
        // every value was taken over.
        EXPECT_EQ (textOf (save (*r)), textOf (first));

        EXPECT_EQ (r->getKitNote (1, 3), 77);
        EXPECT_TRUE (r->getKitNoteOff (2, 5));
        EXPECT_EQ (r->getKitLength (0, 1), 12);
        EXPECT_EQ (r->getChaosType(), 1);
        EXPECT_EQ (r->getHarmonicOutputPort (1), "KOVO 5");
        EXPECT_EQ (r->getHarmonicMidiChannel (1), 7);
        EXPECT_EQ (r->padVelocityFixed.load(), 99);
        EXPECT_EQ (r->mappingManager->getInstrumentNameOfKit (2, 4), "CLAP");
        EXPECT_EQ (r->mappingManager->getCurrentMappingName(), "MyKit");
        EXPECT_EQ (r->presetManager->getCurrentName(), "Groove");
        EXPECT_EQ (r->presetManager->getCurrentCategory(), "Drums");
        EXPECT_TRUE (r->presetManager->modified) << "a saved modified flag survives the restore's parameter changes";
        EXPECT_NEAR (rawParam (*r, "chaos"), rawParam (*a, "chaos"), 1.0e-4f);
        EXPECT_EQ (themeSeen, "Light");
        EXPECT_EQ (r->getColourScheme()[ColorScheme::Background], a->getColourScheme()[ColorScheme::Background]);
        if (b.standalone)
        {
            EXPECT_EQ (r->getOutputRouter().getKitDrumOutputPort (3, 0), "DRUMS");
            EXPECT_EQ (r->getOutputRouter().getKitDrumMidiChannel (3, 0), 12);
            EXPECT_EQ (r->internalClockSync.load(), 0.0f);
        }
        else
        {
            EXPECT_EQ (r->getHarmonicReceiverRoute (3), 17.0f);
            EXPECT_EQ (r->getKitDrumReceiverRoute (2, 4), 30);
        }

        // The restoring flags hold until the posted reset runs.
        EXPECT_TRUE (r->presetManager->suppressModified.load());
        pumpMessages();
        EXPECT_FALSE (r->presetManager->suppressModified.load());
        EXPECT_FALSE (r->mappingManager->restoring.load());
    }
}

TEST (StatePluginState, PostedCallbacksRunOnTheMessageThreadAfterTheRestore)
{
    auto a = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    a->xyMapAnimationMode.store (1);
    const auto block = save (*a);

    auto r = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    int restored = 0, mode = -1;
    r->onStateRestored = [&restored] { ++restored; };
    r->onXyAnimationModeChanged = [&mode] (int m) { mode = m; };
    restore (*r, block);
    EXPECT_EQ (restored, 0);
    EXPECT_EQ (mode, -1);
    pumpMessages();
    EXPECT_EQ (restored, 1);
    EXPECT_EQ (mode, 1);
}

TEST (StatePluginState, OlderLayoutsMigrate)
{
    struct Case
    {
        const char* fixture;
        std::function<void (TessarinKovoProcessor&)> before;
        std::function<void (TessarinKovoProcessor&, const juce::XmlElement& rewritten)> check;
    };
    const Case cases[] = {
        { "legacy-early-routes.xml", nullptr,
          [] (TessarinKovoProcessor& p, const juce::XmlElement& out) {
              EXPECT_EQ (p.getHarmonicReceiverRoute (1), 5.0f);
              EXPECT_EQ (p.getHarmonicReceiverRoute (2), 7.0f) << "from the PARAM child";
              for (int c = 0; c < 6; ++c)
                  EXPECT_EQ (p.getDrumMidiChannel (c), 3) << c;
              EXPECT_EQ (p.getDrumOutputPort (0), "KOVO 1");
              EXPECT_EQ (p.getDrumOutputPort (1), "KOVO D 3");
              EXPECT_EQ (p.getHarmonicOutputPort (2), "KOVO 2");
              EXPECT_EQ (p.getHarmonicOutputPort (1), "KOVO H7");
              EXPECT_EQ (p.getThemeName(), "Light");
              EXPECT_EQ (p.xyMapAnimationMode.load(), 0);
              EXPECT_EQ (p.getLinearGrid(), 4);
              EXPECT_EQ (p.getSwingGrid(), 1);
              EXPECT_EQ (p.beatMonitor.load(), 0.0f);
              EXPECT_EQ (p.getMasterSliderSelect(), 4);
              EXPECT_EQ (rawParam (p, "kit1_bd_length"), 7.0f) << "its own PARAM wins";
              for (const char* id : { "kit1_sn_length", "kit1_hh_length", "kit1_bd_acc_length", "kit1_sn_acc_length", "kit1_hh_acc_length" })
                  EXPECT_EQ (rawParam (p, id), 5.0f) << id;
              EXPECT_EQ (p.getKitDrumReceiverRoute (2, 2), 6) << "the older route replaces the newer key, clamped";
              EXPECT_EQ (p.getOutputRouter().getKitIosMidiChannel (1, 0), 16);
              EXPECT_EQ (p.getSecondPanelLastTab(), 5);
              EXPECT_FALSE (out.hasAttribute ("kit3_hh_output_ios")) << "applied once, then dropped";
              EXPECT_EQ (out.getIntAttribute ("kit3_hh_output_pexa"), 6);
              EXPECT_EQ (out.getIntAttribute ("receiver_route_sn"), 5) << "other older keys are kept";
          } },
        { "legacy-mid-routes.xml",
          [] (TessarinKovoProcessor& p) {
              p.masterLimitTick.store (0.0f);
              p.setChaosType (1);
          },
          [] (TessarinKovoProcessor& p, const juce::XmlElement&) {
              EXPECT_EQ (p.getThemeName(), "Light");
              EXPECT_EQ (p.getDrumMidiChannel (1), 4);
              EXPECT_EQ (p.getDrumMidiChannel (0), 10) << "the older output channel is ignored beside per-channel ones";
              EXPECT_EQ (p.getHarmonicReceiverRoute (0), 2.0f) << "the current key wins";
              EXPECT_EQ (p.getHarmonicReceiverRoute (1), 0.0f);
              EXPECT_EQ (p.getDrumReceiverRoute (2), 11.0f);
              EXPECT_EQ (p.xyMapAnimationMode.load(), 2);
              EXPECT_EQ (p.getLinearGrid(), 5);
              EXPECT_EQ (p.getSwingGrid(), 4);
              EXPECT_EQ (p.getChaosType(), 0) << "no chaos key selects the own variant";
              EXPECT_EQ (p.masterLimitTick.load(), 1.0f);
              auto fresh = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
              EXPECT_EQ (rawParam (p, "kit1_sn_length"), rawParam (*fresh, "kit1_sn_length")) << "note_duration 2 changes nothing";
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixture);
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        if (c.before)
            c.before (*p);
        restore (*p, fixture (c.fixture));
        auto out = documentOf (save (*p));
        ASSERT_NE (out, nullptr);
        c.check (*p, *out);
    }
}

TEST (StatePluginState, ForeignOrBrokenBlocksChangeNothing)
{
    auto good = blockFromXml ("<TessarinKovo pad_vel_fixed=\"5\" theme_name=\"Light\"/>");
    auto makeRaw = [] (const char* magic, juce::uint32 length, const juce::String& text) {
        juce::MemoryBlock b;
        b.append (magic, 4);
        const auto le = juce::ByteOrder::swapIfBigEndian (length);
        b.append (&le, 4);
        b.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return b;
    };
    const auto goodText = textOf (good);
    struct Case
    {
        const char* label;
        juce::MemoryBlock block;
    };
    const Case cases[] = {
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "truncated text", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "other magic", makeRaw ("VC1!", 40, goodText) },
        { "zero length", makeRaw ("VC2!", 0, goodText) },
        { "huge length", makeRaw ("VC2!", 0xfffffff0u, goodText) },
        { "garbage text", makeRaw ("VC2!", 30, "<<<not xml at all >>> \x01\x02") },
        { "coordinator root", blockFromXml ("<KovoLumoState pad_vel_fixed=\"5\" theme_name=\"Light\"/>") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        const auto before = textOf (save (*p));
        bool themeFired = false;
        p->onThemeChanged = [&themeFired] (const juce::String&) { themeFired = true; };
        restore (*p, c.block);
        EXPECT_EQ (textOf (save (*p)), before);
        EXPECT_EQ (p->padVelocityFixed.load(), 120);
        EXPECT_FALSE (themeFired);
    }
    // Null data is refused as well.
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    p->setStateInformation (nullptr, 100);
    EXPECT_EQ (p->padVelocityFixed.load(), 120);
}

TEST (StatePluginState, HostileValuesAreClampedOrCleared)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    p->presetManager->setCurrentPresetFile (p->presetManager->getUserPresetsFolder().getChildFile ("Before.xml"));
    p->mappingManager->setCurrentMappingFile (core::bindings::filesystem::getUserKitMappingsFolder().getChildFile ("Before.xml"));
    restore (*p, fixture ("hostile-names.xml"));

    EXPECT_TRUE (p->presetManager->getCurrentName().isEmpty());
    EXPECT_EQ (p->presetManager->getCurrentFile(), juce::File());
    EXPECT_TRUE (p->mappingManager->getCurrentMappingName().isEmpty());
    EXPECT_EQ (p->mappingManager->getCurrentMappingFile(), juce::File());
    EXPECT_EQ (p->padVelocityFixed.load(), 127);
    EXPECT_EQ (p->padVelocityMin.load(), 1);
    EXPECT_EQ (p->getInternalClockBpm(), 40.0f);
    EXPECT_EQ (p->internalClockSync.load(), 0.0f);
    EXPECT_EQ (p->getMasterSliderSelect(), 77) << "stored as given; the editor limits it";
    EXPECT_EQ (p->getSecondPanelTabState(), -3);
    EXPECT_EQ (p->mappingManager->getInstrumentNameOfKit (0, 0), "ABCDEF");
    EXPECT_EQ (p->mappingManager->getInstrumentNameOfKit (1, 1), "SN");
    EXPECT_EQ (p->getLinearGrid(), 5);
    auto fresh = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ (rawParam (*p, "kit1_sn_length"), rawParam (*fresh, "kit1_sn_length"));
}

TEST (StatePluginState, RestoredPresetNamesStayInsideTheirFolder)
{
    auto probe = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    const auto user = probe->presetManager->getUserPresetsFolder();
    const auto factory = probe->presetManager->getFactoryPresetsFolder();
    ASSERT_TRUE (factory.getChildFile ("OnlyFactory.xml").replaceWithText ("<x/>"));
    struct Case
    {
        const char* name;
        const char* category;
        juce::File expected; // empty: the entry is cleared
    };
    const Case cases[] = {
        { "../../../escaped", "", {} },
        { "ok", "../..", {} },
        { "ok", "Drums/../../..", {} },
        { "a/b", "", {} },
        { "..", "", {} },
        { "x\\y", "", {} },
        { "ok", "C:\\Windows", {} },
        { "Groove", "Drums/Sub", user.getChildFile ("Drums/Sub/Groove.xml") },
        { "Missing", "", user.getChildFile ("Missing.xml") },
        { "OnlyFactory", "", factory.getChildFile ("OnlyFactory.xml") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " / " + c.category);
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        p->presetManager->setCurrentPresetFile (user.getChildFile ("Before.xml"));
        auto xml = std::make_unique<juce::XmlElement> ("TessarinKovo");
        xml->setAttribute ("preset_name", c.name);
        xml->setAttribute ("preset_category", c.category);
        xml->setAttribute ("midi_mapping_name", c.name);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        restore (*p, block);
        EXPECT_EQ (p->presetManager->getCurrentFile(), c.expected);
        if (c.expected == juce::File())
        {
            EXPECT_TRUE (p->presetManager->getCurrentName().isEmpty());
        }
        const bool plain = KovoPluginState::isPlainName (c.name);
        EXPECT_EQ (p->mappingManager->getCurrentMappingFile(),
                   plain ? core::bindings::filesystem::getUserKitMappingsFolder().getChildFile (juce::String (c.name) + ".xml") : juce::File());
    }
}

TEST (StatePluginState, GridReaderFallsBackThroughItsForms)
{
    struct Case
    {
        const char* xml;
        int expected;
    };
    const Case cases[] = {
        { "<T linear_grid=\"3\"><PARAM id=\"linear_grid\" value=\"1\"/></T>", 3 },
        { "<T linear_grid=\"-4\"/>", 0 },
        { "<T><PARAM id=\"linear_grid\" value=\"4.9\"/></T>", 4 },
        { "<T><PARAM id=\"linear_grid\" value=\"77\"/></T>", 5 },
        { "<T><PARAM id=\"other\" value=\"1\"/></T>", 2 },
        { "<T linear_grid=\"abc\"/>", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        auto tree = juce::ValueTree::fromXml (c.xml);
        EXPECT_EQ (TessarinKovoProcessor::readLegacyParamValue (tree, "linear_grid", 2), c.expected);
    }
}

TEST (StatePluginState, TextConversions)
{
    struct Case
    {
        const char* text;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        { "12", 12, true }, { "-7x", -7, true }, { "abc", 0, false }, { "0", 0, false },
        { " true ", 0, true }, { "YES", 0, true }, { "no", 0, false },
        { "99999999999999999999", std::numeric_limits<int>::max(), true },
        { "-99999999999999999999", std::numeric_limits<int>::min(), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (KovoPluginState::toInt (juce::var (c.text)), c.asInt);
        EXPECT_EQ (KovoPluginState::toBool (juce::var (c.text)), c.asBool);
    }
}

TEST (StatePluginState, SingleValueEdges)
{
    struct Case
    {
        const char* label;
        Wrapper type;
        const char* attributes;
        std::function<void (TessarinKovoProcessor&)> check;
    };
    const Case cases[] = {
        { "tempo above range", juce::AudioProcessor::wrapperType_VST3, "internal_clock_bpm=\"300\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.getInternalClockBpm(), 240.0f); } },
        { "tempo keeps its fraction", juce::AudioProcessor::wrapperType_VST3, "internal_clock_bpm=\"133.25\"",
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.getInternalClockBpm(), 133.25f);
              EXPECT_EQ (documentOf (save (p))->getStringAttribute ("internal_clock_bpm"), "133.25");
          } },
        { "tempo below range", juce::AudioProcessor::wrapperType_VST3, "internal_clock_bpm=\"10\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.getInternalClockBpm(), 40.0f); } },
        { "plug-in follows the host", juce::AudioProcessor::wrapperType_VST3, "internal_clock_sync=\"1.0\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.internalClockSync.load(), 1.0f); } },
        { "standalone keeps its own clock", juce::AudioProcessor::wrapperType_Standalone, "internal_clock_sync=\"1.0\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.internalClockSync.load(), 0.0f); } },
        { "theme number 0", juce::AudioProcessor::wrapperType_VST3, "theme_name=\"0\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.getThemeName(), "Dark"); } },
        { "theme number 2", juce::AudioProcessor::wrapperType_VST3, "theme_name=\"2\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.getThemeName(), "Dark"); } },
        { "older theme key", juce::AudioProcessor::wrapperType_VST3, "color_scheme_mode=\"1\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.getThemeName(), "Light"); } },
        { "pad minimum above maximum", juce::AudioProcessor::wrapperType_VST3, "pad_vel_min=\"100\" pad_vel_max=\"20\"",
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.padVelocityMin.load(), 100);
              EXPECT_EQ (p.padVelocityMax.load(), 20);
          } },
        { "pad fixed not a number", juce::AudioProcessor::wrapperType_VST3, "pad_vel_fixed=\"loud\"",
          [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.padVelocityFixed.load(), 1); } },
        { "kit note out of range", juce::AudioProcessor::wrapperType_VST3, "kit4_hh_acc_note=\"400\" kit2_bd_length=\"-3\"",
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.getKitNote (2, 5), 127);
              EXPECT_EQ (p.getKitLength (0, 0), 0);
          } },
        { "older device index", juce::AudioProcessor::wrapperType_VST3, "midi_input_device_index=\"3\"",
          [] (TessarinKovoProcessor& p) { EXPECT_TRUE (p.getStandaloneMidiInput().getSelection().name.isEmpty()); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto p = makeProcessor (c.type);
        p->setChaosType (1);
        restore (*p, blockFromXml (juce::String ("<TessarinKovo ") + c.attributes + "/>"));
        c.check (*p);
        EXPECT_EQ (p->getChaosType(), 0);
        EXPECT_EQ (p->getSecondPanelLastTab(), 5);
    }
}

TEST (StatePluginState, ForeignKeysStayInTheirRestoredOrder)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    restore (*p, blockFromXml ("<TessarinKovo zz_other_build=\"x\" pad_vel_fixed=\"50\" kit1_bd_output_standalone_port=\"DRUMS\"/>"));
    auto xml = documentOf (save (*p));
    ASSERT_NE (xml, nullptr);
    ASSERT_GT (xml->getNumAttributes(), 4);
    EXPECT_EQ (xml->getAttributeName (0), "zz_other_build");
    EXPECT_EQ (xml->getAttributeName (1), "pad_vel_fixed");
    EXPECT_EQ (xml->getAttributeValue (1), "50");
    EXPECT_EQ (xml->getAttributeName (2), "kit1_bd_output_standalone_port");
    EXPECT_EQ (xml->getAttributeValue (2), "DRUMS") << "a key of another build is written back as restored";
    EXPECT_EQ (xml->getAttributeName (3), "version");
}
