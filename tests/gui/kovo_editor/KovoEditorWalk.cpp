#include "gui/kovo_editor/KovoEditorWalk.h"

#include "gui/kovo_editor/KovoEditorProbe.h"

#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/MasterSliderComponent.h"
#include "generator/editor/MasterSliderTable.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/MasterSlidersToggleButton.h"
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/engine/ChannelSet.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "generator/tabs/widgets/ActiveKitButton.h"
#include "generator/tabs/widgets/VelocityBenderButton.h"
#include "generator/tabs/widgets/VelocityBenderDisplay.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <optional>
#include <thread>

namespace
{
using Change = WalkChange;

juce::String id (int channel, const char* suffix)
{
    return juce::String (ChannelSet::channelId (channel)) + suffix;
}

// The kit notes the processor starts with (BD C1, SN D1, HH F#1, BD' G#1, SN' D#1, HH' C2): the same
// names in octave 4 are these note numbers.
constexpr int noteInOctave4[6] = { 72, 74, 78, 80, 75, 72 };

// Builds the steps on a live editor, so each position is read where the control really is.
class Planner : public KovoEditorProbe
{
public:
    explicit Planner (juce::AudioProcessor::WrapperType type) : KovoEditorProbe (type) {}

    static WalkGesture click (juce::Point<int> p) { return { WalkGesture::Kind::click, p, p }; }

    float value (const juce::String& parameterId) const
    {
        auto* param = processor->getParameterTree().getParameter (parameterId);
        if (param == nullptr)
            missing.add (parameterId + ": no such parameter");
        return param != nullptr ? param->getValue() : 0.0f;
    }

    // A knob turned 60 px towards the end it is furthest from, and which way that moves it.
    std::pair<WalkGesture, Change> turn (juce::Slider& knob, const juce::String& parameterId) const
    {
        const bool up = value (parameterId) < 0.5f;
        const auto c = centre (knob);
        return { { WalkGesture::Kind::drag, c, c + juce::Point<int> (0, up ? -60 : 60) }, up ? Change::up (parameterId) : Change::down (parameterId) };
    }

    WalkStep knobStep (const juce::String& name, juce::Slider& knob, const juce::String& parameterId) const
    {
        auto [gesture, change] = turn (knob, parameterId);
        return { name, { gesture }, { change } };
    }

    // A switch from its starting state to the other.
    Change flipped (const juce::String& parameterId) const
    {
        return Change::to (parameterId, value (parameterId) < 0.5f ? 1.0f : 0.0f);
    }

    // A press at a fraction of a slider's width moves it towards that point.
    Change towards (const juce::String& parameterId, float fraction) const
    {
        return value (parameterId) < fraction ? Change::up (parameterId) : Change::down (parameterId);
    }

    // Opens the picker of a cell here, lets `inside` add the presses in it, and closes it again;
    // the step presses the cell, then what `inside` adds, then the cell once more to close it.
    WalkStep throughPicker (const juce::String& name, juce::Component& cell, const std::function<juce::Component*()>& picker,
                            const std::function<void (WalkStep&)>& inside, const std::vector<Change>& changes)
    {
        WalkStep step { name, { click (centre (cell)) }, changes };
        press (cell);
        auto* open = picker();
        if (open == nullptr || ! open->isVisible())
        {
            missing.add (name + ": the picker did not open");
            return step;
        }
        inside (step);
        step.gestures.push_back (click (centre (cell)));
        open->exitModalState (-1);
        pump (2);
        return step;
    }

    WalkStep tab (int index)
    {
        return { "tab " + editor->tabs->getTabbedButtonBar().getTabNames()[index], { click (showTab (index)) }, {} };
    }

