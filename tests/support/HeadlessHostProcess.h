#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// One run of the headless test host in its own process, fed a script; several can run at once.
//
// Every bundle test checks the host's output for "error <text>" lines (a misspelt parameter name,
// a state file that could not be read or written, an unknown command, a bundle that did not load):
//
//     HeadlessHostProcess host;
//     ASSERT_TRUE (host.start (TESSARIN_KOVO_VST3, script));
//     ASSERT_TRUE (host.endsCleanly (60000));            // exited in time, code 0, no error line
//
//     const auto out = HeadlessHostProcess::run (bundle, script);
//     EXPECT_TRUE (HeadlessHostProcess::noErrorLines (out));
//
// Several bundles in one host process, as a musician's host runs them: each is a track, numbered
// in the order given; the script's "track <n>" picks the track its next commands address.
//
//     ASSERT_TRUE (host.start ({ TESSARIN_LUMO_VST3, TESSARIN_KOVO_VST3 }, script));
//     const auto generated = host.midiEvents (1);
class HeadlessHostProcess
{
public:
    struct MidiEvent
    {
        int track = 0;
        juce::int64 sample = 0;
        std::vector<std::uint8_t> bytes;
    };

    HeadlessHostProcess();
    ~HeadlessHostProcess();

    // Starts the host on a bundle with the given script; extra arguments such as "--realtime".
    bool start (const juce::String& bundlePath, const juce::String& script,
                const juce::StringArray& extraArgs = {}, const juce::StringPairArray& environment = {});
    // The same with several bundles in the one process.
    bool start (const juce::StringArray& bundlePaths, const juce::String& script,
                const juce::StringArray& extraArgs = {}, const juce::StringPairArray& environment = {});

    // Starts the host reading its commands from send(), so a test gives each when its moment has
    // come instead of guessing how long to sleep. It waits for the next command without running
    // blocks; it ends on "quit" or closeInput().
    bool startWithCommands (const juce::String& bundlePath, const juce::StringArray& extraArgs = {},
                            const juce::StringPairArray& environment = {});
    bool startWithCommands (const juce::StringArray& bundlePaths, const juce::StringArray& extraArgs = {},
                            const juce::StringPairArray& environment = {});
    bool send (const juce::String& command);
    void closeInput();

    // Waits for the process to end (killing it after the timeout); false when it had to be killed.
    bool waitForExit (int timeoutMs);
    // True once the process has ended by itself (its exit code is then known); never kills it.
    bool hasEnded();

    // Waits for the exit, then passes only when the host ended by itself with code 0 and printed
    // no error line; the failure message holds the whole output.
    ::testing::AssertionResult endsCleanly (int timeoutMs);

    // Passes when no line is an error line; otherwise names them, followed by the whole output.
    static ::testing::AssertionResult noErrorLines (const juce::StringArray& lines);

    juce::StringArray lines() const;
    // Every MIDI event printed so far, of all tracks; or of one track alone.
    std::vector<MidiEvent> midiEvents() const;
    std::vector<MidiEvent> midiEvents (int track) const;
    int exitCode() const { return exitCodeValue; }

    // Plays hosts started with startWithCommands side by side, a step of stepMs at a time ("runms"),
    // until `done` holds or the time is up; true when it held. A host started with --realtime plays
    // each step in real time, so the hosts keep pace with each other and with the link between them.
    static bool playTogether (const std::vector<HeadlessHostProcess*>& hosts, const std::function<bool()>& done,
                              int timeoutMs = 30000, int stepMs = 100);

    // Runs a script to the end and returns the host's output lines.
    static juce::StringArray run (const juce::String& bundlePath, const juce::String& script,
                                  const juce::StringArray& extraArgs = {}, int timeoutMs = 120000);

private:
    juce::TemporaryFile scriptFile { ".txt" };
    juce::TemporaryFile outputFile { ".out" };
    bool spawn (const juce::StringArray& bundlePaths, bool withScript, const juce::StringArray& extraArgs,
                const juce::StringPairArray& environment);

    int pid = -1;
    int commandPipe = -1;   // write end of the host's standard input, when it takes commands
    int exitCodeValue = -1;
};
