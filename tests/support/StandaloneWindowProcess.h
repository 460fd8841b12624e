#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// One run of the standalone generator in a real window, in a home folder of its own (its settings,
// saved state and data folders live there), driven with real X input (xdotool) and screenshotted
// with ImageMagick. Needs DISPLAY.
class StandaloneWindowProcess
{
public:
    // The window's frame around the editor: a border on every side and the title bar above.
    static constexpr int border = 4;
    static constexpr int titleBar = 26;

    StandaloneWindowProcess() = default;
    ~StandaloneWindowProcess();

    StandaloneWindowProcess (const StandaloneWindowProcess&) = delete;
    StandaloneWindowProcess& operator= (const StandaloneWindowProcess&) = delete;

    // Writes the program's settings file (in the home folder's configuration folder) with a saved
    // plug-in state, as the program itself stores it when it quits.
    static bool writeSavedState (const juce::File& home, const juce::MemoryBlock& state);
    // The plug-in state the program saved in that home folder; empty when there is none.
    static juce::MemoryBlock readSavedState (const juce::File& home);

    // Starts the program and waits until its window shows and its editor has painted; false on
    // failure (see lastError()).
    bool start (const juce::File& home, int timeoutMs = 30000);

    // The window's screen rectangle, and the editor's inside it.
    juce::Rectangle<int> windowBounds() const;
    juce::Rectangle<int> editorBounds() const;

    // Editor coordinates are turned into screen coordinates. Input only: the program handles it a
    // little later, so a test waits for what it changes (screenshotWhen, waitForEditorSize).
    void click (juce::Point<int> editorPoint);
    void drag (juce::Point<int> fromEditorPoint, juce::Point<int> toEditorPoint, int steps = 12);
    void key (const juce::String& keyName);

    // The editor's area of the screen, saved under the artefact folder when a name is given.
    juce::Image screenshot (const juce::String& fileName = {});
    // Grabs the editor until a shot passes the check or the time is up; the last one (saved when named).
    juce::Image screenshotWhen (const std::function<bool (const juce::Image&)>& shows, const juce::String& fileName = {},
                                int timeoutMs = 10000);

    // Puts the window's top left corner there (no window manager keeps a growing window on the
    // screen) and waits until it is.
    bool moveTo (juce::Point<int> topLeft, int timeoutMs = 5000);

    // Presses the window's close button (the program saves its state and quits) and waits.
    bool close (int timeoutMs = 10000);
    bool isRunning() const;
    int processId() const { return pid; }
    // Polls until the editor has the size or the time is up.
    bool waitForEditorSize (int width, int height, int timeoutMs = 5000) const;
    // Polls until the editor's bounds pass the check and stay the same on a second look.
    bool waitForEditorBounds (const std::function<bool (juce::Rectangle<int>)>& check, int timeoutMs = 5000) const;
    juce::String lastError() const { return error; }

private:
    bool xdotool (const juce::StringArray& args) const;
    void kill();

    int pid = -1;
    juce::String windowId;
    juce::String error;
};
