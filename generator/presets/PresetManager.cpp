#include "generator/presets/PresetManager.h"

#include "generator/engine/ChannelSet.h"
#include "generator/presets/format/PresetKeys.h"
#include "generator/presets/format/PresetTexts.h"
#include "generator/presets/format/PresetValueForms.h"
#include "generator/processor/state/KovoPluginState.h"
#include "generator/processor/PresetTarget.h"

#include <cmath>

namespace
{
constexpr int kDescriptionLimit = 1000;

bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

const juce::XmlElement* firstParamWithId (const juce::XmlElement& preset, const juce::String& id)
{
    for (auto* child : preset.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}

int tutorialTabFromText (const juce::String& text)
{
    const auto t = text.toUpperCase();
    if (t == "LINEAR")              return 1;
    if (t == "VELOCITY")            return 2;
    if (t == "NOTE" || t == "KIT")  return 3;
    if (t == "HARMONIC")            return 4;
    return 0;
}

// Everything a document asks of the generator, worked out before anything is applied, so that a
// document refused halfway changes nothing.
struct LoadPlan
{
    struct Change
    {
        enum Kind { parameter, masterSlider, swingGrid, linearGrid, chaosType } kind = parameter;
        juce::RangedAudioParameter* target = nullptr;
        float plain = 0.0f;
        int value = 0;
    };

    struct HarmonicOutput
    {
        std::optional<juce::String> port;
        std::optional<int> midiChannel, receiverRoute;
    };

    std::vector<Change> changes;
    bool chaosTypeRead = false;
    bool outputsRead = false;
    HarmonicOutput outputs[ChannelSet::kNumChannels];
    std::vector<PresetManager::PassThroughParam> passThrough;
    std::optional<float> tempo;

    bool hasTutorial = false;
    int tutorialTab = 0;
    float tutorialX = 0.5f, tutorialY = 0.2f, tutorialW = 0.3f, tutorialH = 0.4f, tutorialTipY = 0.3f;
    juce::String tutorialTipSide;
};

// The attribute as a decimal, or the default when absent; nothing for a hostile value.
std::optional<float> decimalAttribute (const juce::XmlElement& e, const char* name, float fallback)
{
    if (! e.hasAttribute (name))
        return fallback;
    const auto n = readPresetNumber (e.getStringAttribute (name));
    return n ? std::optional<float> ((float) *n) : std::nullopt;
}
} // namespace

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& tree, PresetTarget* generator)
    : core::bindings::presets::PresetManager(), processor (p), parameters (tree), target (generator)
{
}

PresetManager::PresetManager (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& tree, Folders folders,
                              const EmbeddedResourceSet* factorySet, PresetTarget* generator)
    : core::bindings::presets::PresetManager (std::move (folders), factorySet), processor (p), parameters (tree),
      target (generator)
{
}

PresetManager::~PresetManager() = default;

