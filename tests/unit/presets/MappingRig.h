#pragma once

#include "generator/presets/MidiMappingManager.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "support/ParameterTreeHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// A mapping manager on the generator's real parameter set, with the kit data the processor keeps
// outside the tree held in plain arrays behind the manager's hooks.
namespace mapping_test
{
struct KitData
{
    int notes[3][6] = {};
    int lengths[3][6] = {};
    bool noteOffs[3][6] = {};
    juce::String ports[4][6];
    int channels[4][6] = {};
    int routes[4][6] = {};
    std::array<int, 4> pad { 1, 120, 40, 127 };
    int outputsApplied = 0;
};

struct MappingRig
{
    explicit MappingRig (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_Undefined)
        : processor (makeProcessor (type)),
          tree (*processor, nullptr, "PARAMS", TessarinKovoParameters::createLayout()),
          manager (tree)
    {
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 6; ++c)
            {
                kit.ports[k][c] = "KOVO 1";
                kit.channels[k][c] = 10;
            }
        installHooks();
    }

    static std::unique_ptr<ParameterTreeHost> makeProcessor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto p = std::make_unique<ParameterTreeHost>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return p;
    }

    void installHooks()
    {
        auto& m = manager;
        m.applyKitNote = [this] (int s, int c, int n) { kit.notes[s][c] = n; };
        m.applyKitLength = [this] (int s, int c, int code) { kit.lengths[s][c] = code; };
        m.applyKitNoteOff = [this] (int s, int c, bool on) { kit.noteOffs[s][c] = on; };
        m.queryKitNote = [this] (int s, int c) { return kit.notes[s][c]; };
        m.queryKitLength = [this] (int s, int c) { return kit.lengths[s][c]; };
        m.queryKitNoteOff = [this] (int s, int c) { return kit.noteOffs[s][c]; };
        m.queryStandalonePort = [this] (int k, int c) { return kit.ports[k][c]; };
        m.queryStandaloneChannel = [this] (int k, int c) { return kit.channels[k][c]; };
        m.applyStandalonePort = [this] (int k, int c, const juce::String& p) { kit.ports[k][c] = p; };
        m.applyStandaloneChannel = [this] (int k, int c, int v) { kit.channels[k][c] = v; };
        m.queryReceiverRoute = [this] (int k, int c) { return kit.routes[k][c]; };
        m.applyReceiverRoute = [this] (int k, int c, int r) { kit.routes[k][c] = r; };
        m.onOutputsApplied = [this] { ++kit.outputsApplied; };
        m.queryPadVelocity = [this] { return kit.pad; };
        m.applyPadVelocity = [this] (int mode, int fixed, int lo, int hi) { kit.pad = { mode, fixed, lo, hi }; };
    }

    // The current (denormalised) value of a parameter.
    float value (const juce::String& id) const { return tree.getRawParameterValue (id)->load(); }

    void set (const juce::String& id, float v)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    bool apply (const juce::String& xmlText)
    {
        const auto xml = juce::parseXML (xmlText);
        return manager.applyMappingXml (xml.get());
    }

    std::unique_ptr<ParameterTreeHost> processor;
    juce::AudioProcessorValueTreeState tree;
    KitData kit;
    MidiMappingManager manager;
};

inline const char* const channelIds[6] = { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" };

// Runs the message loop for a while so posted calls are delivered.
inline void pumpMessages (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace mapping_test
