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
#include "generator/tabs/ActiveKitButton.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityBenderButton.h"
#include "generator/tabs/VelocityBenderDisplay.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <optional>
#include <thread>

namespace
{
juce::String id (int channel, const char* suffix)
{
    return juce::String (ChannelSet::channelId (channel)) + suffix;
}

// Builds the steps on a live editor, so each position is read where the control really is.
class Planner : public KovoEditorProbe
{
public:
    explicit Planner (juce::AudioProcessor::WrapperType type) : KovoEditorProbe (type) {}

    static WalkGesture click (juce::Point<int> p) { return { WalkGesture::Kind::click, p, p }; }

    // A knob turned 60 px towards the end it is furthest from.
    WalkGesture turn (juce::Slider& knob, const juce::String& parameterId) const
    {
        auto* param = processor->getParameterTree().getParameter (parameterId);
        const bool up = param == nullptr || param->getValue() < 0.5f;
        const auto c = centre (knob);
        return { WalkGesture::Kind::drag, c, c + juce::Point<int> (0, up ? -60 : 60) };
    }

    // Opens the picker of a cell here, lets `inside` add the presses in it, and closes it again;
    // the step presses the cell, then what `inside` adds, then the cell once more to close it.
    WalkStep throughPicker (const juce::String& name, juce::Component& cell, const std::function<juce::Component*()>& picker,
                            const std::function<void (WalkStep&)>& inside, const juce::StringArray& changes)
    {
        WalkStep step { name, { click (centre (cell)) }, changes };
        press (cell);
        auto* open = picker();
        jassert (open != nullptr && open->isVisible());
        inside (step);
        step.gestures.push_back (click (centre (cell)));
        if (open != nullptr)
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
        g.steps.push_back ({ "XY map",
                             { { WalkGesture::Kind::drag, at (*e.xyPad, 0.3f, 0.6f), at (*e.xyPad, 0.4f, 0.5f) } },
                             { "topographic_x", "topographic_y" } });

        const auto& table = MasterSliderTable::get();
        const auto& main = table[(size_t) e.masterSliderIndex];
        g.steps.push_back ({ "master slider " + juce::String (main.label), { click (at (*e.masterSlider, 0.2f, 0.5f)) }, { main.parameterId } });
        g.steps.push_back ({ "master mode " + juce::String (main.label), { click (centre (*e.masterModeButton)) }, { main.modeParameterId } });

        g.steps.push_back ({ "master sliders panel", { click (centre (*e.masterSlidersToggle)) }, {} });
        e.masterSlidersToggle->state = true;
        e.masterSlidersToggle->onToggle (true);
        pump();
        auto& panel = *e.masterSlidersPanel;
        for (int row = 0; row < panel.rowCount; ++row)
        {
            const auto& spec = table[(size_t) panel.rowOrder[(size_t) row]];
            g.steps.push_back ({ "master slider " + juce::String (spec.label), { click (at (*panel.sliders[(size_t) row], 0.2f, 0.5f)) },
                                 { spec.parameterId } });
            g.steps.push_back ({ "master mode " + juce::String (spec.label), { click (centre (*panel.modeButtons[(size_t) row])) },
                                 { spec.modeParameterId } });
        }
        g.steps.push_back ({ "XY map again", { click (centre (*e.masterSlidersToggle)) }, {} });
        e.masterSlidersToggle->state = false;
        e.masterSlidersToggle->onToggle (false);
        pump();

        g.steps.push_back ({ "HOLD", { click (centre (*e.holdButton)) }, { "harmonic_hold" } });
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
                g.steps.push_back ({ ch + " " + pid, { turn (*knob, pid) }, { pid } });

            g.steps.push_back (throughPicker (ch + " steps and reset", *t.stepsCells[(size_t) c], [&t] { return (juce::Component*) t.stepsPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (shown (*valueCell (*t.stepsPicker, 24))));
                                                  s.gestures.push_back (click (shown (*t.stepsPicker->choiceCells[3])));
                                              },
                                              { id (c, "_euclidean_steps"), id (c, "_euclidean_reset") }));
            g.steps.push_back (throughPicker (ch + " pulses", *t.pulsesCells[(size_t) c], [&t] { return (juce::Component*) t.pulsesPicker.get(); },
                                              [&] (WalkStep& s) { s.gestures.push_back (click (shown (*valueCell (*t.pulsesPicker, 5)))); },
                                              { id (c, "_euclidean_pulses") }));
            g.steps.push_back (throughPicker (ch + " start", *t.startCells[(size_t) c], [&t] { return (juce::Component*) t.startPicker.get(); },
                                              [&] (WalkStep& s) { s.gestures.push_back (click (shown (*valueCell (*t.startPicker, 3)))); },
                                              { id (c, "_euclidean_start") }));
            g.steps.push_back (throughPicker (ch + " clock", *t.clockCells[(size_t) c], [&t] { return (juce::Component*) t.clockPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (t.clockPicker->cells, [] (auto& cell) {
                                                      return cell.value != kNeutralClockRatioIndex && cell.value >= 0;
                                                  })));
                                              },
                                              { id (c, "_clock_ratio") }));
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
            g.steps.push_back ({ ch + " pre probability", { turn (*t.probPreKnobs[r], id (c, "_probability_pre")) }, { id (c, "_probability_pre") } });
            g.steps.push_back ({ ch + " post probability", { turn (*t.probPostKnobs[r], id (c, "_probability_post")) }, { id (c, "_probability_post") } });
            g.steps.push_back ({ ch + " bypass", { click (centre (*t.bypassSwitches[r])) }, { id (c, "_linear_bypass") } });
            g.steps.push_back ({ ch + " pre mute", { click (centre (*t.mutePreSwitches[r])) }, { id (c, "_mute_pre") } });
            g.steps.push_back ({ ch + " post mute", { click (centre (*t.mutePostSwitches[r])) }, { id (c, "_mute_post") } });
            g.steps.push_back ({ ch + " solo", { click (centre (*t.soloSwitches[r])) }, { id (c, "_solo_post") } });
            g.steps.push_back ({ ch + " priority", { click (centre (*t.priorityLeds[r][5])) },
                                 { "linear_priority_" + juce::String (ChannelSet::channelId (c)) } });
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
            g.steps.push_back ({ ch + " level", { turn (*t.levelKnobs[r], id (c, "_vel_value")) }, { id (c, "_vel_value") } });
            g.steps.push_back ({ ch + " random", { turn (*t.randomKnobs[r], id (c, "_vel_randomize")) }, { id (c, "_vel_randomize") } });
            const auto bender = "accent_bender_instrument_" + juce::String (ChannelSet::channelId (c));
            g.steps.push_back ({ ch + " bender", { click (centre (*t.bypassButtons[r])) }, { bender } });
        }
        for (size_t k = 0; k < t.benderKnobs.size(); ++k)
        {
            const juce::String pid (VelocityBenderDisplay::amountParameterIds[k]);
            g.steps.push_back ({ pid, { turn (*t.benderKnobs[k], pid) }, { pid } });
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
                                                  s.gestures.push_back (click (shown (*e.notePicker->findOctaveCell (4))));
                                                  s.gestures.push_back (click (shown (e.notePicker->noteOffCell)));
                                              },
                                              { TessarinKovoProcessor::makeKitParameterId (1, c, 0),
                                                TessarinKovoProcessor::makeKitParameterId (1, c, 1) }));
            g.steps.push_back (throughPicker (ch + " length", *t.lengthCells[0][r], [&e] { return (juce::Component*) e.lengthPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (e.lengthPicker->cells, [] (auto& cell) {
                                                      return cell.kind == Kind::Length && cell.value == 4;
                                                  })));
                                              },
                                              { TessarinKovoProcessor::makeKitParameterId (1, c, 2) }));
        }
        g.steps.push_back ({ "KIT 2", { click (centre (*t.activeKitButtons[1])) }, { "active_kit" } });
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
            g.steps.push_back (throughPicker (ch + " shape and strum time", *t.shapeCells[r], [&e] { return (juce::Component*) e.shapePicker.get(); },
                                              [&] (WalkStep& s) {
                                                  auto& picker = *e.shapePicker;
                                                  s.gestures.push_back (click (shown (*picker.findCell (1))));
                                                  const auto knob = shown (picker.strumTimeKnob);
                                                  s.gestures.push_back ({ WalkGesture::Kind::drag, knob, knob + juce::Point<int> (0, -60) });
                                                  // Then an arpeggio, whose lock takes lengths.
                                                  s.gestures.push_back (click (firstShown (picker.cells, [] (auto& cell) {
                                                      return cell.value > TessarinKovo::ShapeOverlay::emptySlot && cell.value != 0
                                                             && cell.value != 1 && cell.value != 15 && cell.value < 50;
                                                  })));
                                              },
                                              { id (c, "_harmonic_shape"), id (c, "_harmonic_strum_time") }));
            g.steps.push_back (throughPicker (ch + " lock", *t.lockCells[r], [&e] { return (juce::Component*) e.lockPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  // An arpeggio's lock: 8N (a chord or strum knows only the pulse).
                                                  s.gestures.push_back (click (firstShown (e.lockPicker->cells, [] (auto& cell) {
                                                      return cell.kind == TessarinKovo::LockOverlay::CellKind::Length && cell.value == 3;
                                                  })));
                                              },
                                              { id (c, "_harmonic_lock") }));
            g.steps.push_back (throughPicker (ch + " octaves and transpose", *t.octaveCells[r], [&e] { return (juce::Component*) e.octavePicker.get(); },
                                              [&] (WalkStep& s) {
                                                  auto& picker = *e.octavePicker;
                                                  s.gestures.push_back (click (shown (*picker.findCell (OctaveKind::Transpose, 2))));
                                                  s.gestures.push_back (click (shown (*picker.findCell (OctaveKind::RepeatRange, 3))));
                                              },
                                              { id (c, "_harmonic_transpose"), id (c, "_harmonic_octaves") }));
            g.steps.push_back (throughPicker (ch + " length", *t.lengthCells[r], [&e] { return (juce::Component*) e.lengthPicker.get(); },
                                              [&] (WalkStep& s) {
                                                  s.gestures.push_back (click (firstShown (e.lengthPicker->cells, [] (auto& cell) {
                                                      return cell.kind == Kind::Length && cell.value == 4;
                                                  })));
                                              },
                                              { id (c, "_harmonic_length") }));
            g.steps.push_back ({ ch + " matrix", { click (centre (*t.matrixLeds[r][(size_t) ((c + 1) % 6)])) }, { id (c, "_harmonic_matrix") } });
        }
        return g;
    }

    static TessarinKovo::PatternValuePickerOverlay::ValueCell* valueCell (TessarinKovo::PatternValuePickerOverlay& picker, int v)
    {
        for (auto& cell : picker.valueCells)
            if (cell->value == v)
                return cell.get();
        jassertfalse;
        return picker.valueCells.front().get();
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
        }
    groups.push_back (planner.mapAndMasters());
    groups.push_back (planner.pattern());
    groups.push_back (planner.linear());
    groups.push_back (planner.velocity());
    groups.push_back (planner.kit());
    groups.push_back (planner.harmonic());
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
            for (auto& pid : s.changes)
                ids.addIfNotAlreadyThere (pid);
    return ids;
}

juce::StringArray KovoEditorWalk::withoutControl()
{
    juce::StringArray ids;
    for (int c = 0; c < 6; ++c)
        ids.add (id (c, "_solo_pre"));
    return ids;
}

::testing::AssertionResult walkSteps (const std::vector<WalkStep>& steps, const std::function<void (const WalkGesture&)>& perform,
                                      const std::function<std::map<juce::String, float>()>& values, int timeoutMs)
{
    juce::StringArray failures;
    auto before = values();
    for (const auto& step : steps)
    {
        for (const auto& gesture : step.gestures)
            perform (gesture);
        std::map<juce::String, float> now;
        juce::StringArray unmoved;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        do
        {
            now = values();
            unmoved.clear();
            for (auto& pid : step.changes)
                if (now.count (pid) == 0 || before.count (pid) == 0 || now[pid] == before[pid])
                    unmoved.add (pid);
            if (unmoved.isEmpty())
                break;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        } while (juce::Time::getMillisecondCounter() < deadline);
        if (! unmoved.isEmpty())
            failures.add (step.name + ": " + unmoved.joinIntoString (", ") + " did not change");
        before = now;
    }
    if (failures.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failures.joinIntoString ("\n");
}