    WalkGroup mapAndMasters()
    {
        WalkGroup g { "map and masters", {} };
        auto& e = *editor;
        // The press puts the position where it lands; a drag on past the top right corner ends at
        // both maxima.
        g.steps.push_back ({ "XY map",
                             { { WalkGesture::Kind::drag, at (*e.xyPad, 0.3f, 0.6f), at (*e.xyPad, 1.0f, 0.0f) + juce::Point<int> (12, -12) } },
                             { Change::to ("topographic_x", 255), Change::to ("topographic_y", 255) } });

        const auto& table = MasterSliderTable::get();
        const auto& main = table[(size_t) e.masterSliderIndex];
        g.steps.push_back ({ "master slider " + juce::String (main.label), { click (at (*e.masterSlider, 0.2f, 0.5f)) },
                             { towards (main.parameterId, 0.2f) } });
        g.steps.push_back ({ "master mode " + juce::String (main.label), { click (centre (*e.masterModeButton)) }, { flipped (main.modeParameterId) } });

        g.steps.push_back ({ "master sliders panel", { click (centre (*e.masterSlidersToggle)) }, {} });
        e.masterSlidersToggle->state = true;
        e.masterSlidersToggle->onToggle (true);
        pump();
        auto& panel = *e.masterSlidersPanel;
        for (int row = 0; row < panel.rowCount; ++row)
        {
            const auto& spec = table[(size_t) panel.rowOrder[(size_t) row]];
            g.steps.push_back ({ "master slider " + juce::String (spec.label), { click (at (*panel.sliders[(size_t) row], 0.2f, 0.5f)) },
                                 { towards (spec.parameterId, 0.2f) } });
            g.steps.push_back ({ "master mode " + juce::String (spec.label), { click (centre (*panel.modeButtons[(size_t) row])) },
                                 { flipped (spec.modeParameterId) } });
        }
        g.steps.push_back ({ "XY map again", { click (centre (*e.masterSlidersToggle)) }, {} });
        e.masterSlidersToggle->state = false;
        e.masterSlidersToggle->onToggle (false);
        pump();

        g.steps.push_back ({ "HOLD", { click (centre (*e.holdButton)) }, { Change::to ("harmonic_hold", 1.0f) } });
        return g;
    }

