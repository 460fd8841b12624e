#pragma once

#include "GoldenRun.h"

#include <functional>
#include <string>
#include <vector>

// What the golden recordings play: every factory preset, and a table of drum cases.
namespace golden
{
// One run's name in the fixtures ("<build> <case>") and everything it emitted.
struct Recording
{
    std::string key;
    std::vector<std::string> lines;
};

struct FactoryPreset
{
    juce::String category, name;
    juce::File file;
    double bpm = 120.0;
};

// The factory presets the library installs from the embedded resources, in its order.
std::vector<FactoryPreset> factoryPresets();

// Loads the preset into a fresh generator and plays four bars at its tempo from the start, a
// chord held on the input (changed halfway), then stops.
Recording playPreset (const FactoryPreset& preset, Build build);

struct DrumCase
{
    const char* name;
    // Plain values set before the transport starts.
    std::vector<std::pair<const char*, float>> parameters {};
    // Anything else set up first (kit data, grids, chaos type, a held chord).
    std::function<void (GoldenRun&)> setUp {};
    double sampleRate = 48000.0;
    std::vector<int> blockSizes { 512 }; // cycled
    double bpm = 120.0;
    double bars = 4.0;
    // Called before each block while playing (jumps, stops, automation, pad hits).
    std::function<void (GoldenRun&, int block)> during {};
    // Uses the host's play head (position, jump, loop) or the link, which the standalone program
    // does not have.
    bool pluginOnly = false;
    // Uses the standalone program's own input or its input channel, which the plug-in does not have.
    bool standaloneOnly = false;
};

const std::vector<DrumCase>& drumCases();
const DrumCase& drumCase (const std::string& name);

// Plays the case in a fresh generator from position 0, then stops.
Recording playDrumCase (const DrumCase& c, Build build);
} // namespace golden
