#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// One run of the scene host: a registered scene in a real window at the screen's origin, driven with
// real X input events (xdotool) and screenshotted with ImageMagick. Needs DISPLAY.
class SceneHostProcess
{
public:
    // Pairs of key and value: { { "theme", "Light" }, { "size", "small" } }.
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    SceneHostProcess() = default;
    ~SceneHostProcess();

    SceneHostProcess (const SceneHostProcess&) = delete;
    SceneHostProcess& operator= (const SceneHostProcess&) = delete;

    // Starts the scene with extra "--key value" arguments (for example theme = Light) and waits until
    // its window shows; false when it fails to start or to show in time (see lastError()).
    bool start (const juce::String& scene, const Pairs& args = {}, const Pairs& environment = {},
                int timeoutMs = 20000);

    // Waits for the next output line that starts with the prefix, skipping others; the line is
    // stored in *line when given.
    bool waitForLine (const juce::String& prefix, int timeoutMs = 5000, juce::String* line = nullptr);
    // Every line the scene printed so far.
    juce::StringArray allLines() const;

    // Sends one command line to the scene and returns its reply (empty after the timeout).
    juce::String command (const juce::String& text, int timeoutMs = 5000);

    // Real input reaches the scene a little after it is sent: these ask again until the scene
    // reports what the test waits for, or the time (which only bounds a failure) is up.
    // The last reply to the command.
    juce::String commandUntil (const juce::String& text, const std::function<bool (const juce::String&)>& done,
                               int timeoutMs = 5000);
    // The last reply, once it equals the expected text.
    juce::String commandUntil (const juce::String& text, const juce::String& expected, int timeoutMs = 5000);
    // The reply to "state" contains the text; the last reply in *last when given.
    bool waitForState (const juce::String& text, int timeoutMs = 5000, juce::String* last = nullptr);
    // The value of the next "pick <value>" line; -99 when none came.
    int nextPick (int timeoutMs = 3000);

    void moveTo (int x, int y);
    void click (int x, int y, int button = 1);
    void doubleClick (int x, int y);
    void press (int x, int y, int button = 1);
    void release (int x, int y, int button = 1);
    // Press at the start, move in small steps, release at the end.
    void drag (int x1, int y1, int x2, int y2, int steps = 12);
    // A key by X name ("Escape", "Return", "Up", "ctrl+a"); keeps the pointer over the window.
    void key (const juce::String& keyName);
    void type (const juce::String& text);
    // Wheel turns over a point: negative is down, positive up.
    void scroll (int x, int y, int clicks);

    // Grabs the window's area of the screen (the scene's size unless given), saves it under the
    // artefact folder and returns it.
    juce::Image screenshot (const juce::String& fileName, int width = 0, int height = 0);
    // Grabs until the shot passes the check (what the scene paints follows its state) or the time is
    // up; saves and returns the last one.
    juce::Image screenshotWhen (const juce::String& fileName, const std::function<bool (const juce::Image&)>& shows,
                                int timeoutMs = 10000);

    int width() const { return sceneWidth; }
    int height() const { return sceneHeight; }
    bool isRunning() const;
    juce::String lastError() const { return error; }

    // Closes its standard input (the scene quits) and waits; kills it when it does not end in time.
    void stop (int timeoutMs = 5000);

private:
    bool xdotool (const juce::StringArray& args);
    void readOutput();

    int pid = -1;
    int toChild = -1;
    int fromChild = -1;
    int sceneWidth = 0, sceneHeight = 0;
    juce::String error;

    mutable std::mutex lock;
    std::condition_variable arrived;
    juce::StringArray lines;
    int cursor = 0;
    bool ended = false;
    std::thread reader;
};