    WalkGroup pattern()
    {
        WalkGroup g { "PATTERN", { tab (0) } };
        auto& t = *editor->patternTab;
        for (int c = 0; c < 6; ++c)
        {
            const auto ch = juce::String (ChannelSet::channelLabel (c));
            const std::pair<juce::Slider*, juce::String> knobs[] = {
                { t.densityKnobs[(size_t) c].get(), TessarinKovoParameters::densityId (c) },
                { t.chaosKnobs[(size_t) c].get(), id (c, "_chaos") },
                { t.blendKnobs[(size_t) c].get(), id (c, "_engine_probability") },
                { t.swingKnobs[(size_t) c].get(), id (c, "_swing") },
                { t.shiftKnobs[(size_t) c].get(), id (c, "_shift") },
                { t.humanizeKnobs[(size_t) c].get(), id (c, "_humanize") },
            };
            for (auto& [knob, pid] : knobs)
                g.steps.push_back (knobStep (ch + " " + pid, *knob, pid));

            // STEPS 24, then RESET's fourth choice (OFF, 1, 2, 4: index 3).
            g.steps.push_back (throughPicker (ch + " steps and reset", *t.stepsCells[(size_t) c], [&t] { return (juce::Component*) t.stepsPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (shown (valueCell (*t.stepsPicker, 24), ch + " STEPS 24")));
                                                  s.gestures.push_back (click (shown (*t.stepsPicker->choiceCells[3])));
                                              },
                                              { Change::to (id (c, "_euclidean_steps"), 24), Change::to (id (c, "_euclidean_reset"), 3) }));
            g.steps.push_back (throughPicker (ch + " pulses", *t.pulsesCells[(size_t) c], [&t] { return (juce::Component*) t.pulsesPicker.get(); },
                                              [&] (WalkStep& s) { s.gestures.push_back (click (shown (valueCell (*t.pulsesPicker, 5), ch + " PULSES 5"))); },
                                              { Change::to (id (c, "_euclidean_pulses"), 5) }));
            g.steps.push_back (throughPicker (ch + " start", *t.startCells[(size_t) c], [&t] { return (juce::Component*) t.startPicker.get(); },
                                              [&] (WalkStep& s) { s.gestures.push_back (click (shown (valueCell (*t.startPicker, 3), ch + " START ON 3"))); },
                                              { Change::to (id (c, "_euclidean_start"), 3) }));
            // "/1.5", the first division: clock ratio index 10.
            g.steps.push_back (throughPicker (ch + " clock", *t.clockCells[(size_t) c], [&t] { return (juce::Component*) t.clockPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (t.clockPicker->cells, [] (auto& cell) { return cell.value == 10; },
                                                                                           ch + " clock /1.5")));
                                              },
                                              { Change::to (id (c, "_clock_ratio"), 10) }));
        }
        return g;
    }

    WalkGroup linear()
    {
        WalkGroup g { "LINEAR", { tab (1) } };
        auto& t = *editor->linearTab;
        for (int c = 0; c < 6; ++c)
        {
            const auto ch = juce::String (ChannelSet::channelLabel (c));
            const auto r = (size_t) c;
            g.steps.push_back (knobStep (ch + " pre probability", *t.probPreKnobs[r], id (c, "_probability_pre")));
            g.steps.push_back (knobStep (ch + " post probability", *t.probPostKnobs[r], id (c, "_probability_post")));
            g.steps.push_back ({ ch + " bypass", { click (centre (*t.bypassSwitches[r])) }, { Change::to (id (c, "_linear_bypass"), 1) } });
            g.steps.push_back ({ ch + " pre mute", { click (centre (*t.mutePreSwitches[r])) }, { Change::to (id (c, "_mute_pre"), 1) } });
            g.steps.push_back ({ ch + " post mute", { click (centre (*t.mutePostSwitches[r])) }, { Change::to (id (c, "_mute_post"), 1) } });
            g.steps.push_back ({ ch + " solo", { click (centre (*t.soloSwitches[r])) }, { Change::to (id (c, "_solo_post"), 1) } });
            g.steps.push_back ({ ch + " priority", { click (centre (*t.priorityLeds[r][5])) },
                                 { Change::to ("linear_priority_" + juce::String (ChannelSet::channelId (c)), 5) } });
        }
        return g;
    }

    WalkGroup velocity()
    {
        WalkGroup g { "VELOCITY", { tab (2) } };
        auto& t = *editor->velocityTab;
        for (int c = 0; c < 6; ++c)
        {
            const auto ch = juce::String (ChannelSet::channelLabel (c));
            const auto r = (size_t) c;
            g.steps.push_back (knobStep (ch + " level", *t.levelKnobs[r], id (c, "_vel_value")));
            g.steps.push_back (knobStep (ch + " random", *t.randomKnobs[r], id (c, "_vel_randomize")));
            // The bender takes every channel at first; a press leaves this one out.
            const auto bender = "accent_bender_instrument_" + juce::String (ChannelSet::channelId (c));
            g.steps.push_back ({ ch + " bender", { click (centre (*t.bypassButtons[r])) }, { Change::to (bender, 0) } });
        }
        for (size_t k = 0; k < t.benderKnobs.size(); ++k)
        {
            const juce::String pid (VelocityBenderDisplay::amountParameterIds[k]);
            g.steps.push_back (knobStep (pid, *t.benderKnobs[k], pid));
        }
        return g;
    }

    WalkGroup kit()
    {
        WalkGroup g { "KIT", { tab (3) } };
        auto& t = *editor->kitTab;
        auto& e = *editor;
        using Kind = TessarinKovo::LengthOverlay::CellKind;
        for (int c = 0; c < 6; ++c)
        {
            const auto ch = juce::String (ChannelSet::channelLabel (c));
            const auto r = (size_t) c;
            g.steps.push_back (throughPicker (ch + " note and note off", *t.noteCells[0][r], [&e] { return (juce::Component*) e.notePicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (shown (e.notePicker->findOctaveCell (4), ch + " octave 4")));
                                                  s.gestures.push_back (click (shown (e.notePicker->noteOffCell)));
                                              },
                                              { Change::to (TessarinKovoProcessor::makeKitParameterId (1, c, 0), (float) noteInOctave4[c]),
                                                flipped (TessarinKovoProcessor::makeKitParameterId (1, c, 1)) }));
            // 8N, straight: length code 4.
            g.steps.push_back (throughPicker (ch + " length", *t.lengthCells[0][r], [&e] { return (juce::Component*) e.lengthPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (e.lengthPicker->cells, [] (auto& cell) {
                                                      return cell.kind == Kind::Length && cell.value == 4;
                                                  }, ch + " length 8N")));
                                              },
                                              { Change::to (TessarinKovoProcessor::makeKitParameterId (1, c, 2), 4) }));
        }
        g.steps.push_back ({ "KIT 2", { click (centre (*t.activeKitButtons[1])) }, { Change::to ("active_kit", 1) } });
        return g;
    }

    WalkGroup harmonic()
    {
        WalkGroup g { "HARMONIC", { tab (4) } };
        auto& t = *editor->harmonicTab;
        auto& e = *editor;
        using Kind = TessarinKovo::LengthOverlay::CellKind;
        using OctaveKind = TessarinKovo::OctaveOverlay::CellKind;
        for (int c = 0; c < 6; ++c)
        {
            const auto ch = juce::String (ChannelSet::channelLabel (c));
            const auto r = (size_t) c;
            // STRUM (shape 1) shows the strum time knob; then the classic arpeggio shape 2, whose lock
            // takes lengths.
            g.steps.push_back (throughPicker (ch + " shape and strum time", *t.shapeCells[r], [&e] { return (juce::Component*) e.shapePicker.get(); },
                                              [&] (WalkStep& s) {
                                                  auto& picker = *e.shapePicker;
                                                  s.gestures.push_back (click (shown (picker.findCell (1), ch + " STRUM")));
                                                  const auto knob = shown (picker.strumTimeKnob);
                                                  s.gestures.push_back ({ WalkGesture::Kind::drag, knob, knob + juce::Point<int> (0, -60) });
                                                  s.gestures.push_back (click (shown (picker.findCell (2), ch + " shape 2")));
                                              },
                                              { Change::to (id (c, "_harmonic_shape"), 2), Change::up (id (c, "_harmonic_strum_time")) }));
            // An arpeggio's lock: 8N, base 3 straight, code 1 + 3.
            g.steps.push_back (throughPicker (ch + " lock", *t.lockCells[r], [&e] { return (juce::Component*) e.lockPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (e.lockPicker->cells, [] (auto& cell) {
                                                      return cell.kind == TessarinKovo::LockOverlay::CellKind::Length && cell.value == 3;
                                                  }, ch + " lock 8N")));
                                              },
                                              { Change::to (id (c, "_harmonic_lock"), 4) }));
            // Transpose +2 (choices -4..+4: index 6) over a range of 3 octaves (choices 1..8: index 2).
            g.steps.push_back (throughPicker (ch + " octaves and transpose", *t.octaveCells[r], [&e] { return (juce::Component*) e.octavePicker.get(); },
                                              [&] (WalkStep& s) {
                                                  auto& picker = *e.octavePicker;
                                                  s.gestures.push_back (click (shown (picker.findCell (OctaveKind::Transpose, 2), ch + " transpose +2")));
                                                  s.gestures.push_back (click (shown (picker.findCell (OctaveKind::RepeatRange, 3), ch + " range 3")));
                                              },
                                              { Change::to (id (c, "_harmonic_transpose"), 6), Change::to (id (c, "_harmonic_octaves"), 2) }));
            g.steps.push_back (throughPicker (ch + " length", *t.lengthCells[r], [&e] { return (juce::Component*) e.lengthPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (e.lengthPicker->cells, [] (auto& cell) {
                                                      return cell.kind == Kind::Length && cell.value == 4;
                                                  }, ch + " length 8N")));
                                              },
                                              { Change::to (id (c, "_harmonic_length"), 4) }));
            // One slot of the drumming matrix lit from empty: its bit.
            const int slot = (c + 1) % 6;
            g.steps.push_back ({ ch + " matrix", { click (centre (*t.matrixLeds[r][(size_t) slot])) },
                                 { Change::to (id (c, "_harmonic_matrix"), (float) (1 << slot)) } });
        }
        return g;
    }

    TessarinKovo::PatternValuePickerOverlay::ValueCell* valueCell (TessarinKovo::PatternValuePickerOverlay& picker, int v) const
    {
        for (auto& cell : picker.valueCells)
            if (cell->value == v)
                return cell.get();
        return nullptr;
    }
};
} // namespace

