// The value pickers on a tab-sized stage (1210 x 448, a column of six cells acting as the owner
// does), and a sheet of every shape icon.
//   --scene pickers [--closeOnClick 1]    commands: use NAME, open ROW, close, cell INDEX, column ROW, state
//   --scene shape-icons
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/ShapeIconPainter.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "tools/scene_host/SceneRegistry.h"

#include <limits>
#include <map>

namespace
{
using namespace TessarinKovo;

struct SchemedLookAndFeel : KovoLookAndFeel
{
    explicit SchemedLookAndFeel (const ColorScheme& scheme) { applySchemeToLookAndFeel (*this, scheme); }
};

const char* const rowNames[] = { "BD", "SN", "HH", "BD'", "SN'", "HH'" };

class PickerStage : public juce::Component
{
public:
    explicit PickerStage (SceneContext& c) : context (c), lookAndFeel (c.scheme)
    {
        setLookAndFeel (&lookAndFeel);
        setSize (1210, 448);
        closeOnClick = context.args["closeOnClick"] == "1";
        for (int r = 0; r < 6; ++r)
        {
            auto cell = std::make_unique<StageCell> (*this, r);
            addAndMakeVisible (*cell);
            cells.push_back (std::move (cell));
        }
        pattern.setRange (2, false);
        pattern.choiceColumn = true;
        pattern.choiceLabels = { "OFF", "1", "2", "4", "8", "16", "32", "64" };
        pattern.buildChoiceCells();
        pattern.onChoicePick = [this] (int i) { context.emit ("choice " + juce::String (i)); };
        for (auto* p : all())
        {
            addChildComponent (*p);
            p->onCellClicked = [this, p]
            {
                context.emit ("clicked");
                if (closeOnClick)
                    p->closeTimer.startTimer (DelayedModalClose::closeDelayMs);
            };
            p->onHoldMirror = [this] { context.emit ("mirror"); };
        }
        length.setOnHoldMirror ([this] { context.emit ("mirror"); });
        output.setOnHoldMirror ([this] { context.emit ("mirror"); });
        portOutput.setOnHoldMirror ([this] { context.emit ("mirror"); });
        octave.preferLeft = true;
        use ("pattern");
    }

    ~PickerStage() override
    {
        for (auto* p : all())
            p->exitModalState (-1);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Background)); }

    juce::String handle (const juce::StringArray& words)
    {
        if (words[0] == "use")
            return use (words[1]) ? "ok" : "unknown";
        if (words[0] == "open")
        {
            open (words[1].getIntValue());
            auto* p = current();
            return p->isVisible() ? p->getBounds().toString() : "hidden";
        }
        if (words[0] == "close")
        {
            current()->exitModalState (-1);
            return "ok";
        }
        if (words[0] == "column")
            return centreOf (*cells[(size_t) juce::jlimit (0, 5, words[1].getIntValue())]);
        if (words[0] == "cell")
            return cellReply (words[1].getIntValue());
        if (words[0] == "state")
        {
            auto* p = current();
            if (! p->isVisible())
                return "hidden";
            juce::String state ("visible");
            if (p->isCurrentlyModal (false))
                state << " modal";
            if (auto* a = p->anchor.getComponent())
                state << " " << centreOf (*a);
            return state;
        }
        return "unknown";
    }

