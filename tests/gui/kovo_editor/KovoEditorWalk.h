#pragma once

// A walk through every control of the generator's editor that changes a parameter: per group of
// controls (the XY map and master sliders, then each tab) a list of steps, each a few presses or
// drags at editor coordinates and the parameters the step must change. The coordinates come from
// an editor built in this process at the default size, so they hold for any window that shows the
// editor at its origin and size (the scene host, the VST3 editor in the headless host).
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <vector>

struct WalkGesture
{
    enum class Kind
    {
        click,
        drag
    };

    Kind kind = Kind::click;
    juce::Point<int> at;
    juce::Point<int> to;
};

struct WalkStep
{
    juce::String name;
    std::vector<WalkGesture> gestures;
    // Every one of these must move.
    juce::StringArray changes;
};

struct WalkGroup
{
    juce::String name;
    std::vector<WalkStep> steps;
};

class KovoEditorWalk
{
public:
    // Built from an editor of a processor of that wrapper type, with the processor at its defaults.
    explicit KovoEditorWalk (juce::AudioProcessor::WrapperType type);

    std::vector<WalkGroup> groups;
    int editorWidth = 0;
    int editorHeight = 0;
    // Every parameter of the processor, in its order.
    juce::StringArray parameterIds;
    // Parameter name to ID (what the headless host lists is the name).
    std::map<juce::String, juce::String> idOfName;

    const WalkGroup* group (const juce::String& name) const;
    // Every parameter some step changes.
    juce::StringArray reached() const;

    // The parameters the editor has no control for: the pre-gate solo of the six channels.
    static juce::StringArray withoutControl();
};

// Runs the steps against a window: `perform` turns a gesture into real input, `values` reads the
// parameters (normalised, by ID). Each step must change all its parameters within the time; the
// result names every step that did not.
::testing::AssertionResult walkSteps (const std::vector<WalkStep>& steps, const std::function<void (const WalkGesture&)>& perform,
                                      const std::function<std::map<juce::String, float>()>& values, int timeoutMs = 4000);
