#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/format/KitMappingText.h"

#include <gtest/gtest.h>

// The value texts of kit-mapping files.
namespace
{
TEST (KitMappingText, NoteNamesBothWays)
{
    const struct { int note; const char* name; } names[] = {
        { 0, "C-2" }, { 36, "C1" }, { 37, "C#1" }, { 60, "C3" }, { 35, "B0" }, { 46, "A#1" }, { 127, "G8" },
        { -1, "C0" }, { 128, "C0" }, { -1000, "C0" },
    };
    for (const auto& c : names)
        EXPECT_EQ (MidiMappingManager::midiNoteToName (c.note), c.name) << c.note;

    // Every note survives its own name.
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (MidiMappingManager::noteNameToMidi (MidiMappingManager::midiNoteToName (n)), n) << n;

    const struct { const char* text; int note; } parsed[] = {
        { "C1", 36 }, { "c#1", 37 }, { "C", 24 }, { "A8", 127 }, { "  d1 ", 38 }, { "Db1", 26 }, { "X1", -1 },
        { "", -1 }, { "   ", -1 }, { "C-2", 0 }, { "C-3", 0 }, { "G9", 127 }, { "B99999999999999", 127 },
        { "C-99999999999999", 0 }, { "E-", 28 }, { "F#1.5", 42 },
    };
    for (const auto& c : parsed)
        EXPECT_EQ (MidiMappingManager::noteNameToMidi (c.text), c.note) << c.text;
}

TEST (KitMappingText, ElementNameForms)
{
    const struct { const char* key; const char* element; const char* legacy; } cases[] = {
        { "bd_note", "kit1_bd_note", "bd_note" },
        { "hh_acc_note", "kit1_hh_acc_note", "hh_acc_note" },
        { "kit2_bd_note", "kit2_bd_note", "bd_note_kit2" },
        { "kit4_sn_acc_note", "kit4_sn_acc_note", "sn_acc_note_kit4" },
        { "kit12_x_note", "kit12_x_note", "x_note_kit12" },
        { "kit_bd_note", "kit_bd_note", "kit_bd_note" },
        { "kit2__note", "kit2__note", "kit2__note" },
        { "kit2_note", "kit2_note", "kit2_note" },
        { "kit2_bd_length", "kit2_bd_length", "kit2_bd_length" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KitMappingText::toKitElementName (c.key), c.element) << c.key;
        EXPECT_EQ (KitMappingText::toLegacyKitNoteName (c.key), c.legacy) << c.key;
    }
}

TEST (KitMappingText, IntegersAndLengths)
{
    const struct { const char* text; int value; } integers[] = {
        { "12", 12 }, { "  -7x", -7 }, { "+3", 3 }, { "x5", 0 }, { "", 0 }, { "--5", 0 }, { "1.9", 1 },
        { "99999999999999999999", std::numeric_limits<int>::max() }, { "-99999999999999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& c : integers)
        EXPECT_EQ (KitMappingText::leadingInteger (c.text), c.value) << c.text;

    const struct { const char* text; int code; } lengths[] = {
        { "128N", 0 }, { "16N", 3 }, { "16nt", 15 }, { " 16NT ", 15 }, { "4nd", 29 }, { "16BD", 35 }, { "17N", -1 }, { "", -1 },
    };
    for (const auto& c : lengths)
        EXPECT_EQ (KitMappingText::lengthCodeForName (c.text), c.code) << c.text;
}
} // namespace
