#include "support/SceneHostProcess.h"
#include "support/ScreenCapture.h"
#include "support/Xdotool.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

SceneHostProcess::~SceneHostProcess()
{
    stop (2000);
}

bool SceneHostProcess::start (const juce::String& scene, const Pairs& args, const Pairs& environment, int timeoutMs)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        error = "no DISPLAY (scripts/test.sh starts Xvfb)";
        return false;
    }

    juce::StringArray argList { TESSARIN_SCENE_HOST, "--scene", scene };
    for (auto& [key, value] : args)
        argList.addArray ({ "--" + key, value });

    std::vector<std::string> argStore, envStore;
    for (auto& a : argList)
        argStore.push_back (a.toStdString());
    for (char** e = environ; *e != nullptr; ++e)
    {
        const auto name = juce::String (*e).upToFirstOccurrenceOf ("=", false, false);
        if (std::none_of (environment.begin(), environment.end(), [&] (auto& p) { return p.first == name; }))
            envStore.push_back (*e);
    }
    for (auto& [key, value] : environment)
        envStore.push_back ((key + "=" + value).toStdString());
    std::vector<char*> argv, envp;
    for (auto& s : argStore) argv.push_back (s.data());
    argv.push_back (nullptr);
    for (auto& s : envStore) envp.push_back (s.data());
    envp.push_back (nullptr);

    int in[2], out[2];
    if (::pipe (in) != 0 || ::pipe (out) != 0)
    {
        error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, in[0], 0);
    posix_spawn_file_actions_adddup2 (&actions, out[1], 1);
    for (int fd : { in[0], in[1], out[0], out[1] })
        posix_spawn_file_actions_addclose (&actions, fd);
    pid_t child = -1;
    const int rc = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    ::close (in[0]);
    ::close (out[1]);
    if (rc != 0)
    {
        ::close (in[1]);
        ::close (out[0]);
        error = "spawn failed";
        return false;
    }
    pid = child;
    toChild = in[1];
    fromChild = out[0];
    reader = std::thread ([this] { readOutput(); });

    juce::String ready;
    if (! waitForLine ("ready ", timeoutMs, &ready))
    {
        const auto seen = allLines().joinIntoString (" | ");
        error = "scene '" + scene + "' never showed" + (seen.isNotEmpty() ? ": " + seen : juce::String());
        stop (1000);
        return false;
    }
    const auto words = juce::StringArray::fromTokens (ready, " ", "");
    sceneWidth = words[1].getIntValue();
    sceneHeight = words[2].getIntValue();
    return true;
}

void SceneHostProcess::readOutput()
{
    std::string pending;
    char buffer[4096];
    for (;;)
    {
        const auto n = ::read (fromChild, buffer, sizeof (buffer));
        if (n <= 0)
            break;
        pending.append (buffer, (size_t) n);
        for (auto nl = pending.find ('\n'); nl != std::string::npos; nl = pending.find ('\n'))
        {
            const std::lock_guard<std::mutex> guard (lock);
            lines.add (juce::String::fromUTF8 (pending.data(), (int) nl));
            pending.erase (0, nl + 1);
            arrived.notify_all();
        }
    }
    const std::lock_guard<std::mutex> guard (lock);
    ended = true;
    arrived.notify_all();
}

bool SceneHostProcess::waitForLine (const juce::String& prefix, int timeoutMs, juce::String* line)
{
    std::unique_lock<std::mutex> guard (lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        for (; cursor < lines.size(); ++cursor)
        {
            if (lines[cursor].startsWith (prefix))
            {
                if (line != nullptr)
                    *line = lines[cursor];
                ++cursor;
                return true;
            }
        }
        if (ended || arrived.wait_until (guard, deadline) == std::cv_status::timeout)
        {
            if (cursor < lines.size())
                continue;
            return false;
        }
    }
}

juce::StringArray SceneHostProcess::allLines() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lines;
}

juce::String SceneHostProcess::command (const juce::String& text, int timeoutMs)
{
    if (toChild < 0)
        return {};
    const auto bytes = (text + "\n").toStdString();
    if (::write (toChild, bytes.data(), bytes.size()) != (ssize_t) bytes.size())
        return {};
    juce::String reply;
    if (! waitForLine ("reply", timeoutMs, &reply))
        return {};
    return reply.fromFirstOccurrenceOf ("reply ", false, false);
}

