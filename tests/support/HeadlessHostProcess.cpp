#include "support/HeadlessHostProcess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

HeadlessHostProcess::HeadlessHostProcess() = default;

HeadlessHostProcess::~HeadlessHostProcess()
{
    closeInput();
    if (pid > 0)
        waitForExit (0);
}

bool HeadlessHostProcess::start (const juce::String& bundlePath, const juce::String& script,
                                 const juce::StringArray& extraArgs, const juce::StringPairArray& environment)
{
    return start (juce::StringArray { bundlePath }, script, extraArgs, environment);
}

bool HeadlessHostProcess::start (const juce::StringArray& bundlePaths, const juce::String& script,
                                 const juce::StringArray& extraArgs, const juce::StringPairArray& environment)
{
    if (! scriptFile.getFile().replaceWithText (script))
        return false;
    return spawn (bundlePaths, true, extraArgs, environment);
}

bool HeadlessHostProcess::startWithCommands (const juce::String& bundlePath, const juce::StringArray& extraArgs,
                                             const juce::StringPairArray& environment)
{
    return startWithCommands (juce::StringArray { bundlePath }, extraArgs, environment);
}

bool HeadlessHostProcess::startWithCommands (const juce::StringArray& bundlePaths, const juce::StringArray& extraArgs,
                                             const juce::StringPairArray& environment)
{
    return spawn (bundlePaths, false, extraArgs, environment);
}

bool HeadlessHostProcess::send (const juce::String& command)
{
    if (commandPipe < 0)
        return false;
    const auto line = (command + "\n").toStdString();
    size_t written = 0;
    while (written < line.size())
    {
        const auto n = ::write (commandPipe, line.data() + written, line.size() - written);
        if (n <= 0)
            return false;
        written += (size_t) n;
    }
    return true;
}

void HeadlessHostProcess::closeInput()
{
    if (commandPipe >= 0)
        ::close (commandPipe);
    commandPipe = -1;
}

