#include "support/StandaloneWindowProcess.h"
#include "support/ScopedChildProcess.h"
#include "support/ScreenCapture.h"
#include "support/Xdotool.h"

#include <juce_data_structures/juce_data_structures.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// The program's own settings in the configuration folder that start() gives it.
juce::File settingsFileIn (const juce::File& home)
{
    return home.getChildFile (".config").getChildFile ("TessarinKovo").getChildFile ("Tessarin Kovo.settings");
}

// Reading a tool's output waits for it to end, so coreutils' timeout bounds a tool that hangs; stdout
// only, so a tool's warnings never pass for its answer.
juce::String run (const juce::StringArray& args, int timeoutMs = 20000)
{
    juce::StringArray command { "timeout", "-s", "KILL", juce::String (timeoutMs / 1000) };
    command.addArray (args);
    ScopedChildProcess p;
    if (! p.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish (timeoutMs);
    return out;
}
} // namespace

StandaloneWindowProcess::~StandaloneWindowProcess()
{
    kill();
}

bool StandaloneWindowProcess::writeSavedState (const juce::File& home, const juce::MemoryBlock& state)
{
    const auto file = settingsFileIn (home);
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    options.applicationName = "Tessarin Kovo";
    options.filenameSuffix = ".settings";
    juce::PropertiesFile settings (file, options);
    settings.setValue ("filterState", state.toBase64Encoding());
    return settings.save();
}

juce::MemoryBlock StandaloneWindowProcess::readSavedState (const juce::File& home)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tessarin Kovo";
    options.filenameSuffix = ".settings";
    juce::PropertiesFile settings (settingsFileIn (home), options);
    juce::MemoryBlock state;
    state.fromBase64Encoding (settings.getValue ("filterState"));
    return state;
}