juce::String SceneHostProcess::commandUntil (const juce::String& text, const std::function<bool (const juce::String&)>& done,
                                            int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        const auto reply = command (text);
        if (done (reply) || std::chrono::steady_clock::now() >= deadline || ! isRunning())
            return reply;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

juce::String SceneHostProcess::commandUntil (const juce::String& text, const juce::String& expected, int timeoutMs)
{
    return commandUntil (text, [&expected] (const juce::String& reply) { return reply == expected; }, timeoutMs);
}

bool SceneHostProcess::waitForState (const juce::String& text, int timeoutMs, juce::String* last)
{
    const auto state = commandUntil ("state", [&text] (const juce::String& reply) { return reply.contains (text); }, timeoutMs);
    if (last != nullptr)
        *last = state;
    return state.contains (text);
}

int SceneHostProcess::nextPick (int timeoutMs)
{
    juce::String line;
    if (! waitForLine ("pick ", timeoutMs, &line))
        return -99;
    return line.fromFirstOccurrenceOf ("pick ", false, false).getIntValue();
}

bool SceneHostProcess::xdotool (const juce::StringArray& args)
{
    return ::xdotool (args, 10000);
}

// "mousemove --sync" waits forever when the pointer is already there, so a short pause stands in.
void SceneHostProcess::moveTo (int x, int y)
{
    xdotool ({ "mousemove", juce::String (x), juce::String (y), "sleep", "0.03" });
}

void SceneHostProcess::click (int x, int y, int button)
{
    moveTo (x, y);
    xdotool ({ "click", juce::String (button) });
}

void SceneHostProcess::doubleClick (int x, int y)
{
    moveTo (x, y);
    xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" });
}

void SceneHostProcess::press (int x, int y, int button)
{
    moveTo (x, y);
    xdotool ({ "mousedown", juce::String (button) });
}

void SceneHostProcess::release (int x, int y, int button)
{
    moveTo (x, y);
    xdotool ({ "mouseup", juce::String (button) });
}

void SceneHostProcess::drag (int x1, int y1, int x2, int y2, int steps)
{
    steps = juce::jmax (1, steps);
    juce::StringArray args { "mousemove", juce::String (x1), juce::String (y1), "sleep", "0.03", "mousedown", "1" };
    for (int i = 1; i <= steps; ++i)
        args.addArray ({ "sleep", "0.02", "mousemove", juce::String (x1 + (x2 - x1) * i / steps),
                         juce::String (y1 + (y2 - y1) * i / steps) });
    args.addArray ({ "sleep", "0.02", "mouseup", "1" });
    xdotool (args);
}

void SceneHostProcess::key (const juce::String& keyName)
{
    xdotool ({ "key", keyName });
}

void SceneHostProcess::type (const juce::String& text)
{
    xdotool ({ "type", "--delay", "20", text });
}

void SceneHostProcess::scroll (int x, int y, int clicks)
{
    moveTo (x, y);
    if (clicks != 0)
        xdotool ({ "click", "--repeat", juce::String (std::abs (clicks)), "--delay", "30", clicks < 0 ? "5" : "4" });
}

juce::Image SceneHostProcess::screenshot (const juce::String& fileName, int width, int height)
{
    width = width > 0 ? width : sceneWidth;
    height = height > 0 ? height : sceneHeight;
    return captureScreen ({ 0, 0, width, height }, fileName);
}

juce::Image SceneHostProcess::screenshotWhen (const juce::String& fileName, const std::function<bool (const juce::Image&)>& shows,
                                              int timeoutMs)
{
    return captureWhen ({ 0, 0, sceneWidth, sceneHeight }, shows, fileName, timeoutMs);
}

bool SceneHostProcess::isRunning() const
{
    return pid > 0 && ::waitpid (pid, nullptr, WNOHANG) == 0;
}

void SceneHostProcess::stop (int timeoutMs)
{
    if (toChild >= 0)
    {
        ::close (toChild);
        toChild = -1;
    }
    if (pid > 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        int status = 0;
        while (::waitpid (pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() >= deadline)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        pid = -1;
    }
    if (reader.joinable())
        reader.join();
    if (fromChild >= 0)
    {
        ::close (fromChild);
        fromChild = -1;
    }
}