KovoEditorWalk::KovoEditorWalk (juce::AudioProcessor::WrapperType type)
{
    Planner planner (type);
    editorWidth = planner.editor->getWidth();
    editorHeight = planner.editor->getHeight();
    for (auto* p : planner.processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            parameterIds.add (ranged->getParameterID());
            idOfName[ranged->getName (256)] = ranged->getParameterID();
            ranges[ranged->getParameterID()] = ranged->getNormalisableRange();
        }
    auto& bar = planner.editor->tabs->getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* button = bar.getTabButton (i))
            tabButtons.push_back (planner.editor->getLocalArea (button, button->getLocalBounds()));
    groups.push_back (planner.mapAndMasters());
    groups.push_back (planner.pattern());
    groups.push_back (planner.linear());
    groups.push_back (planner.velocity());
    groups.push_back (planner.kit());
    groups.push_back (planner.harmonic());
    unfound = planner.missing;
}

const WalkGroup* KovoEditorWalk::group (const juce::String& name) const
{
    for (auto& g : groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

juce::StringArray KovoEditorWalk::reached() const
{
    juce::StringArray ids;
    for (auto& g : groups)
        for (auto& s : g.steps)
            for (auto& change : s.changes)
                ids.addIfNotAlreadyThere (change.id);
    return ids;
}

float KovoEditorWalk::plain (const juce::String& parameterId, float normalised) const
{
    const auto it = ranges.find (parameterId);
    return it != ranges.end() ? it->second.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)) : normalised;
}

