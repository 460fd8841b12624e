#pragma once

#include "generator/processor/TessarinKovoProcessor.h"
#include "unit/harmonic/HarmonicTestFakes.h"
#include "unit/processor/ProcessorTestHost.h"

#include <memory>
#include <string>
#include <vector>

// One generator played from a script with every random source seeded, recording everything it
// emits, one line per event in the order it left:
//
//     H <sample> <bytes>                                    the host's MIDI buffer
//     L <block start> on|off r<receiver> c<channel> l<lane> n<note> v<velocity> d<ms>
//                                                           a note handed to the link (plug-in)
//     P <device> <sample> <bytes>                           a system MIDI output (standalone)
//     V <window start> <port> <bytes>                       the program's own ports (standalone),
//                                                           read after every 16384 samples or so
//
// Samples count from the first block; bytes are lower-case hex. The plug-in build routes the
// harmonic channels to receivers 1..6 and four drum channels to receivers; the standalone program
// sends its harmonic and drum outputs to system devices, some of them shared, and plays the chord
// it receives from a system input.
namespace golden
{
enum class Build
{
    plugin,
    standalone
};

const char* buildName (Build build);

class GoldenRun
{
public:
    GoldenRun (Build build, double sampleRate, int maximumBlockSize);
    ~GoldenRun();

    TessarinKovoProcessor& processor() { return *generator; }
    Build getBuild() const { return build; }
    double getSampleRate() const { return sampleRate; }

    // Transport, before the next block. The standalone program plays its own clock, so it has no
    // position, jump or loop.
    void setTempo (double bpm);
    void play();
    void stop();
    void jumpTo (double ppq);
    void loop (double startPpq, double endPpq);
    double position() const { return head.ppq; }

    // Keys pressed or released on the MIDI input, at the start of the next block.
    void press (const std::vector<int>& notes, int velocity);
    void release (const std::vector<int>& notes);
    // Any message on the MIDI input, at the start of the next block (the standalone program takes
    // it from its keyboard, without an offset).
    void send (const juce::MidiMessage& message, int offset = 0);
    // A message on the standalone program's own input port, as its platform thread delivers it.
    void sendToOwnInput (const juce::MidiMessage& message);

    // Sets a parameter by its plain value, as a host's automation does.
    void setParameter (const juce::String& id, float value);

    // Prepares again, as a host does on a sample-rate change; the harmonic seeds are fixed again.
    void prepare (double newSampleRate, int maximumBlockSize);

    // Runs one block of n samples and records what it emitted.
    void block (int n);
    juce::int64 elapsedSamples() const { return elapsed; }

    // Collects what the own ports still have; call after the last block.
    void finish();
    const std::vector<std::string>& lines() const { return recorded; }

private:
    void configureRouting();
    void seedHarmonicStates();
    void readOwnPorts();
    void recordVirtualPorts (juce::int64 windowStart);

    const Build build;
    double sampleRate;
    harmonic_test::FakeSystemMidiDevices devices;
    std::shared_ptr<harmonic_test::FakeVirtualState> portState = std::make_shared<harmonic_test::FakeVirtualState>();
    harmonic_test::RecordingLinkQueue link;
    processor_test::PlayHead head;
    std::unique_ptr<TessarinKovoProcessor> generator;

    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::vector<std::pair<int, juce::MidiMessage>> input;
    std::map<juce::String, size_t> deviceSeen;
    size_t portsSeen = 0;
    juce::int64 portWindowStart = 0;
    juce::int64 elapsed = 0;
    std::vector<std::string> recorded;
};
} // namespace golden
