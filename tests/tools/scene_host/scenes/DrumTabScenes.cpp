// The LINEAR, VELOCITY and KIT tabs on a real processor that plays a block every 10 ms, as the
// first panel (890 x 433) or the second (890 x 372), and the KIT tab inside an editor-sized stage
// with the note picker wired as the editor wires it.
//   --scene tab-linear | tab-velocity | tab-kit [--panel second] [--play 1]
//   --scene kit-note-picker [--play 1]
// Output: "note <channel> <note> <velocity>" per played note-on, "copy <from> <to> <n> <c> <l> <a>",
// "pick <note>". Commands: bounds NAME, value PARAMETER, state, text CHANNEL KIT, play 0|1, ppq,
// dropdownRow INDEX (centre of a row of the open pad-mode list).
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "tools/scene_host/SceneRegistry.h"

#include <map>

namespace
{
struct SchemedLookAndFeel : KovoLookAndFeel
{
    explicit SchemedLookAndFeel (const ColorScheme& scheme) { applySchemeToLookAndFeel (*this, scheme); }
};

struct ScenePlayHead final : juce::AudioPlayHead
{
    std::atomic<bool> playing { false };
    double ppq = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing.load());
        info.setPpqPosition (ppq);
        return info;
    }
};

class DrumTabStage : public juce::Component, private juce::Timer
{
public:
    DrumTabStage (SceneContext& c, const juce::String& which) : context (c), lookAndFeel (c.scheme)
    {
        // The tabs read their channel colours when they are made.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        processor = std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
        processor->setColourScheme (context.scheme);
        processor->setPlayHead (&head);
        processor->prepareToPlay (sampleRate, blockSize);
        head.playing = context.args["play"] == "1";

        auto& tree = processor->getParameterTree();
        const bool second = context.args["panel"] == "second";
        const bool editorStage = which == "kit-note-picker";
        if (which == "tab-linear")
        {
            linear = std::make_unique<LinearTabComponent> (tree, *processor);
            linear->secondPanelMode = second;
            tab = linear.get();
        }
        else if (which == "tab-velocity")
        {
            velocity = std::make_unique<VelocityTabComponent> (tree, *processor);
            velocity->secondPanelMode = second;
            tab = velocity.get();
        }
        else
        {
            kit = std::make_unique<KitTabComponent> (tree, *processor);
            kit->inSecondPanel = second;
            kit->onCopyKit = [this] (int from, int to, bool n, bool name, bool l, bool a)
            {
                context.emit ("copy " + juce::String (from) + " " + juce::String (to) + " " + juce::String ((int) n) + " "
                              + juce::String ((int) name) + " " + juce::String ((int) l) + " " + juce::String ((int) a));
            };
            tab = kit.get();
        }
        addAndMakeVisible (*tab);

        if (editorStage)
        {
            setSize (1210, 448);
            tab->setBounds (320, 5, 890, 433);
            wireNotePicker();
        }
        else
        {
            setSize (890, second ? 372 : 433);
            tab->setBounds (getLocalBounds());
        }
        registerNames();
        startTimer (10);
    }

    ~DrumTabStage() override
    {
        stopTimer();
        if (notePicker != nullptr)
            notePicker->exitModalState (-1);
        notePicker.reset();
        linear.reset();
        velocity.reset();
        kit.reset();
        processor->setPlayHead (nullptr);
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Background)); }

    juce::String handle (const juce::StringArray& words)
    {
        if (words[0] == "bounds")
        {
            auto it = named.find (words[1]);
            if (it == named.end() || it->second == nullptr)
                return "none";
            const auto r = getLocalArea (it->second, it->second->getLocalBounds());
            return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
                   + juce::String (r.getHeight());
        }
        if (words[0] == "dropdownRow" && kit != nullptr)
        {
            auto* list = kit->padVelocityOverlay->modeDropdown.getOpenList();
            if (list == nullptr)
                return "none";
            const int rowH = list->getRowHeight();
            const auto r = getLocalArea (&list->getContent(), juce::Rectangle<int> (0, words[1].getIntValue() * rowH, list->getContent().getWidth(), rowH));
            return juce::String (r.getCentreX()) + " " + juce::String (r.getCentreY());
        }
        if (words[0] == "value")
        {
            auto* value = processor->getParameterTree().getRawParameterValue (words[1]);
            return value != nullptr ? juce::String (value->load()) : juce::String ("none");
        }
        if (words[0] == "text" && kit != nullptr)
            return kit->noteCells[(size_t) words[2].getIntValue()][(size_t) words[1].getIntValue()]->getText();
        if (words[0] == "play")
        {
            head.playing = words[1] == "1";
            return "ok";
        }
        if (words[0] == "ppq")
            return juce::String (head.ppq, 4);
        if (words[0] == "state")
            return state();
        return "unknown";
    }

private:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    void timerCallback() override
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        audio.clear();
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isNoteOn())
                context.emit ("note " + juce::String (m.getChannel()) + " " + juce::String (m.getNoteNumber()) + " "
                              + juce::String (m.getVelocity()));
        }
        if (head.playing)
            head.ppq += blockSize / sampleRate * 2.0;
    }

    void add (const juce::String& name, juce::Component* component) { named[name] = component; }

    void registerNames()
    {
        add ("tab", tab);
        for (int r = 0; r < 6; ++r)
        {
            const auto row = (size_t) r;
            const juce::String n (r);
            if (linear != nullptr)
            {
                add ("mutePre." + n, linear->mutePreSwitches[row].get());
                add ("bypass." + n, linear->bypassSwitches[row].get());
                add ("mutePost." + n, linear->mutePostSwitches[row].get());
                add ("solo." + n, linear->soloSwitches[row].get());
                add ("probPre." + n, linear->probPreKnobs[row].get());
                add ("probPost." + n, linear->probPostKnobs[row].get());
                add ("rowLed." + n, linear->rowLeds[row].get());
                for (int s = 0; s < 6; ++s)
                    add ("led." + n + "." + juce::String (s), linear->priorityLeds[row][(size_t) s].get());
            }
            if (velocity != nullptr)
            {
                add ("level." + n, velocity->levelKnobs[row].get());
                add ("random." + n, velocity->randomKnobs[row].get());
                add ("bypass." + n, velocity->bypassButtons[row].get());
                if (r < 5)
                    add ("bender." + n, velocity->benderKnobs[row].get());
            }
            if (kit != nullptr)
            {
                add ("pad." + n, kit->triggerPads[row].get());
                for (int k = 0; k < 4; ++k)
                    add ("note." + n + "." + juce::String (k), kit->noteCells[(size_t) k][row].get());
            }
        }
        if (velocity != nullptr)
        {
            add ("reset", velocity->randomResetButton.get());
            add ("display", velocity->benderDisplay.get());
        }
        if (kit != nullptr)
        {
            for (int k = 0; k < 4; ++k)
                add ("kit." + juce::String (k), kit->activeKitButtons[(size_t) k].get());
            add ("padMode", kit->padVelButton.get());
            add ("modeDropdown", &kit->padVelocityOverlay->modeDropdown);
            add ("mapping", kit->mappingButton.get());
        }
        if (notePicker != nullptr)
        {
            for (int pc = 0; pc < 12; ++pc)
                add ("circle." + juce::String (pc), notePicker->findKeyCircle (pc));
            for (int o = -2; o <= 8; ++o)
                add ("octave." + juce::String (o), notePicker->findOctaveCell (o));
            add ("noteOff", &notePicker->noteOffCell);
            add ("show", &notePicker->drumNoteDisplayButton);
            add ("picker", notePicker.get());
        }
    }

    juce::String state()
    {
        juce::StringArray parts;
        if (kit != nullptr)
        {
            parts.add ("kit " + juce::String (kit->getActiveKitIndex()));
            parts.add ("mirror " + juce::String ((int) kit->kitMirrorOverlay->isVisible()));
            parts.add ("pads " + juce::String ((int) kit->padVelocityOverlay->isVisible()));
            if (kit->kitMirrorOverlay->isVisible())
                for (size_t d = 0; d < kit->kitMirrorOverlay->destButtons.size(); ++d)
                {
                    auto* b = kit->kitMirrorOverlay->destButtons[d].get();
                    const auto r = getLocalArea (b, b->getLocalBounds());
                    parts.add ("dest" + juce::String ((int) d) + " " + juce::String (r.getCentreX()) + " " + juce::String (r.getCentreY()));
                }
        }
        if (velocity != nullptr)
        {
            parts.add ("playing " + juce::String ((int) velocity->benderDisplay->lastPlaying));
            parts.add ("phase " + juce::String (velocity->benderDisplay->lastPhase, 3));
            parts.add ("label " + velocity->vbRandomLabel->getText());
        }
        if (notePicker != nullptr)
        {
            parts.add ("picker " + juce::String ((int) notePicker->isVisible()));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            parts.add ("focus " + (focused != nullptr && focused->getTitle().isNotEmpty() ? focused->getTitle().replace (" ", "_") : juce::String ("-")));
        }
        return parts.joinIntoString (" ");
    }

    // What the editor does for a note cell click.
    void wireNotePicker()
    {
        notePicker = std::make_unique<TessarinKovo::NoteSelectorOverlay>();
        addChildComponent (*notePicker);
        notePicker->setAlwaysOnTop (true);
        kit->onNoteCellClicked = [this] (int channel, int kitIndex, NoteCellDisplay* cell)
        {
            auto& picker = *notePicker;
            if (picker.isVisible() && picker.anchor.getComponent() == cell)
            {
                picker.exitModalState (-1);
                return;
            }
            if (source != nullptr && source != cell)
                source->setPickHighlight (false, {}, false);
            source = cell;
            const auto colour = ColorScheme::getChannelColour (context.scheme, channel);
            picker.onAuditionNote = [this, channel] (int note) { processor->queuePadTrigger (channel, 100, note); };
            picker.noteOff = kit->getKitNoteOff (kitIndex, channel);
            picker.refreshSelection();
            picker.setShowNoteNames (processor->getDrumNoteDisplay() != "number");
            picker.onDrumNoteDisplayChanged = [this] (bool names)
            {
                processor->setDrumNoteDisplay (names ? "name" : "number");
                kit->setNoteDisplayMode (names);
            };
            juce::Array<juce::Component*> cells;
            for (auto& k : kit->noteCells)
                for (auto& c : k)
                    cells.add (c.get());
            cell->setPickHighlight (true, colour, false);
            juce::Component::SafePointer<NoteCellDisplay> target (cell);
            picker.show (cell, kit->noteCells[(size_t) kitIndex][0].get(), colour, cell->getNote(), [this, target] (int v)
            {
                context.emit ("pick " + juce::String (v));
                if (target == nullptr)
                    return;
                if (v >= 0)
                    target->valueSlider.setValue (v, juce::sendNotificationSync);
                else
                    target->setPickHighlight (false, {}, false);
            }, cells, kit->noteCells[(size_t) kitIndex][5].get());
            cell->setPickHighlight (true, colour, picker.mirrored);
        };
    }

    SceneContext& context;
    SchemedLookAndFeel lookAndFeel;
    ScenePlayHead head;
    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<LinearTabComponent> linear;
    std::unique_ptr<VelocityTabComponent> velocity;
    std::unique_ptr<KitTabComponent> kit;
    std::unique_ptr<TessarinKovo::NoteSelectorOverlay> notePicker;
    juce::Component* tab = nullptr;
    NoteCellDisplay* source = nullptr;
    std::map<juce::String, juce::Component*> named;
};

SceneFactory drumTabScene (const juce::String& which)
{
    return [which] (SceneContext& ctx) -> std::unique_ptr<juce::Component>
    {
        auto stage = std::make_unique<DrumTabStage> (ctx, which);
        ctx.setCommandHandler ([raw = stage.get()] (const juce::StringArray& words) { return raw->handle (words); });
        return stage;
    };
}
} // namespace

TESSARIN_SCENE (linearTabScene, "tab-linear", drumTabScene ("tab-linear"));
TESSARIN_SCENE (velocityTabScene, "tab-velocity", drumTabScene ("tab-velocity"));
TESSARIN_SCENE (kitTabScene, "tab-kit", drumTabScene ("tab-kit"));
TESSARIN_SCENE (kitNotePickerScene, "kit-note-picker", drumTabScene ("kit-note-picker"));