juce::StringArray KovoEditorWalk::withoutControl()
{
    juce::StringArray ids;
    for (int c = 0; c < 6; ++c)
        ids.add (id (c, "_solo_pre"));
    return ids;
}

::testing::AssertionResult walkSteps (const KovoEditorWalk& walk, const std::vector<WalkStep>& steps,
                                      const std::function<void (const WalkGesture&)>& perform,
                                      const std::function<std::map<juce::String, float>()>& values, int timeoutMs)
{
    juce::StringArray failures;
    auto before = values();
    // Where a parameter is short of what its step wants; empty once it is there.
    const auto shortOf = [&walk] (const WalkChange& change, const std::map<juce::String, float>& from,
                                  const std::map<juce::String, float>& now) -> juce::String
    {
        if (now.count (change.id) == 0 || from.count (change.id) == 0)
            return change.id + " is not reported";
        const float was = walk.plain (change.id, from.at (change.id)), is = walk.plain (change.id, now.at (change.id));
        const juce::String found = change.id + " went from " + juce::String (was) + " to " + juce::String (is);
        switch (change.how)
        {
            case WalkChange::How::becomes:
                return std::abs (is - change.value) < 1.0e-3f * juce::jmax (1.0f, std::abs (change.value)) ? juce::String()
                                                                                                          : found + ", not " + juce::String (change.value);
            case WalkChange::How::rises: return is > was ? juce::String() : found + ", not up";
            case WalkChange::How::falls: return is < was ? juce::String() : found + ", not down";
        }
        return found;
    };
    for (const auto& step : steps)
    {
        for (const auto& gesture : step.gestures)
            perform (gesture);
        std::map<juce::String, float> now;
        juce::StringArray wrong;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        do
        {
            now = values();
            wrong.clear();
            for (const auto& change : step.changes)
                if (const auto problem = shortOf (change, before, now); problem.isNotEmpty())
                    wrong.add (problem);
            if (wrong.isEmpty())
                break;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        } while (juce::Time::getMillisecondCounter() < deadline);
        if (! wrong.isEmpty())
            failures.add (step.name + ": " + wrong.joinIntoString ("; "));
        before = now;
    }
    if (failures.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failures.joinIntoString ("\n");
}