private:
    struct StageCell : juce::Component
    {
        StageCell (PickerStage& s, int r) : stage (s), row (r) {}
        void paint (juce::Graphics& g) override
        {
            const auto colour = ColorScheme::getChannelColour (stage.context.scheme, row);
            g.setColour (stage.context.scheme.colour (ColorScheme::Fill));
            g.fillRoundedRectangle (getLocalBounds().reduced (4).toFloat(), 6.0f);
            g.setColour (colour);
            g.setFont (juce::FontOptions (18.0f));
            g.drawText (rowNames[row], getLocalBounds(), juce::Justification::centred);
        }
        void mouseDown (const juce::MouseEvent&) override { stage.cellPressed (row); }
        PickerStage& stage;
        int row;
    };

    std::vector<PickerOverlay*> all() { return { &pattern, &clock, &shape, &lock, &length, &octave, &output, &portOutput }; }

    PickerOverlay* current()
    {
        static const std::map<juce::String, int> order { { "pattern", 0 }, { "clock", 1 }, { "shape", 2 },  { "lock", 3 },
                                                         { "length", 4 },  { "octave", 5 }, { "output", 6 }, { "output-ports", 7 } };
        return all()[(size_t) order.at (kind)];
    }

    bool use (const juce::String& name)
    {
        static const std::map<juce::String, int> columnX { { "pattern", 300 }, { "clock", 1100 }, { "shape", 300 },
                                                           { "lock", 300 },    { "length", 300 },  { "octave", 700 },
                                                           { "output", 900 },  { "output-ports", 400 } };
        auto it = columnX.find (name);
        if (it == columnX.end())
            return false;
        for (auto* p : all())
            if (p->isVisible())
                p->exitModalState (-1);
        kind = name;
        for (int r = 0; r < 6; ++r)
            cells[(size_t) r]->setBounds (it->second, 27 + 70 * r, 100, 70);
        return true;
    }

    juce::Array<juce::Component*> column() const
    {
        juce::Array<juce::Component*> list;
        for (auto& c : cells)
            list.add (c.get());
        return list;
    }

    void cellPressed (int row)
    {
        auto* p = current();
        if (p->isVisible() && p->anchor == cells[(size_t) row].get())
            p->exitModalState (-1);
        else
            open (row);
    }

    void open (int row)
    {
        row = juce::jlimit (0, 5, row);
        auto* anchor = cells[(size_t) row].get();
        auto* top = cells.front().get();
        auto* bottom = cells.back().get();
        const auto colour = ColorScheme::getChannelColour (context.scheme, row);
        auto report = [this] (int v) { context.emit ("pick " + juce::String (v)); };
        if (kind == "pattern")
        {
            pattern.setHeading ("STEPS PER LOOP", [this] { context.emit ("mirror"); });
            pattern.show (anchor, top, colour, 4, std::numeric_limits<int>::max(), report, row == 5, column(), 3.2f, bottom);
        }
        else if (kind == "clock")
            clock.show (anchor, top, colour, 11, report, row == 5, column(), bottom);
        else if (kind == "shape")
            shape.show (anchor, top, colour, 4, report, column(), bottom);
        else if (kind == "lock")
            lock.show (anchor, top, colour, 4, report, column(), bottom, false, false);
        else if (kind == "length")
            length.show (anchor, top, colour, 3, report, column(), bottom);
        else if (kind == "octave")
            octave.show (anchor, top, colour, 1, report, 0, [this] (int v) { context.emit ("transpose " + juce::String (v)); },
                         column(), 3.2f, bottom);
        else if (kind == "output")
        {
            std::vector<juce::String> labels { "OFF" };
            for (int i = 1; i <= 12; ++i)
                labels.push_back (juce::String (i));
            output.setRoutingStatus ("TO PEXA PLUGIN", false, "Notes of this channel go to the receiver picked below.");
            output.show (anchor, top, colour, 2, report, column(), 3.2f, bottom, labels, { 4, 7 }, {}, {}, nullptr, true);
        }
        else
        {
            std::vector<juce::String> channels;
            for (int i = 1; i <= 16; ++i)
                channels.push_back (juce::String (i));
            portOutput.auxBlock = true;
            portOutput.portLabel = "PORT - AUXILIARY/OPTIONAL";
            portOutput.show (anchor, top, colour, 0, report, column(), 3.2f, bottom, channels, {},
                             { "OFF", "KOVO 1", "KOVO 2", "DRUMS" }, "KOVO 1",
                             [this] (const juce::String& port) { context.emit ("port " + port); }, false);
        }
    }

    // The screen centre of a picker cell by its index (in the order the picker made its cells), and
    // whether the viewport shows it.
    juce::String cellReply (int index)
    {
        std::vector<PickerCell*> list;
        auto collect = [&list] (auto& cellList)
        {
            for (auto& c : cellList)
                list.push_back (c.get());
        };
        if (kind == "pattern")
            collect (pattern.valueCells);
        else if (kind == "clock")
            collect (clock.cells);
        else if (kind == "shape")
            collect (shape.cells);
        else if (kind == "lock")
            collect (lock.cells);
        else if (kind == "length")
            collect (length.cells);
        else if (kind == "octave")
        {
            collect (octave.transposeCells);
            collect (octave.repeatRangeCells);
        }
        else if (kind == "output")
            collect (output.choiceCells);
        else
            collect (portOutput.choiceCells);
        if (index < 0 || index >= (int) list.size())
            return "none";
        auto* cell = list[(size_t) index];
        const auto& viewport = current()->viewport;
        const auto shown = viewport.getLocalArea (cell, cell->getLocalBounds());
        const bool visible = viewport.getLocalBounds().contains (shown.getCentre());
        return centreOf (*cell) + (visible ? " shown" : " hidden");
    }

    juce::String centreOf (juce::Component& c) const
    {
        const auto centre = getLocalArea (&c, c.getLocalBounds()).getCentre();
        return juce::String (centre.x) + " " + juce::String (centre.y);
    }

    SceneContext& context;
    SchemedLookAndFeel lookAndFeel;
    bool closeOnClick = false;
    juce::String kind;
    std::vector<std::unique_ptr<StageCell>> cells;
    PatternValuePickerOverlay pattern;
    ClockPickerOverlay clock;
    ShapeOverlay shape;
    LockOverlay lock;
    LengthOverlay length;
    OctaveOverlay octave;
    OutputOverlay output;
    OutputOverlay portOutput;
};

