#pragma once
// One adapter per picker, so the modal protocol is checked the same way for all of them: how the
// owner opens it, which cell picks what, and where its close report arrives.
#include "PickerFixture.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include <limits>

namespace pickers_test
{
inline const juce::Colour accent { 0xffff4757 };

struct PatternPicker
{
    using Picker = TessarinKovo::PatternValuePickerOverlay;
    static constexpr const char* name = "pattern";
    static constexpr int columnX = 300;

    static void configure (Picker& p) { p.setRange (1, true); }
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 4, std::numeric_limits<int>::max(), recordInto (log), row == 5,
                column.all(), 3.2f, &column[5]);
    }
    // A cell that is not selected after opening, and the value its press reports.
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *findCell (p.valueCells, 7); }
    static constexpr int otherValue = 7;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *findCell (p.valueCells, 4); }
};

struct ClockPicker
{
    using Picker = TessarinKovo::ClockPickerOverlay;
    static constexpr const char* name = "clock";
    static constexpr int columnX = 1100;

    static void configure (Picker&) {}
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 11, recordInto (log), row == 5, column.all(), &column[5]);
    }
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *findCell (p.cells, 13); }
    static constexpr int otherValue = 13;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *findCell (p.cells, 11); }
};
struct ShapePicker
{
    using Picker = TessarinKovo::ShapeOverlay;
    static constexpr const char* name = "shape";
    static constexpr int columnX = 300;

    static void configure (Picker&) {}
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 4, recordInto (log), column.all(), &column[5]);
    }
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *p.findCell (12); }
    static constexpr int otherValue = 12;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *p.findCell (4); }
};
} // namespace pickers_test
