#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// One run of the headless test host in its own process, fed a script; several can run at once.
class HeadlessHostProcess
{
public:
    struct MidiEvent
    {
        juce::int64 sample = 0;
        std::vector<std::uint8_t> bytes;
    };

    HeadlessHostProcess();
    ~HeadlessHostProcess();

    // Starts the host on a bundle with the given script; extra arguments such as "--realtime".
    bool start (const juce::String& bundlePath, const juce::String& script,
                const juce::StringArray& extraArgs = {}, const juce::StringPairArray& environment = {});

    // Waits for the process to end (killing it after the timeout); false when it had to be killed.
    bool waitForExit (int timeoutMs);

    juce::StringArray lines() const;
    std::vector<MidiEvent> midiEvents() const;
    int exitCode() const { return exitCodeValue; }

    // Runs a script to the end and returns the host's output lines.
    static juce::StringArray run (const juce::String& bundlePath, const juce::String& script,
                                  const juce::StringArray& extraArgs = {}, int timeoutMs = 120000);

private:
    juce::TemporaryFile scriptFile { ".txt" };
    juce::TemporaryFile outputFile { ".out" };
    int pid = -1;
    int exitCodeValue = -1;
};
