#pragma once
// A tab-sized parent with a column of six cells, and the input a picker meets in a window: presses
// routed the way the framework routes them while a component is modal.
#include "foundation/fonts/GuiScale.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"
#include "support/TestClock.h"
#include "unit/editors/EditorMouse.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace pickers_test
{
struct SchemedLookAndFeel : KovoLookAndFeel
{
    explicit SchemedLookAndFeel (const ColorScheme& scheme = ColorScheme::builtInDark())
    {
        applySchemeToLookAndFeel (*this, scheme);
    }
};

inline juce::MouseEvent eventAt (juce::Component& target, juce::Point<float> pos, juce::Point<float> downPos)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, downPos, now, 1, pos != downPos);
}

inline juce::MouseEvent eventAt (juce::Component& target, juce::Point<float> pos)
{
    return eventAt (target, pos, pos);
}

// A press as the window delivers it: a component blocked by the modal picker is not pressed; the
// picker hears of the attempt instead. Returns whether the press reached the target.
inline bool press (juce::Component& target, juce::Point<float> pos)
{
    if (target.isCurrentlyBlockedByAnotherModalComponent())
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->inputAttemptWhenModal();
        if (target.isCurrentlyBlockedByAnotherModalComponent())
            return false;
    }
    target.mouseDown (eventAt (target, pos));
    return true;
}

inline bool press (juce::Component& target)
{
    return press (target, target.getLocalBounds().toFloat().getCentre());
}

inline void release (juce::Component& target, juce::Point<float> pos, juce::Point<float> downPos)
{
    target.mouseUp (eventAt (target, pos, downPos));
}

inline void click (juce::Component& target)
{
    const auto centre = target.getLocalBounds().toFloat().getCentre();
    if (press (target, centre))
        release (target, centre, centre);
}

inline void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    target.mouseDrag (eventAt (target, to, from));
}

inline void pump (int ms = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

using editors_test::render;

inline int modalCount()
{
    return juce::Component::getNumCurrentlyModalComponents();
}

// Every value a picker reports, kept outside the picker so it outlives its owner.
struct PickLog
{
    std::vector<int> values;
    int closes() const { return (int) std::count (values.begin(), values.end(), -1); }
};

inline std::function<void (int)> recordInto (std::shared_ptr<PickLog> log)
{
    return [log] (int v) { log->values.push_back (v); };
}

// The tab geometry of a 1210 x 448 tab: twelve 100 px columns, rows of 70 px from y 27.
struct CellColumn
{
    static constexpr int rowTop = 27;
    static constexpr int rowPitch = 70;

    CellColumn (juce::Component& parent, int x, int width = 100, int height = rowPitch)
    {
        for (int r = 0; r < 6; ++r)
        {
            auto cell = std::make_unique<juce::Component>();
            cell->setBounds (x, rowTop + r * rowPitch, width, height);
            parent.addAndMakeVisible (*cell);
            cells.push_back (std::move (cell));
        }
    }

    juce::Component& operator[] (int row) { return *cells[(size_t) row]; }
    juce::Array<juce::Component*> all() const
    {
        juce::Array<juce::Component*> list;
        for (auto& c : cells)
            list.add (c.get());
        return list;
    }

    std::vector<std::unique_ptr<juce::Component>> cells;
};

// Parent of a picker: a 1210 x 448 tab inside a top-level "editor" with the look-and-feel applied.
struct PickerStage
{
    TestClock clock;
    SchemedLookAndFeel lnf;
    juce::Component tab;

    PickerStage()
    {
        tab.setLookAndFeel (&lnf);
        tab.setBounds (0, 0, 1210, 448);
    }

    ~PickerStage() { tab.setLookAndFeel (nullptr); }

    // Past the guard that ignores outside presses right after opening.
    void afterGuard() { clock.now += TessarinKovo::PickerOverlay::openGuardMs; }
};

// Installs touch input for the cells while alive.
struct TouchInput
{
    TouchInput()
    {
        TessarinKovo::PickerCell::setTouchOverride ([] (const juce::MouseEvent&) { return true; });
    }
    ~TouchInput() { TessarinKovo::PickerCell::setTouchOverride (nullptr); }
};

// One picker of a kind on the stage, its column of cells at x, and what it reports.
template <typename Picker, int columnX>
struct OnePickerTest : ::testing::Test
{
    PickerStage stage;
    CellColumn column { stage.tab, columnX };
    Picker picker;
    std::shared_ptr<PickLog> log = std::make_shared<PickLog>();
    int clicks = 0;

    void SetUp() override
    {
        stage.tab.addChildComponent (picker);
        picker.onCellClicked = [this] { ++clicks; };
    }

    void TearDown() override
    {
        picker.exitModalState (-1);
        pump();
    }
};

template <typename Cell>
Cell* findCell (const std::vector<std::unique_ptr<Cell>>& cells, int value)
{
    for (auto& c : cells)
        if (c->value == value)
            return c.get();
    return nullptr;
}
} // namespace pickers_test
