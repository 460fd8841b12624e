#include "core/bindings/filesystem/FileNameInputFilter.h"
#include "core/bindings/filesystem/FileNameRules.h"

#include <gtest/gtest.h>

namespace fs = core::bindings::filesystem;

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

TEST (FoundationDataFileNames, SanitizeDropsOnlyForbiddenAndControlCharacters)
{
    const struct { juce::String input, expected; } cases[] = {
        { "a<b>:c", "abc" },
        { "x\"y/z\\w|v?u*t", "xyzwvut" },
        { "tab\there\r\nnext", "tabherenext" },
        { juce::String::charToString (1) + "a" + juce::String::charToString (31), "a" },
        { " lead and trail. ", " lead and trail. " },
        { "dots...and.more", "dots...and.more" },
        { utf8 ("Gr\xc3\xbc\xc3\x9f\x65 \xe6\x97\xa5\xe6\x9c\xac \xd0\xbf\xd1\x80\xd0\xb8"),
          utf8 ("Gr\xc3\xbc\xc3\x9f\x65 \xe6\x97\xa5\xe6\x9c\xac \xd0\xbf\xd1\x80\xd0\xb8") },
        { juce::String::charToString (127) + "del", juce::String::charToString (127) + "del" },
        { "", "" },
        { "<>:\"/\\|?*", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fs::sanitizeFileName (c.input), c.expected) << c.input;
}

TEST (FoundationDataFileNames, ReservedDeviceNames)
{
    const struct { const char* name; bool reserved; } cases[] = {
        { "con", true }, { "Con.txt", true }, { " nul .xml", true }, { "PRN", true }, { "aux", true },
        { "COM1", true }, { "com9.xml", true }, { "LPT1", true }, { "lpt9", true },
        { "COM10", false }, { "CONSOLE", false }, { "LPT0", false }, { "COM0", false },
        { "COM", false }, { "", false }, { "my con", false }, { "con2", false }, { ".con", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (fs::isReservedDeviceName (c.name), c.reserved) << c.name;
        EXPECT_EQ (fs::isReservedFileName (c.name), c.reserved) << c.name;
    }
}

TEST (FoundationDataFileNames, InputFilterKeepsTheSelectionWhenNothingSurvives)
{
    juce::TextEditor editor;
    editor.setInputFilter (new fs::FileNameInputFilter(), true);
    editor.setText ("My Preset", false);
    editor.setHighlightedRegion ({ 3, 9 });

    editor.insertTextAtCaret ("?*:");
    EXPECT_EQ (editor.getText(), "My Preset") << "an insertion of forbidden characters deletes nothing";

    editor.setHighlightedRegion ({ 3, 9 });
    editor.insertTextAtCaret ("a/b");
    EXPECT_EQ (editor.getText(), "My ab");

    editor.setHighlightedRegion ({ 0, 0 });
    editor.insertTextAtCaret ("");
    EXPECT_EQ (editor.getText(), "My ab");
}

TEST (FoundationDataFileNames, InputFilterHandsBackTheHighlightedText)
{
    juce::TextEditor editor;
    editor.setText ("abcdef", false);
    editor.setHighlightedRegion ({ 1, 4 });
    fs::FileNameInputFilter filter;

    EXPECT_EQ (filter.filterNewText (editor, "<>"), "bcd");
    EXPECT_EQ (filter.filterNewText (editor, "x:y"), "xy");
    EXPECT_EQ (filter.filterNewText (editor, ""), "");
}
} // namespace