// All 51 shapes, nine to a row, each icon drawn at a tab cell's size above its name.
class ShapeIconSheet : public juce::Component
{
public:
    explicit ShapeIconSheet (const SceneContext& c) : context (c) { setSize (columns * cellW, rows * cellH); }

    static constexpr int columns = 9, rows = 6, cellW = 120, cellH = 100;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (context.scheme.colour (ColorScheme::Background));
        for (int shape = 0; shape < HarmonicShape::count; ++shape)
        {
            const juce::Rectangle<float> cell ((float) ((shape % columns) * cellW), (float) ((shape / columns) * cellH),
                                               (float) cellW, (float) cellH);
            const auto colour = ColorScheme::getChannelColour (context.scheme, shape % 6);
            g.setColour (context.scheme.colour (ColorScheme::Fill));
            g.fillRoundedRectangle (cell.reduced (3.0f), 6.0f);
            const auto icon = cell.withHeight (70.0f).reduced (10.0f, 0.0f);
            bool drawn = true;
            if (shape == HarmonicShape::strum)
                ShapeIconPainter::drawUpDownArrowsIcon (g, icon, colour);
            else
                drawn = ShapeIconPainter::drawHarmonicShapeIcon (g, icon, shape, colour);
            g.setColour (colour);
            if (! drawn)
            {
                g.setFont (juce::FontOptions (20.0f));
                g.drawText (HarmonicShape::get (shape).label, icon.toNearestInt(), juce::Justification::centred);
            }
            g.setColour (context.scheme.colour (ColorScheme::TextHeader));
            g.setFont (juce::FontOptions (12.0f));
            g.drawFittedText (juce::String (shape) + " " + HarmonicShape::get (shape).name,
                              cell.withTrimmedTop (68.0f).reduced (4.0f, 2.0f).toNearestInt(), juce::Justification::centred, 2);
        }
    }

private:
    const SceneContext& context;
};
} // namespace

TESSARIN_SCENE (pickerStage, "pickers", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    auto stage = std::make_unique<PickerStage> (ctx);
    ctx.setCommandHandler ([raw = stage.get()] (const juce::StringArray& words) { return raw->handle (words); });
    return stage;
});

TESSARIN_SCENE (shapeIconSheet, "shape-icons", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    return std::make_unique<ShapeIconSheet> (ctx);
});
