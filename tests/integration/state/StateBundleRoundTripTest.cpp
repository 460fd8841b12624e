#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>

// The built VST3 bundle keeps every value of its saved state across a fresh instance: a state with
// non-default kit values, routes and names goes into one instance, comes out of it, and goes through
// a second instance unchanged.
namespace
{
bool runHost (const juce::String& script)
{
    HeadlessHostProcess host;
    if (! host.start (TESSARIN_KOVO_VST3, script))
        return false;
    EXPECT_TRUE (host.endsCleanly (120000));
    return true;
}

juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }
} // namespace

TEST (StateBundle, EveryValueSurvivesAFreshInstance)
{
    juce::TemporaryFile base (".state"), edited (".state"), second (".state"), third (".state");
    ASSERT_TRUE (runHost ("param \"HH Swing\" 0.75\nsave " + quoted (base.getFile()) + "\nquit\n"));

    HostStateFile state;
    ASSERT_TRUE (state.read (base.getFile()));
    auto doc = state.inner();
    ASSERT_NE (doc, nullptr);
    ASSERT_TRUE (doc->hasTagName ("TessarinKovo"));
    EXPECT_TRUE (doc->hasAttribute ("kovo_instance_uuid")) << "the plug-in writes its link identity";

    const std::pair<const char*, const char*> values[] = {
        { "kit3_hh_note", "61" },
        { "kit2_bd_note_off", "1" },
        { "kit4_sn_acc_length", "17" },
        { "linear_grid", "4" },
        { "swing_grid", "1" },
        { "chaos_type", "HARDWARE" },
        { "pad_vel_mode", "2" },
        { "pad_vel_fixed", "77" },
        { "pad_routing", "1" },
        { "sn_harmonic_output_pexa", "12" },
        { "kit2_hh_output_pexa", "33" },
        { "kit1_bd_output_pexa", "4" },
        { "harmonic_route_port_bd_acc", "KOVO 4" },
        { "harmonic_route_ch_bd_acc", "9" },
        { "theme_name", "Light" },
        { "drum_note_display", "number" },
        { "master_slider_select_state", "3" },
        { "second_panel_tab_state", "4" },
        { "second_panel_last_tab", "4" },
        { "editor_width", "1210" },
        { "editor_height", "800" },
        { "kit3_sn_name", "CLAP" },
        { "midi_mapping_name", "MyKit" },
        { "midi_mapping_modified", "1" },
        { "internal_clock_bpm", "133.0" },
        { "kovo_instance_uuid", "4294967295" },
    };
    for (const auto& [key, value] : values)
        doc->setAttribute (key, value);
    ASSERT_TRUE (state.write (*doc, edited.getFile()));

    ASSERT_TRUE (runHost ("load " + quoted (edited.getFile()) + "\nsave " + quoted (second.getFile()) + "\nquit\n"));
    HostStateFile out;
    ASSERT_TRUE (out.read (second.getFile()));
    auto restored = out.inner();
    ASSERT_NE (restored, nullptr);
    for (const auto& [key, value] : values)
        EXPECT_EQ (restored->getStringAttribute (key), value) << key;

    // Parameters come back as well.
    auto paramValue = [] (const juce::XmlElement& d, const char* id) {
        for (auto* p : d.getChildWithTagNameIterator ("PARAM"))
            if (p->getStringAttribute ("id") == id)
                return p->getStringAttribute ("value");
        return juce::String();
    };
    EXPECT_EQ (paramValue (*restored, "hh_swing"), paramValue (*doc, "hh_swing"));
    EXPECT_EQ (restored->getNumChildElements(), doc->getNumChildElements());

    // A second fresh instance writes the same document again.
    ASSERT_TRUE (runHost ("load " + quoted (second.getFile()) + "\nsave " + quoted (third.getFile()) + "\nquit\n"));
    HostStateFile again;
    ASSERT_TRUE (again.read (third.getFile()));
    auto thirdDoc = again.inner();
    ASSERT_NE (thirdDoc, nullptr);
    EXPECT_TRUE (thirdDoc->isEquivalentTo (restored.get(), false));
}

TEST (StateBundle, HostileStateLeavesDefaults)
{
    juce::TemporaryFile base (".state"), edited (".state"), after (".state");
    ASSERT_TRUE (runHost ("save " + quoted (base.getFile()) + "\nquit\n"));
    HostStateFile state;
    ASSERT_TRUE (state.read (base.getFile()));
    auto defaults = state.inner();
    ASSERT_NE (defaults, nullptr);

    juce::XmlElement hostile ("TessarinKovo");
    hostile.setAttribute ("preset_name", "../../../../tmp/escaped");
    hostile.setAttribute ("midi_mapping_name", "..");
    hostile.setAttribute ("pad_vel_fixed", "99999999999999999999999");
    hostile.setAttribute ("internal_clock_bpm", "nan");
    hostile.setAttribute ("kovo_instance_uuid", "0");
    for (int i = 0; i < 20000; ++i)
        hostile.createNewChildElement ("PARAM")->setAttribute ("id", "junk" + juce::String (i));
    ASSERT_TRUE (state.write (hostile, edited.getFile()));

    ASSERT_TRUE (runHost ("load " + quoted (edited.getFile()) + "\nrun 4\nsave " + quoted (after.getFile()) + "\nquit\n"));
    HostStateFile out;
    ASSERT_TRUE (out.read (after.getFile()));
    auto doc = out.inner();
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getStringAttribute ("preset_name"), "");
    EXPECT_EQ (doc->getStringAttribute ("midi_mapping_name"), "");
    EXPECT_EQ (doc->getIntAttribute ("pad_vel_fixed"), 127);
    EXPECT_EQ (doc->getStringAttribute ("internal_clock_bpm"), "40.0");
    EXPECT_NE (doc->getStringAttribute ("kovo_instance_uuid"), "0") << "a restored id 0 is no identity";
    EXPECT_EQ (doc->getStringAttribute ("kit3_hh_note"), defaults->getStringAttribute ("kit3_hh_note"));
}
