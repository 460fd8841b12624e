#pragma once

#include "generator/presets/PresetManager.h"
#include "generator/presets/format/PresetFile.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "unit/processor/ProcessorTestHost.h"

#include <map>
#include <stdexcept>

// What a preset can touch in a generator, captured so tests can compare before and after.
namespace preset_test
{
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
constexpr auto vst3 = juce::AudioProcessor::wrapperType_VST3;

struct GeneratorSnapshot
{
    std::map<juce::String, float> parameters; // plain values by id
    int masterSlider = 0, linearGrid = 0, swingGrid = 0, chaosType = 0;
    float tempo = 0.0f;
    juce::StringArray outputs; // per channel: route, port and MIDI channel
    juce::String author, description, currentName;
    bool modified = false;

    static GeneratorSnapshot of (TessarinKovoProcessor& p)
    {
        GeneratorSnapshot s;
        for (auto* base : p.getParameters())
            if (auto* rp = dynamic_cast<juce::RangedAudioParameter*> (base))
                s.parameters[rp->getParameterID()] = rp->convertFrom0to1 (rp->getValue());
        s.masterSlider = p.getMasterSliderSelect();
        s.linearGrid = p.getLinearGrid();
        s.swingGrid = p.getSwingGrid();
        s.chaosType = p.getChaosType();
        s.tempo = p.getInternalClockBpm();
        for (int c = 0; c < 6; ++c)
            s.outputs.add (juce::String (p.getHarmonicReceiverRoute (c)) + " " + p.getHarmonicOutputPort (c) + " "
                           + juce::String (p.getHarmonicMidiChannel (c)));
        auto& presets = *p.presetManager;
        s.author = presets.author;
        s.description = presets.description;
        s.currentName = presets.getCurrentName();
        s.modified = presets.modified.load();
        return s;
    }

    // The ids whose values differ, for readable failures.
    juce::StringArray differences (const GeneratorSnapshot& other) const
    {
        juce::StringArray out;
        for (const auto& [id, value] : parameters)
            if (other.parameters.at (id) != value)
                out.add (id + " " + juce::String (value, 6) + " vs " + juce::String (other.parameters.at (id), 6));
        auto field = [&out] (const char* name, const juce::String& a, const juce::String& b) {
            if (a != b)
                out.add (juce::String (name) + " " + a + " vs " + b);
        };
        field ("master slider", juce::String (masterSlider), juce::String (other.masterSlider));
        field ("linear grid", juce::String (linearGrid), juce::String (other.linearGrid));
        field ("swing grid", juce::String (swingGrid), juce::String (other.swingGrid));
        field ("chaos type", juce::String (chaosType), juce::String (other.chaosType));
        field ("tempo", juce::String (tempo), juce::String (other.tempo));
        field ("outputs", outputs.joinIntoString (","), other.outputs.joinIntoString (","));
        field ("author", author, other.author);
        field ("description", description, other.description);
        field ("current", currentName, other.currentName);
        field ("modified", modified ? "1" : "0", other.modified ? "1" : "0");
        return out;
    }
};

inline juce::RangedAudioParameter& param (TessarinKovoProcessor& p, const juce::String& id)
{
    // An exception fails the test where a jassert would vanish from the build that runs it.
    auto* rp = p.getParameterTree().getParameter (id);
    if (rp == nullptr)
        throw std::invalid_argument ("no parameter " + id.toStdString());
    return *rp;
}

inline float plain (TessarinKovoProcessor& p, const juce::String& id)
{
    auto& rp = param (p, id);
    return rp.convertFrom0to1 (rp.getValue());
}

// A preset document from its PARAM entries, with optional root attributes.
inline std::unique_ptr<juce::XmlElement> presetOf (std::initializer_list<std::pair<const char*, const char*>> params,
                                                   std::initializer_list<std::pair<const char*, const char*>> attributes = {},
                                                   const char* rootName = "TessarinKovo")
{
    auto root = std::make_unique<juce::XmlElement> (rootName);
    for (const auto& [name, value] : attributes)
        root->setAttribute (name, value);
    for (const auto& [id, value] : params)
    {
        auto* e = root->createNewChildElement ("PARAM");
        e->setAttribute ("id", id);
        e->setAttribute ("value", value);
    }
    return root;
}

// The value text the document holds for a file id; "<none>" without an entry.
inline juce::String valueIn (const juce::XmlElement& preset, const juce::String& fileId)
{
    for (auto* e : preset.getChildWithTagNameIterator ("PARAM"))
        if (e->getStringAttribute ("id") == fileId)
            return e->hasAttribute ("value") ? e->getStringAttribute ("value") : "<no value>";
    return "<none>";
}
} // namespace preset_test