bool StandaloneWindowProcess::start (const juce::File& home, int timeoutMs)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        error = "no DISPLAY (scripts/test.sh starts Xvfb)";
        return false;
    }
    home.getChildFile ("Documents").createDirectory();

    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry (*e);
        if (! (entry.startsWith ("HOME=") || entry.startsWith ("XDG_DOCUMENTS_DIR=") || entry.startsWith ("XDG_CONFIG_HOME=")))
            envStore.push_back (*e);
    }
    envStore.push_back (("HOME=" + home.getFullPathName()).toStdString());
    envStore.push_back (("XDG_DOCUMENTS_DIR=" + home.getChildFile ("Documents").getFullPathName()).toStdString());
    envStore.push_back (("XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName()).toStdString());
    std::vector<char*> envp;
    for (auto& s : envStore)
        envp.push_back (s.data());
    envp.push_back (nullptr);

    std::string program = TESSARIN_KOVO_STANDALONE;
    char* argv[] = { program.data(), nullptr };
    pid_t child = -1;
    if (posix_spawn (&child, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
    {
        error = "spawn failed";
        return false;
    }
    pid = child;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        const auto found = run ({ "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid), "--name", "^Tessarin Kovo$" })
                               .trim();
        // Only a window number: xwininfo given anything else waits for a click on a window.
        const auto first = juce::StringArray::fromLines (found)[0].trim();
        if (first.isNotEmpty() && first.containsOnly ("0123456789"))
        {
            windowId = first;
            // The window maps before its editor has laid itself out and painted: wait for a picture
            // of more than one colour.
            const auto painted = [] (const juce::Image& i)
            {
                const auto corner = i.getPixelAt (0, 0);
                return countNear (i, i.getBounds(), corner, 24) < i.getWidth() * i.getHeight() * 99 / 100;
            };
            const auto left = (int) (deadline - juce::Time::getMillisecondCounter());
            const auto shot = screenshotWhen (painted, {}, juce::jmax (1000, left));
            if (! editorBounds().isEmpty() && painted (shot))
                return true;
            const auto name = "standalone-unpainted-" + juce::String (pid) + ".png";
            captureScreen ({ 0, 0, 1920, 1080 }, name);
            error = "the editor never painted in " + editorBounds().toString() + " (window " + windowBounds().toString() + ", shot "
                    + juce::String (shot.getWidth()) + " x " + juce::String (shot.getHeight()) + ", screen kept as " + name + ")";
            kill();
            return false;
        }
        if (! isRunning())
        {
            error = "the program ended before its window showed";
            return false;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    error = "no window within " + juce::String (timeoutMs) + " ms";
    kill();
    return false;
}

juce::Rectangle<int> StandaloneWindowProcess::windowBounds() const
{
    if (windowId.isEmpty())
        return {};
    const auto info = run ({ "xwininfo", "-id", windowId });
    int x = 0, y = 0, w = 0, h = 0;
    for (auto& line : juce::StringArray::fromLines (info))
    {
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
        if (line.contains ("Absolute upper-left X"))
            x = value;
        else if (line.contains ("Absolute upper-left Y"))
            y = value;
        else if (line.trim().startsWith ("Width:"))
            w = value;
        else if (line.trim().startsWith ("Height:"))
            h = value;
    }
    return { x, y, w, h };
}

juce::Rectangle<int> StandaloneWindowProcess::editorBounds() const
{
    const auto w = windowBounds();
    return { w.getX() + border, w.getY() + border + titleBar, w.getWidth() - 2 * border, w.getHeight() - 2 * border - titleBar };
}

bool StandaloneWindowProcess::xdotool (const juce::StringArray& args) const
{
    return ::xdotool (args);
}

void StandaloneWindowProcess::click (juce::Point<int> p)
{
    const auto at = editorBounds().getPosition() + p;
    xdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "sleep", "0.05", "click", "1" });
}

void StandaloneWindowProcess::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    const auto origin = editorBounds().getPosition();
    const auto a = origin + from, b = origin + to;
    steps = juce::jmax (1, steps);
    juce::StringArray args { "mousemove", juce::String (a.x), juce::String (a.y), "sleep", "0.05", "mousedown", "1" };
    for (int i = 1; i <= steps; ++i)
        args.addArray ({ "sleep", "0.03", "mousemove", juce::String (a.x + (b.x - a.x) * i / steps),
                         juce::String (a.y + (b.y - a.y) * i / steps) });
    args.addArray ({ "sleep", "0.05", "mouseup", "1" });
    xdotool (args);
}

void StandaloneWindowProcess::key (const juce::String& keyName)
{
    // The pointer over the editor, so the key goes to its window.
    const auto centre = editorBounds().getCentre();
    xdotool ({ "mousemove", juce::String (centre.x), juce::String (centre.y), "sleep", "0.05", "key", keyName });
}

juce::Image StandaloneWindowProcess::screenshot (const juce::String& fileName)
{
    return captureScreen (editorBounds(), fileName);
}

juce::Image StandaloneWindowProcess::screenshotWhen (const std::function<bool (const juce::Image&)>& shows, const juce::String& fileName,
                                                     int timeoutMs)
{
    // The window can still move and grow (a new one starts small), so each look finds it again.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        auto image = captureScreen (editorBounds());
        const bool done = image.isValid() && shows (image);
        if (done || juce::Time::getMillisecondCounter() >= deadline)
        {
            if (fileName.isNotEmpty())
                keepImage (image, fileName);
            return image;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
    }
}

bool StandaloneWindowProcess::waitForEditorSize (int width, int height, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        const auto e = editorBounds();
        if (e.getWidth() == width && e.getHeight() == height)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}

bool StandaloneWindowProcess::waitForEditorBounds (const std::function<bool (juce::Rectangle<int>)>& check, int timeoutMs) const
{
    // A resize can still be working through its queued pointer moves: the bounds must hold for
    // three looks in a row.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    juce::Rectangle<int> last;
    int same = 0;
    do
    {
        const auto e = editorBounds();
        same = check (e) && e == last ? same + 1 : 0;
        if (same >= 2)
            return true;
        last = e;
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}

bool StandaloneWindowProcess::moveTo (juce::Point<int> topLeft, int timeoutMs)
{
    if (windowId.isEmpty() || ! xdotool ({ "windowmove", windowId, juce::String (topLeft.x), juce::String (topLeft.y) }))
        return false;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        if (windowBounds().getPosition() == topLeft)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}

bool StandaloneWindowProcess::close (int timeoutMs)
{
    if (! isRunning())
        return false;
    const auto w = windowBounds();
    xdotool ({ "mousemove", juce::String (w.getRight() - border - 13), juce::String (w.getY() + border + titleBar / 2), "sleep",
               "0.05", "click", "1" });
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    kill();
    return false;
}

bool StandaloneWindowProcess::isRunning() const
{
    return pid > 0 && ::waitpid (pid, nullptr, WNOHANG) == 0;
}

void StandaloneWindowProcess::kill()
{
    if (pid <= 0)
        return;
    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    pid = -1;
}