juce::var PresetManager::findPresetParamValue (const juce::XmlElement& preset, const juce::String& id)
{
    if (auto* child = firstParamWithId (preset, id))
        return child->getStringAttribute ("value");
    return {};
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml()
{
    auto root = std::make_unique<juce::XmlElement> ("TessarinKovo");
    root->setAttribute ("version", "2.0.0");
    root->setAttribute ("presetVersion", "2.0");

    auto* gen = target;
    if (gen != nullptr)
        root->setAttribute ("bpm", (int) std::trunc (gen->getInternalClockBpm()));
    if (author.isNotEmpty())
        root->setAttribute ("author", author);
    if (description.isNotEmpty())
        root->createNewChildElement ("Description")->addTextElement (description.substring (0, kDescriptionLimit));

    auto addParam = [&root] (const juce::String& id, const juce::String& value) {
        auto* e = root->createNewChildElement ("PARAM");
        e->setAttribute ("id", id);
        e->setAttribute ("value", value);
    };

    for (auto* base : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (p == nullptr)
            continue;
        const auto id = p->getParameterID();
        if (! isStoredPresetParameter (id))
            continue;
        auto* e = root->createNewChildElement ("PARAM");
        e->setAttribute ("id", toPresetKey (id));
        if (const auto text = presetValueText (*p, id))
            e->setAttribute ("value", *text);
    }

    if (gen != nullptr)
    {
        addParam (toPresetKey ("master_sliders_toggle"), juce::String (gen->getMasterSliderSelect()));
        addParam ("linear_grid", linearGridNames()[juce::jlimit (0, 5, gen->getLinearGrid())]);
        addParam ("swing_grid", swingGridNames()[juce::jlimit (0, 5, gen->getSwingGrid())]);
        addParam ("chaos_type", gen->getChaosType() == 1 ? "HARDWARE" : "KOVO");
        for (int c = 0; c < ChannelSet::kNumChannels; ++c)
        {
            const auto prefix = juce::String (ChannelSet::channelId (c)) + "_harmonic_output_";
            if (gen->isStandaloneBuild())
            {
                addParam (prefix + "standalone_port", gen->getHarmonicOutputPort (c));
                addParam (prefix + "standalone_midi_channel", juce::String (juce::jlimit (1, 16, gen->getHarmonicMidiChannel (c))));
            }
            else
            {
                addParam (prefix + "pexa", juce::String (juce::jlimit (0, PresetTarget::kMaxReceiverRoute,
                                                                       (int) gen->getHarmonicReceiverRoute (c))));
            }
        }
    }

    for (const auto& kept : passThroughParams)
        addParam (kept.id, kept.value);
    return root;
}

//==============================================================================
bool PresetManager::applyPresetXml (const juce::XmlElement* preset)
{
    if (preset == nullptr || ! onMessageThread())
        return false;
    if (preset->getChildByName ("PARAM") == nullptr)
        return false; // not a preset at all (a kit mapping, a theme, an empty document)

    auto* gen = target;
    const bool arp = gen == nullptr || gen->isLoadArpEnabled();
    const bool sequence = gen == nullptr || gen->isLoadSequenceEnabled();

    LoadPlan plan;
    using Change = LoadPlan::Change;

    for (auto* child : preset->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = fromPresetKey (child->getStringAttribute ("id"));
        if (isKitOrNoteKey (id) || id.contains ("_harmonic_output_") || id.startsWith ("receiver_route_")
            || id == "beat_monitor" || id == "master_limit_tick")
            continue;
        if (gen != nullptr && ! (isHarmonicGroupKey (id) ? arp : sequence))
            continue;

        const auto value = child->getStringAttribute ("value");
        const auto rule = presetValueRuleFor (id);
        switch (rule)
        {
            case PresetValueRule::masterSlider:
                if (gen != nullptr)
                {
                    const auto n = readPresetNumber (value);
                    if (! n)
                        return false;
                    plan.changes.push_back ({ Change::masterSlider, nullptr, 0.0f, (int) std::trunc (*n) });
                }
                break;
            case PresetValueRule::swingGrid:
                if (const int i = swingGridIndexFromText (value); gen != nullptr && i >= 0)
                    plan.changes.push_back ({ Change::swingGrid, nullptr, 0.0f, i });
                break;
            case PresetValueRule::linearGrid:
                if (const int i = linearGridIndexFromText (value); gen != nullptr && i >= 0)
                    plan.changes.push_back ({ Change::linearGrid, nullptr, 0.0f, i });
                break;
            case PresetValueRule::chaosType:
                if (gen != nullptr)
                {
                    plan.changes.push_back ({ Change::chaosType, nullptr, 0.0f, value == "HARDWARE" ? 1 : 0 });
                    plan.chaosTypeRead = true;
                }
                break;
            default:
            {
                auto* target = parameters.getParameter (id);
                const auto reading = readPresetValue (target, rule, value);
                if (reading.outcome == PresetValueReading::refuse)
                    return false;
                if (reading.outcome == PresetValueReading::apply)
                    plan.changes.push_back ({ Change::parameter, target, reading.plain, 0 });
                break;
            }
        }
    }

    if (gen != nullptr && arp)
    {
        plan.outputsRead = true;
        auto keep = [&plan, preset] (const juce::String& id) {
            if (auto* child = firstParamWithId (*preset, id))
                plan.passThrough.push_back ({ id, child->getStringAttribute ("value") });
        };
        auto integerEntry = [preset] (const juce::String& id, std::optional<int>& out) {
            if (auto* child = firstParamWithId (*preset, id))
            {
                const auto n = readPresetNumber (child->getStringAttribute ("value"));
                if (! n)
                    return false;
                out = (int) std::trunc (*n);
            }
            return true;
        };
        for (int c = 0; c < ChannelSet::kNumChannels; ++c)
        {
            const auto prefix = juce::String (ChannelSet::channelId (c)) + "_harmonic_output_";
            auto& out = plan.outputs[c];
            if (gen->isStandaloneBuild())
            {
                if (auto* port = firstParamWithId (*preset, prefix + "standalone_port"))
                    out.port = port->getStringAttribute ("value");
                if (! integerEntry (prefix + "standalone_midi_channel", out.midiChannel))
                    return false;
                keep (prefix + "pexa");
                keep (prefix + "ios");
            }
            else
            {
                keep (prefix + "ios");
                if (! integerEntry (prefix + "pexa", out.receiverRoute))
                    return false;
                keep (prefix + "standalone_port");
                keep (prefix + "standalone_midi_channel");
            }
        }
    }

    if (gen != nullptr && gen->isStandaloneBuild() && preset->hasAttribute ("bpm"))
    {
        const auto text = preset->getStringAttribute ("bpm");
        if (! readPresetNumber (text))
            return false;
        plan.tempo = (float) juce::jlimit (40, 240, KovoPluginState::toInt (text));
    }

    if (preset->hasAttribute ("tutorialTab"))
    {
        plan.hasTutorial = true;
        plan.tutorialTab = tutorialTabFromText (preset->getStringAttribute ("tutorialTab"));
        const auto x = decimalAttribute (*preset, "tutorialX", 0.5f), y = decimalAttribute (*preset, "tutorialY", 0.2f),
                   w = decimalAttribute (*preset, "tutorialW", 0.3f), h = decimalAttribute (*preset, "tutorialH", 0.4f),
                   tip = decimalAttribute (*preset, "tutorialTipY", 0.3f);
        if (! x || ! y || ! w || ! h || ! tip)
            return false;
        plan.tutorialX = *x;
        plan.tutorialY = *y;
        plan.tutorialW = *w;
        plan.tutorialH = *h;
        plan.tutorialTipY = *tip;
        plan.tutorialTipSide = preset->getStringAttribute ("tutorialTipSide", "left");
    }

    // Nothing was changed so far; from here the document is applied.
    for (const auto& change : plan.changes)
    {
        switch (change.kind)
        {
            case Change::parameter:    setPresetParameter (*change.target, change.plain); break;
            case Change::masterSlider: gen->setMasterSliderSelection (change.value); break;
            case Change::swingGrid:    gen->setSwingGrid (change.value); break;
            case Change::linearGrid:   gen->setLinearGrid (change.value); break;
            case Change::chaosType:    gen->setChaosType (change.value); break;
        }
    }

    if (gen != nullptr && ! plan.chaosTypeRead && sequence)
        gen->setChaosType (0);

    if (plan.outputsRead)
    {
        passThroughParams = plan.passThrough;
        for (int c = 0; c < ChannelSet::kNumChannels; ++c)
        {
            const auto& out = plan.outputs[c];
            if (out.port)
                gen->setHarmonicOutputPort (c, *out.port);
            if (out.midiChannel)
            {
                const int midiChannel = juce::jlimit (1, 16, *out.midiChannel);
                if (midiChannel != gen->getHarmonicMidiChannel (c))
                {
                    gen->setHarmonicMidiChannel (c, midiChannel);
                    gen->refreshHarmonicOutput (c, true);
                }
            }
            if (out.receiverRoute)
                gen->setHarmonicReceiverRoute (c, *out.receiverRoute);
        }
    }

    if (gen != nullptr)
    {
        gen->requestResync();
        if (plan.tempo)
        {
            gen->setInternalClockBpm (*plan.tempo);
            gen->requestEngineRefresh();
        }
    }

    author = preset->getStringAttribute ("author");
    description = {};
    for (auto* child : preset->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Description"))
        {
            description = child->getAllSubText().substring (0, kDescriptionLimit);
            break;
        }

    if (plan.hasTutorial)
    {
        tutorialTab = plan.tutorialTab;
        tutorialX = plan.tutorialX;
        tutorialY = plan.tutorialY;
        tutorialW = plan.tutorialW;
        tutorialH = plan.tutorialH;
        tutorialTipY = plan.tutorialTipY;
        tutorialTipSide = plan.tutorialTipSide;
    }
    else
    {
        tutorialTab = -1;
    }

    modified = false;
    return true;
}

//==============================================================================
void PresetManager::applyRandomMix (std::vector<std::unique_ptr<juce::XmlElement>>& presets, juce::Random& random)
{
    if (presets.empty() || ! onMessageThread())
        return;

    for (auto* base : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (p == nullptr)
            continue;
        const auto id = p->getParameterID();
        if (isKitOrNoteKey (id))
            continue;

        const auto& drawn = presets[(size_t) random.nextInt ((int) presets.size())];
        if (drawn == nullptr)
            continue;
        const juce::XmlElement* entry = nullptr;
        for (auto* child : drawn->getChildWithTagNameIterator ("PARAM"))
            if (fromPresetKey (child->getStringAttribute ("id")) == id)
            {
                entry = child;
                break;
            }
        if (entry == nullptr)
            continue;

        const auto reading = readPresetValue (p, presetValueRuleFor (id), entry->getStringAttribute ("value"));
        if (reading.outcome == PresetValueReading::apply)
            setPresetParameter (*p, reading.plain);
    }
}

//==============================================================================
void PresetManager::rememberLastPreset()
{
    auto* gen = target;
    auto* settings = gen != nullptr ? gen->lastPresetSettings() : nullptr;
    if (settings == nullptr)
        return;
    const auto current = getCurrentPreset();
    settings->setValue ("last_preset_name", current.name);
    settings->setValue ("last_preset_category", current.category);
    settings->saveIfNeeded();
}
