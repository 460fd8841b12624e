#pragma once

// A walk through every control of the generator's editor that changes a parameter: per group of
// controls (the XY map and master sliders, then each tab) a list of steps, each a few presses or
// drags at editor coordinates and what the step must do to each of its parameters (set it to a
// value, or move it up or down). The coordinates come from an editor built in this process at the
// default size, so they hold for any window that shows the editor at its origin and size (the
// scene host, the VST3 editor in the headless host).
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

// What a step does to one parameter, in the parameter's own units.
struct WalkChange
{
    enum class How
    {
        becomes,
        rises,
        falls
    };

    juce::String id;
    How how = How::becomes;
    float value = 0.0f;

    static WalkChange to (const juce::String& id, float v) { return { id, How::becomes, v }; }
    static WalkChange up (const juce::String& id) { return { id, How::rises, 0.0f }; }
    static WalkChange down (const juce::String& id) { return { id, How::falls, 0.0f }; }
};

struct WalkStep
{
    juce::String name;
    std::vector<WalkGesture> gestures;
    std::vector<WalkChange> changes;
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

    // The tab bar's buttons, in the editor's coordinates.
    std::vector<juce::Rectangle<int>> tabButtons;
    // Controls or picker cells the plan could not find on the editor; a walk over a plan with any
    // would press somewhere else.
    juce::StringArray unfound;

    const WalkGroup* group (const juce::String& name) const;
    // Every parameter some step changes.
    juce::StringArray reached() const;
    // A normalised value of a parameter in its own units.
    float plain (const juce::String& id, float normalised) const;

    // The parameters the editor has no control for: the pre-gate solo of the six channels.
    static juce::StringArray withoutControl();

private:
    std::map<juce::String, juce::NormalisableRange<float>> ranges;
};

// Runs the steps against a window: `perform` turns a gesture into real input, `values` reads the
// parameters (normalised, by ID). Each step must bring all its parameters where it says within the
// time (which only bounds a step that never gets there); the result names every step that did not,
// with what it found.
::testing::AssertionResult walkSteps (const KovoEditorWalk& walk, const std::vector<WalkStep>& steps,
                                      const std::function<void (const WalkGesture&)>& perform,
                                      const std::function<std::map<juce::String, float>()>& values, int timeoutMs = 4000);
