#pragma once

#include "foundation/themes/ColorScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What a scene gets from the host: its theme, its extra arguments, a way to report events on
// standard output and to answer commands read from standard input.
class SceneContext
{
public:
    using CommandHandler = std::function<juce::String (const juce::StringArray& words)>;

    juce::String themeName;
    ColorScheme scheme;
    juce::StringPairArray args;

    // Writes one line to standard output at once; safe from any thread.
    void emit (const juce::String& line) const;

    // Called on the message thread for each command line; its answer is printed as "reply <text>".
    void setCommandHandler (CommandHandler handler) { commandHandler = std::move (handler); }
    const CommandHandler& getCommandHandler() const { return commandHandler; }

private:
    CommandHandler commandHandler;
};

using SceneFactory = std::function<std::unique_ptr<juce::Component> (SceneContext&)>;

class SceneRegistry
{
public:
    static bool add (const juce::String& name, SceneFactory factory);
    static const SceneFactory* find (const juce::String& name);
    static juce::StringArray names();
};

// Registers a scene from any source file of the host: TESSARIN_SCENE (uniqueId, "name", factory).
#define TESSARIN_SCENE(id, name, ...) \
    static const bool tessarinScene_##id = SceneRegistry::add (name, __VA_ARGS__)
