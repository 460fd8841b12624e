#include "generator/processor/state/KovoPluginState.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/link/UdpMidiSender.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int kChannels = TessarinKovoProcessor::kNumChannels;
constexpr int kKits = TessarinKovoProcessor::kNumKits;

juce::String ch (int c) { return ChannelSet::channelId (c); }
juce::String kitKey (int kit, int c, const char* suffix) { return "kit" + juce::String (kit) + "_" + ch (c) + suffix; }

int truncated (float v) { return (int) std::trunc (v); }
// Full precision, always with a decimal point ("120.0", "133.25").
juce::String decimal (double v)
{
    auto text = juce::String (v);
    return text.containsAnyOf (".eE") ? text : text + ".0";
}
juce::String boolText (bool b) { return b ? "1" : "0"; }
float switchValue (bool on) { return on ? 1.0f : 0.0f; }

// The first "PARAM" child with this id, or an invalid tree.
juce::ValueTree findParamChild (const juce::ValueTree& tree, const juce::String& id)
{
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);
        if (child.hasType ("PARAM") && child.getProperty ("id").toString() == id)
            return child;
    }
    return {};
}

// The first child of any type with this id (older releases kept display switches as children).
juce::ValueTree findChildWithId (const juce::ValueTree& tree, const juce::String& id)
{
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);
        if (child.getProperty ("id").toString() == id)
            return child;
    }
    return {};
}

// Non-finite text ("nan", "inf") reads as 0 like any other text that is not a number.
double toDouble (const juce::var& v)
{
    const double d = v.toString().getDoubleValue();
    return std::isfinite (d) ? d : 0.0;
}

// Truncation toward zero that stays defined for values beyond the int range.
int truncToInt (double d)
{
    return (int) std::trunc (std::clamp (d, -2147483648.0, 2147483647.0));
}

juce::String themeFromNumber (int n) { return n == 1 ? "Light" : "Dark"; }

// The file for a restored name inside folder, or an empty file when the name could leave it.
juce::File safeChildFile (const juce::File& folder, const juce::String& category, const juce::String& name)
{
    if (! KovoPluginState::isPlainName (name) || ! KovoPluginState::isPlainCategory (category))
        return {};
    const auto file = core::bindings::presets::PresetManager::getPresetFileFor ({ category, name }, folder);
    return file.isAChildOf (folder) ? file : juce::File();
}
} // namespace