bool HeadlessHostProcess::spawn (const juce::StringArray& bundlePaths, bool withScript, const juce::StringArray& extraArgs,
                                 const juce::StringPairArray& environment)
{
    juce::StringArray args { TESSARIN_HEADLESS_HOST };
    for (auto& path : bundlePaths)
        args.addArray (juce::StringArray { "--plugin", path });
    if (withScript)
        args.addArray (juce::StringArray { "--script", scriptFile.getFile().getFullPathName() });
    args.addArray (extraArgs);

    std::vector<std::string> argStore, envStore;
    for (auto& a : args)
        argStore.push_back (a.toStdString());
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry (*e);
        if (! environment.containsKey (entry.upToFirstOccurrenceOf ("=", false, false)))
            envStore.push_back (*e);
    }
    for (auto& key : environment.getAllKeys())
        envStore.push_back ((key + "=" + environment[key]).toStdString());

    std::vector<char*> argv, envp;
    for (auto& s : argStore) argv.push_back (s.data());
    argv.push_back (nullptr);
    for (auto& s : envStore) envp.push_back (s.data());
    envp.push_back (nullptr);

    int input[2] = { -1, -1 };
    if (! withScript && ::pipe2 (input, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto outPath = outputFile.getFile().getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (withScript)
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2 (&actions, input[0], 0);

    pid_t child = -1;
    const int rc = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    if (! withScript)
    {
        ::close (input[0]);
        if (rc == 0)
            commandPipe = input[1];
        else
            ::close (input[1]);
    }
    if (rc != 0)
        return false;
    pid = child;
    return true;
}

bool HeadlessHostProcess::hasEnded()
{
    if (pid <= 0)
        return true;
    int status = 0;
    if (::waitpid (pid, &status, WNOHANG) != pid)
        return false;
    exitCodeValue = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    pid = -1;
    return true;
}

bool HeadlessHostProcess::waitForExit (int timeoutMs)
{
    if (pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    int status = 0;
    for (;;)
    {
        const auto r = ::waitpid (pid, &status, WNOHANG);
        if (r == pid)
        {
            exitCodeValue = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            pid = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            exitCodeValue = -1;
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

::testing::AssertionResult HeadlessHostProcess::endsCleanly (int timeoutMs)
{
    const bool exited = waitForExit (timeoutMs);
    const auto out = lines();
    if (! exited)
        return ::testing::AssertionFailure() << "the host was still running after " << timeoutMs << " ms\n"
                                             << out.joinIntoString ("\n");
    if (exitCodeValue != 0)
        return ::testing::AssertionFailure() << "the host exited with " << exitCodeValue << "\n" << out.joinIntoString ("\n");
    return noErrorLines (out);
}

::testing::AssertionResult HeadlessHostProcess::noErrorLines (const juce::StringArray& lines)
{
    juce::StringArray errors;
    for (const auto& line : lines)
        if (line == "error" || line.startsWith ("error "))
            errors.add (line);
    if (errors.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << errors.joinIntoString ("\n") << "\n--- whole output:\n"
                                         << lines.joinIntoString ("\n");
}

juce::StringArray HeadlessHostProcess::lines() const
{
    juce::StringArray result;
    outputFile.getFile().readLines (result);
    result.removeEmptyStrings();
    return result;
}

std::vector<HeadlessHostProcess::MidiEvent> HeadlessHostProcess::midiEvents() const
{
    std::vector<MidiEvent> events;
    for (auto& line : lines())
    {
        // "out <sample> <hex..>" from a host of one bundle, "track <n> out <sample> <hex..>" from one of several.
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        MidiEvent e;
        if (tokens[0] == "track" && tokens[2] == "out")
        {
            e.track = tokens[1].getIntValue();
            tokens.removeRange (0, 2);
        }
        else if (tokens[0] != "out")
            continue;
        e.sample = tokens[1].getLargeIntValue();
        for (int i = 2; i < tokens.size(); ++i)
            e.bytes.push_back ((std::uint8_t) tokens[i].getHexValue32());
        events.push_back (std::move (e));
    }
    return events;
}

bool HeadlessHostProcess::playTogether (const std::vector<HeadlessHostProcess*>& hosts, const std::function<bool()>& done,
                                        int timeoutMs, int stepMs)
{
    // A few steps stay queued ahead, so no host waits for its next command while the test looks at
    // the others: a real-time host that fell behind would play its blocks at once to catch up.
    constexpr int ahead = 4;
    static std::atomic<int> steps { 0 };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    std::vector<juce::String> queued;
    const auto queue = [&]
    {
        const auto marker = "echo step " + juce::String (++steps);
        for (auto* host : hosts)
            if (! host->send ("runms " + juce::String (stepMs)) || ! host->send (marker))
                return false;
        queued.push_back (marker);
        return true;
    };
    for (int i = 0; i < ahead; ++i)
        if (! queue())
            return false;
    while (! done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Each host prints a marker once it has played the steps before it.
        for (auto* host : hosts)
            while (! host->lines().contains (queued.front()))
            {
                if (std::chrono::steady_clock::now() >= deadline || host->hasEnded())
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        queued.erase (queued.begin());
        if (! queue())
            return false;
    }
    return true;
}

std::vector<HeadlessHostProcess::MidiEvent> HeadlessHostProcess::midiEvents (int track) const
{
    auto events = midiEvents();
    events.erase (std::remove_if (events.begin(), events.end(), [track] (const MidiEvent& e) { return e.track != track; }),
                  events.end());
    return events;
}

juce::StringArray HeadlessHostProcess::run (const juce::String& bundlePath, const juce::String& script,
                                            const juce::StringArray& extraArgs, int timeoutMs)
{
    HeadlessHostProcess host;
    if (! host.start (bundlePath, script, extraArgs))
        return { "error spawn failed" };
    host.waitForExit (timeoutMs);
    return host.lines();
}
