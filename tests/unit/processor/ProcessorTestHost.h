#pragma once

#include "generator/processor/TessarinKovoProcessor.h"
#include "support/AllocationCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <vector>

// Drives a processor in-process the way a host does: a play head the test controls, one block
// after another, and the MIDI each block emits.
namespace processor_test
{
struct PlayHead final : juce::AudioPlayHead
{
    double bpm = 120.0, ppq = 0.0, sampleRate = 48000.0;
    bool playing = false, looping = false;
    double loopStart = 0.0, loopEnd = 4.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setIsLooping (looping);
        if (looping)
            info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }

    void advance (int n)
    {
        if (! playing)
            return;
        ppq += n / sampleRate * bpm / 60.0;
        if (looping && ppq >= loopEnd)
            ppq = loopStart + std::fmod (ppq - loopStart, loopEnd - loopStart);
    }
};

struct Event
{
    juce::int64 sample; // counted from the first block
    juce::MidiMessage message;
};

// Sets the wrapper type for the processors made while it lives.
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType t) : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = t;
        juce::AudioProcessor::setTypeOfNextNewPlugin (t);
    }
    ~ScopedWrapperType()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }
    juce::AudioProcessor::WrapperType previous;
};

inline std::unique_ptr<TessarinKovoProcessor> makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_Undefined)
{
    ScopedWrapperType scoped (type);
    return std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
}

struct Host
{
    explicit Host (TessarinKovoProcessor& p, double rate = 48000.0, int block = 512) : processor (p), blockSize (block)
    {
        head.sampleRate = rate;
        processor.setPlayHead (&head);
        processor.prepareToPlay (rate, block);
        audio.setSize (2, 4096);
        // A host hands the plug-in a buffer it reserved up front, and keeps it from block to block.
        midi.ensureSize (8192);
    }

    ~Host() { processor.setPlayHead (nullptr); }

    // Runs one block with the given input events (sample offsets inside the block).
    std::vector<Event> block (const std::vector<std::pair<int, juce::MidiMessage>>& input = {}, int n = -1)
    {
        std::size_t unused = 0;
        return block (input, n, unused);
    }

    // The same, counting the heap allocations made inside processBlock alone.
    std::vector<Event> block (const std::vector<std::pair<int, juce::MidiMessage>>& input, int n, std::size_t& allocations)
    {
        if (n < 0)
            n = blockSize;
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
        midi.clear();
        for (const auto& e : input)
            midi.addEvent (e.second, e.first);
        {
            AllocationCounter counter;
            processor.processBlock (view, midi);
            allocations = counter.count();
        }
        std::vector<Event> out;
        for (const auto meta : midi)
            out.push_back ({ elapsed + meta.samplePosition, meta.getMessage() });
        elapsed += n;
        head.advance (n);
        return out;
    }

    std::vector<Event> blocks (int count)
    {
        std::vector<Event> all;
        for (int i = 0; i < count; ++i)
            for (auto& e : block())
                all.push_back (e);
        return all;
    }

    TessarinKovoProcessor& processor;
    PlayHead head;
    int blockSize;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    juce::int64 elapsed = 0;
};

inline void setParameter (TessarinKovoProcessor& p, const juce::String& id, float value)
{
    auto* param = p.getParameterTree().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// Notes that were switched on and never off, keyed by channel and note.
inline int countHungNotes (const std::vector<Event>& events)
{
    int sounding[17][128] = {};
    for (const auto& e : events)
    {
        const auto& m = e.message;
        if (m.isNoteOn())
            ++sounding[m.getChannel()][m.getNoteNumber()];
        else if (m.isNoteOff() && sounding[m.getChannel()][m.getNoteNumber()] > 0)
            --sounding[m.getChannel()][m.getNoteNumber()];
    }
    int hung = 0;
    for (auto& ch : sounding)
        for (int n : ch)
            hung += n;
    return hung;
}
} // namespace processor_test