//==============================================================================
int KovoPluginState::toInt (const juce::var& v)
{
    // Saturates instead of overflowing on a hostile run of digits.
    const auto text = v.toString().trimStart();   // kept alive while its characters are read
    auto t = text.getCharPointer();
    bool negative = false;
    if (*t == '-' || *t == '+')
        negative = (t.getAndAdvance() == '-');
    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit (*t))
    {
        value = std::min<juce::int64> (value * 10 + (t.getAndAdvance() - '0'), (juce::int64) 1 << 32);
    }
    value = negative ? -value : value;
    return (int) std::clamp<juce::int64> (value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool KovoPluginState::toBool (const juce::var& v)
{
    const auto text = v.toString().trim();
    return toInt (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

bool KovoPluginState::isPlainName (const juce::String& name) { return core::bindings::filesystem::isPlainName (name); }

bool KovoPluginState::isPlainCategory (const juce::String& category)
{
    return core::bindings::filesystem::isPlainFolderPath (category);
}

int KovoPluginState::readLegacyParamValue (const juce::ValueTree& state, const juce::String& key, int fallback)
{
    if (state.hasProperty (key))
        return std::clamp (toInt (state.getProperty (key)), 0, 5);
    auto child = findParamChild (state, key);
    if (child.isValid())
        return std::clamp (truncToInt ((float) toDouble (child.getProperty ("value"))), 0, 5);
    return fallback;
}

//==============================================================================
void KovoPluginState::write (TessarinKovoProcessor& p, juce::MemoryBlock& dest)
{
    auto t = p.parameters.copyState();
    auto& router = *p.router;
    auto set = [&t] (const juce::String& key, const juce::var& value) { t.setProperty (key, value.toString(), nullptr); };

    set ("version", "2.0.0");
    set ("minCompatibleVersion", "0.3.0");
    set ("internal_clock_sync", decimal (p.internalClockSync.load()));
    set ("internal_clock_bpm", decimal (p.internalClockBpm.load()));

    const auto input = p.midiInput.getSelection();
    set ("midi_input_device_name", input.name);
    set ("midi_input_device_id", input.identifier);
    set ("midi_input_channel", p.getMidiInputChannel());

    if (p.linkSender != nullptr)
        set ("kovo_instance_uuid", juce::String ((juce::int64) p.linkSender->instanceId.load()));

    set ("xy_map_animation_mode", p.xyMapAnimationMode.load());
    set ("popup_on_click_close", boolText (p.popupOnClickClose.load() != 0));

    for (int kit = 2; kit <= kKits; ++kit)
        for (int c = 0; c < kChannels; ++c)
        {
            set (kitKey (kit, c, "_note"), std::clamp (p.getKitNote (kit - 2, c), 0, 127));
            set (kitKey (kit, c, "_note_off"), boolText (p.getKitNoteOff (kit - 2, c)));
            set (kitKey (kit, c, "_length"), std::clamp (p.getKitLength (kit - 2, c), 0, 35));
        }

    set ("linear_grid", p.getLinearGrid());
    set ("swing_grid", p.getSwingGrid());
    set ("chaos_type", p.getChaosType() == 1 ? "HARDWARE" : "KOVO");

    set ("pad_vel_mode", p.padVelocityMode.load());
    set ("pad_vel_fixed", p.padVelocityFixed.load());
    set ("pad_vel_min", p.padVelocityMin.load());
    set ("pad_vel_max", p.padVelocityMax.load());
    set ("pad_routing", p.padRouting.load());

    if (! p.isStandalone())
    {
        for (int c = 0; c < kChannels; ++c)
            set (ch (c) + "_harmonic_output_pexa", std::clamp (truncated (p.harmonicRoutes[c].load()), 0, 36));
        for (int kit = 1; kit <= kKits; ++kit)
            for (int c = 0; c < kChannels; ++c)
                set (kitKey (kit, c, "_output_pexa"), std::clamp (router.getKitDrumReceiverRoute (kit - 1, c), 0, 36));
    }

    for (int c = 0; c < kChannels; ++c)
    {
        set ("harmonic_route_port_" + ch (c), router.getHarmonicOutputPort (c));
        set ("harmonic_route_ch_" + ch (c), std::clamp (router.getHarmonicMidiChannel (c), 1, 16));
    }

    if (p.isStandalone())
        for (int kit = 1; kit <= kKits; ++kit)
            for (int c = 0; c < kChannels; ++c)
            {
                set (kitKey (kit, c, "_output_standalone_port"), router.getKitDrumOutputPort (kit - 1, c));
                set (kitKey (kit, c, "_output_standalone_midi_channel"), std::clamp (router.getKitDrumMidiChannel (kit - 1, c), 1, 16));
            }

    set ("theme_name", p.getThemeName());
    set ("drum_note_display", p.getDrumNoteDisplay());
    set ("beat_monitor_state", boolText (p.beatMonitor.load() >= 0.5f));
    set ("master_limit_tick_state", boolText (p.masterLimitTick.load() >= 0.5f));
    set ("pad_monitor_state", boolText (p.padMonitor.load() >= 0.5f));
    set ("pad_note_display_state", boolText (p.padNoteDisplay.load() >= 0.5f));
    set ("master_slider_select_state", truncated (p.masterSliderSelect.load()));
    set ("second_panel_tab_state", truncated (p.secondPanelTabState.load()));
    set ("second_panel_last_tab", p.secondPanelLastTab.load());
    set ("editor_width", p.editorWidth.load());
    set ("editor_height", p.editorHeight.load());

    if (auto* presets = p.presetManager.get())
    {
        const auto current = presets->getCurrentPreset();
        set ("preset_name", current.name);
        set ("preset_category", current.category);
        set ("preset_modified", boolText (presets->modified));
    }

    if (auto* mappings = p.mappingManager.get())
    {
        set ("midi_mapping_name", mappings->getCurrentMappingName());
        set ("midi_mapping_modified", boolText (mappings->modified.load()));
        for (int kit = 1; kit <= kKits; ++kit)
            for (int c = 0; c < kChannels; ++c)
                set (TessarinKovoProcessor::makeChannelNameKey (kit, c), mappings->getInstrumentNameOfKit (kit - 1, c));
    }

    dest.reset();
    if (auto xml = t.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, dest);
}

//==============================================================================
void KovoPluginState::read (TessarinKovoProcessor& p, const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;
    using namespace core::bindings::filesystem;
    auto xml = BoundedXmlReader::parsePluginState (data, sizeInBytes, DocumentLimits::pluginStateBytes);
    if (xml == nullptr || ! xml->hasTagName (p.parameters.state.getType()))
        return;

    auto t = juce::ValueTree::fromXml (*xml);
    if (! t.isValid())
        return;

    auto& router = *p.router;
    auto has = [&t] (const juce::String& key) { return t.hasProperty (key); };
    auto get = [&t] (const juce::String& key) { return t.getProperty (key); };
    auto getInt = [&] (const juce::String& key) { return toInt (get (key)); };
    auto getBool = [&] (const juce::String& key) { return toBool (get (key)); };

    // Clock.
    if (has ("internal_clock_sync"))
        p.internalClockSync.store ((float) toDouble (get ("internal_clock_sync")));
    float bpm = p.internalClockBpm.load();
    if (has ("internal_clock_bpm"))
        bpm = std::clamp ((float) toDouble (get ("internal_clock_bpm")), 40.0f, 240.0f);
    if (p.isStandalone())
    {
        p.internalClockSync.store (0.0f);
        p.internalClockWanted.store (true);
    }
    else
    {
        p.internalClockWanted.store (p.internalClockSync.load() <= 0.5f);
    }
    p.setInternalClockBpm (bpm);

    // MIDI input.
    if (has ("midi_input_device_name"))
    {
        juce::MidiDeviceInfo info;
        info.name = get ("midi_input_device_name").toString();
        info.identifier = get ("midi_input_device_id").toString();
        p.midiInput.selectDevice (info);
    }
    else if (has ("midi_input_device_index"))
    {
        if (getInt ("midi_input_device_index") <= 0)
            p.midiInput.selectDevice (juce::MidiDeviceInfo());
        else
        {
            p.midiInput.close();
            p.notify (TessarinKovoProcessor::Notice::midiInputs);
        }
    }
    if (has ("midi_input_channel"))
        p.setMidiInputChannel (std::clamp (getInt ("midi_input_channel"), 0, 16));

    // A restored id of 0 is no identity: the endpoint keeps the one it drew.
    if (p.linkSender != nullptr && has ("kovo_instance_uuid"))
    {
        const auto id = (std::uint32_t) (get ("kovo_instance_uuid").toString().getLargeIntValue() & 0xffffffff);
        if (id != 0)
            p.linkSender->restoreInstanceId (id);
    }

    if (has ("xy_map_animation_mode"))
        p.xyMapAnimationMode.store (getInt ("xy_map_animation_mode"));
    else if (has ("xy_map_animation"))
        p.xyMapAnimationMode.store (getBool ("xy_map_animation") ? 2 : 0);
    p.notify (TessarinKovoProcessor::Notice::xyAnimationMode);

    if (has ("popup_on_click_close"))
        p.popupOnClickClose.store (getBool ("popup_on_click_close") ? 1 : 0);

    for (int kit = 2; kit <= kKits; ++kit)
        for (int c = 0; c < kChannels; ++c)
        {
            if (has (kitKey (kit, c, "_note")))
                p.setKitNote (kit - 2, c, std::clamp (getInt (kitKey (kit, c, "_note")), 0, 127));
            if (has (kitKey (kit, c, "_note_off")))
                p.setKitNoteOff (kit - 2, c, getBool (kitKey (kit, c, "_note_off")));
            if (has (kitKey (kit, c, "_length")))
                p.setKitLength (kit - 2, c, std::clamp (getInt (kitKey (kit, c, "_length")), 0, 35));
        }

    p.setLinearGrid (readLegacyParamValue (t, "linear_grid", 2));
    p.setSwingGrid (readLegacyParamValue (t, "swing_grid", 3));
    p.setChaosType (get ("chaos_type").toString() == "HARDWARE" ? 1 : 0);

    if (has ("pad_vel_mode"))
        p.padVelocityMode.store (std::clamp (getInt ("pad_vel_mode"), 0, 2));
    if (has ("pad_vel_fixed"))
        p.padVelocityFixed.store (std::clamp (getInt ("pad_vel_fixed"), 1, 127));
    if (has ("pad_vel_min"))
        p.padVelocityMin.store (std::clamp (getInt ("pad_vel_min"), 1, 127));
    if (has ("pad_vel_max"))
        p.padVelocityMax.store (std::clamp (getInt ("pad_vel_max"), 1, 127));
    p.notify (TessarinKovoProcessor::Notice::padVelocity);
    if (has ("pad_routing"))
        p.padRouting.store (std::clamp (getInt ("pad_routing"), 0, 1));

    for (int c = 0; c < kChannels; ++c)
    {
        const auto current = ch (c) + "_harmonic_output_pexa";
        const auto legacy = "receiver_route_" + ch (c);
        if (has (current))
            p.setHarmonicReceiverRoute (c, std::clamp (getInt (current), 0, 36));
        else if (has (legacy))
            p.setHarmonicReceiverRoute (c, std::clamp (getInt (legacy), 0, 36));
        else if (auto child = findParamChild (t, legacy); child.isValid())
            p.setHarmonicReceiverRoute (c, std::clamp (toInt (child.getProperty ("value")), 0, 36));
    }

    for (int c = 0; c < kChannels; ++c)
        if (has ("drum_receiver_route_" + ch (c)))
            p.setDrumReceiverRoute (c, std::clamp (getInt ("drum_receiver_route_" + ch (c)), 0, 36));

    for (int c = 0; c < kChannels; ++c)
    {
        if (has ("harmonic_route_port_" + ch (c)))
            router.setHarmonicOutputPort (c, KovoOutputRouter::migrateLegacyHarmonicPortName (get ("harmonic_route_port_" + ch (c)).toString()));
        if (has ("harmonic_route_ch_" + ch (c)))
            router.setHarmonicMidiChannel (c, std::clamp (getInt ("harmonic_route_ch_" + ch (c)), 1, 16));
        router.refreshHarmonicOutput (c, false);
    }

    bool anyDrumChannel = false;
    for (int c = 0; c < kChannels; ++c)
        anyDrumChannel = anyDrumChannel || has ("drum_route_ch_" + ch (c));
    if (! anyDrumChannel && has ("midi_output_channel"))
    {
        const int channel = std::clamp (getInt ("midi_output_channel"), 1, 16);
        if (channel != 10)
            for (int c = 0; c < kChannels; ++c)
                router.setDrumMidiChannel (c, channel);
    }

    for (int c = 0; c < kChannels; ++c)
    {
        if (has ("drum_route_port_" + ch (c)))
            router.setDrumOutputPort (c, KovoOutputRouter::migrateLegacyDrumPortName (get ("drum_route_port_" + ch (c)).toString()));
        if (has ("drum_route_ch_" + ch (c)))
            router.setDrumMidiChannel (c, std::clamp (getInt ("drum_route_ch_" + ch (c)), 1, 16));
        router.refreshDrumOutput (c);
    }
    router.copyDrumRoutingToAllKits();

    bool anyKitRoute = false;
    for (int kit = 1; kit <= kKits; ++kit)
        for (int c = 0; c < kChannels; ++c)
        {
            const auto port = kitKey (kit, c, "_output_standalone_port");
            const auto midiChannel = kitKey (kit, c, "_output_standalone_midi_channel");
            const auto pexa = kitKey (kit, c, "_output_pexa");
            const auto ios = kitKey (kit, c, "_output_ios");
            const auto iosChannel = kitKey (kit, c, "_output_ios_midi_channel");
            if (has (port))
                router.setKitDrumOutputPort (kit - 1, c, KovoOutputRouter::migrateLegacyDrumPortName (get (port).toString()));
            if (has (midiChannel))
                router.setKitDrumMidiChannel (kit - 1, c, std::clamp (getInt (midiChannel), 1, 16));
            if (has (pexa))
                router.setKitDrumReceiverRoute (kit - 1, c, std::clamp (getInt (pexa), 0, 36));
            if (has (ios))
            {
                router.setKitDrumReceiverRoute (kit - 1, c, std::clamp (getInt (ios), 0, 6));
                // Applied once: the next save writes the route under its current key.
                t.removeProperty (ios, nullptr);
                anyKitRoute = true;
            }
            if (has (iosChannel))
                router.setKitIosMidiChannel (kit - 1, c, std::clamp (getInt (iosChannel), 1, 16));
            anyKitRoute = anyKitRoute || has (port) || has (pexa);
        }
    if (anyKitRoute)
        router.loadActiveKitRouting (false);

    // Theme.
    juce::String theme = p.getThemeName();
    if (has ("theme_name"))
    {
        const auto text = get ("theme_name").toString();
        theme = text.isNotEmpty() && text.containsOnly ("0123456789") ? themeFromNumber (text.getIntValue()) : text;
    }
    else if (has ("color_scheme_mode"))
        theme = themeFromNumber (getInt ("color_scheme_mode"));
    p.setThemeName (theme);
    if (p.themeList != nullptr)
    {
        auto scheme = p.getColourScheme();
        selectThemeByName (*p.themeList, theme, scheme);
        p.setColourScheme (scheme);
    }
    p.pushChannelColoursToLink();
    p.notify (TessarinKovoProcessor::Notice::theme);

    if (has ("drum_note_display"))
        p.setDrumNoteDisplay (get ("drum_note_display").toString());

    auto readSwitch = [&] (const juce::String& key, const juce::String& legacyId, std::atomic<float>& target)
    {
        if (has (key))
            target.store (switchValue (getBool (key)));
        else if (legacyId.isNotEmpty())
            if (auto child = findChildWithId (t, legacyId); child.isValid())
                target.store (switchValue (toDouble (child.getProperty ("value")) >= 0.5));
    };
    readSwitch ("beat_monitor_state", "beat_monitor", p.beatMonitor);
    readSwitch ("master_limit_tick_state", "master_limit_tick", p.masterLimitTick);
    readSwitch ("pad_monitor_state", {}, p.padMonitor);
    readSwitch ("pad_note_display_state", {}, p.padNoteDisplay);

    if (has ("master_slider_select_state"))
        p.masterSliderSelect.store ((float) getInt ("master_slider_select_state"));
    else if (auto child = findChildWithId (t, "master_sliders_toggle"); child.isValid())
        p.masterSliderSelect.store ((float) std::clamp (toDouble (child.getProperty ("value")), -1.0e6, 1.0e6));

    if (has ("second_panel_tab_state"))
        p.secondPanelTabState.store ((float) getInt ("second_panel_tab_state"));
    p.secondPanelLastTab.store (has ("second_panel_last_tab") ? getInt ("second_panel_last_tab") : 5);

    if (has ("editor_width"))
        p.editorWidth.store (getInt ("editor_width"));
    if (has ("editor_height"))
        p.editorHeight.store (getInt ("editor_height"));

    p.notify (TessarinKovoProcessor::Notice::stateRestored);

    // Older global note length becomes kit 1's length where the state has none of its own.
    if (auto child = findParamChild (t, "note_duration"); child.isValid())
    {
        int code = -1;
        switch (truncToInt (toDouble (child.getProperty ("value"))))
        {
            case 0: code = 5; break;
            case 1: code = 4; break;
            case 3: code = 2; break;
            case 4: code = 1; break;
            default: break;
        }
        if (code >= 0)
            for (int c = 0; c < kChannels; ++c)
            {
                const auto id = TessarinKovoProcessor::makeKitParameterId (1, c, 2);
                if (! findParamChild (t, id).isValid())
                {
                    juce::ValueTree param ("PARAM");
                    param.setProperty ("id", id, nullptr);
                    param.setProperty ("value", decimal (code), nullptr);
                    t.appendChild (param, nullptr);
                }
            }
    }

    p.parameters.replaceState (t);
    p.requestResync();

    for (int c = 0; c < kChannels; ++c)
    {
        const auto prefix = TessarinKovoProcessor::makeChannelPrefix (c);
        auto index = [&p] (const juce::String& id) {
            const auto* raw = p.parameters.getRawParameterValue (id);
            return raw != nullptr ? (int) raw->load() : 0;
        };
        const int shape = std::clamp (index (prefix + "harmonic_shape"), 0, 50);
        const int lockCode = std::clamp (index (prefix + "harmonic_lock"), 0, 33);
        p.harmonicShape[c].store (shape);
        p.pendingShape[c].store (shape);
        p.harmonicOctaves[c].store (std::clamp (index (prefix + "harmonic_octaves") + 1, 1, 8));
        p.harmonicTranspose[c].store (std::clamp (index (prefix + "harmonic_transpose") - 4, -4, 4));
        p.harmonicLockCode[c].store (lockCode);
        p.harmonicLockOn[c].store (lockCode != 0 ? 1 : 0);
        p.pendingTimeReset[c].store (1);
    }

    if (auto* presets = p.presetManager.get(); presets != nullptr && has ("preset_name"))
    {
        const bool wasModified = getBool ("preset_modified");
        const auto category = get ("preset_category").toString();
        const auto name = get ("preset_name").toString();
        const auto userFile = safeChildFile (presets->getUserPresetsFolder(), category, name);
        const auto factoryFile = safeChildFile (presets->getFactoryPresetsFolder(), category, name);
        if (name.isEmpty() || userFile == juce::File() || factoryFile == juce::File())
            presets->clearCurrentPreset();
        else
            presets->setCurrentPresetFile (userFile.existsAsFile() || ! factoryFile.existsAsFile() ? userFile : factoryFile);
        presets->modified = wasModified;
        presets->suppressModified.store (true);
        p.notify (TessarinKovoProcessor::Notice::presetChanged);
    }

    if (auto* mappings = p.mappingManager.get(); mappings != nullptr && has ("midi_mapping_name"))
    {
        const bool wasModified = getBool ("midi_mapping_modified");
        const auto name = get ("midi_mapping_name").toString();
        const auto folder = core::bindings::filesystem::getUserKitMappingsFolder();
        auto file = safeChildFile (folder, {}, name);
        if (const auto listed = mappings->findMappingByName (name); file != juce::File() && listed != juce::File())
            file = listed;
        if (name.isEmpty() || file == juce::File())
            mappings->clearCurrentMapping();
        else
            mappings->setCurrentMappingFile (file);
        mappings->modified = wasModified;
        mappings->restoring.store (true);
        p.notify (TessarinKovoProcessor::Notice::mappingChanged);
    }

    if (auto* mappings = p.mappingManager.get())
        for (int kit = 1; kit <= kKits; ++kit)
            for (int c = 0; c < kChannels; ++c)
                if (const auto key = TessarinKovoProcessor::makeChannelNameKey (kit, c); has (key))
                    mappings->setInstrumentName (kit - 1, c, get (key).toString());

    for (int c = 0; c < kChannels; ++c)
        p.pendingHeldStepClear[c].store (1);

    p.notify (TessarinKovoProcessor::Notice::restoreSettled);

    if (p.linkSender != nullptr && ! p.linkThreadStarted.exchange (true) && ! p.linkSender->isThreadRunning())
        p.linkSender->startThread (juce::Thread::Priority::highest);
}
