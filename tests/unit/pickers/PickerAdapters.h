#pragma once
// One adapter per picker, so the modal protocol is checked the same way for all of them: how the
// owner opens it, which cell picks what, and where its close report arrives.
#include "PickerFixture.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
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
struct LockPicker
{
    using Picker = TessarinKovo::LockOverlay;
    static constexpr const char* name = "lock";
    static constexpr int columnX = 300;

    static void configure (Picker&) {}
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 0, recordInto (log), column.all(), &column[5], false, false);
    }
    // "1/8 BAR" from the pulse: code 4.
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *p.cells[4]; }
    static constexpr int otherValue = 4;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *p.cells[0]; }
};

struct LengthPicker
{
    using Picker = TessarinKovo::LengthOverlay;
    static constexpr const char* name = "length";
    static constexpr int columnX = 300;

    static void configure (Picker&) {}
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 3, recordInto (log), column.all(), &column[5]);
    }
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *p.cells[5]; }
    static constexpr int otherValue = 5;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *p.cells[3]; }
};

// The close reaches the owner through the repeat/range callable alone.
struct OctavePicker
{
    using Picker = TessarinKovo::OctaveOverlay;
    static constexpr const char* name = "octave";
    static constexpr int columnX = 700;

    static void configure (Picker& p) { p.preferLeft = true; }
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 1, recordInto (log), 0, [log] (int v) { log->values.push_back (100 + v); },
                column.all(), 3.2f, &column[5]);
    }
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *p.findCell (Picker::CellKind::RepeatRange, 3); }
    static constexpr int otherValue = 3;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *p.findCell (Picker::CellKind::RepeatRange, 1); }
};

inline std::vector<juce::String> receiverLabels (int receivers)
{
    std::vector<juce::String> labels { "OFF" };
    for (int i = 1; i <= receivers; ++i)
        labels.push_back (juce::String (i));
    return labels;
}

struct OutputPicker
{
    using Picker = TessarinKovo::OutputOverlay;
    static constexpr const char* name = "output";
    static constexpr int columnX = 900;

    static void configure (Picker&) {}
    static void open (Picker& p, CellColumn& column, int row, std::shared_ptr<PickLog> log)
    {
        p.show (&column[row], &column[0], accent, 0, recordInto (log), column.all(), 3.2f, &column[5], receiverLabels (8), {},
                {}, {}, nullptr, true);
    }
    static TessarinKovo::PickerCell& otherCell (Picker& p) { return *p.findCell (5); }
    static constexpr int otherValue = 5;
    static TessarinKovo::PickerCell& selectedCell (Picker& p) { return *p.findCell (0); }
};
} // namespace pickers_test
