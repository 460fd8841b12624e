#include "generator/processor/HeldNoteSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Steps: "+60" key down (velocity 100), "-60" key up, "L1"/"L0" latch on/off.
std::vector<int> play (const std::vector<std::string>& steps)
{
    HeldNoteSet set;
    for (const auto& s : steps)
    {
        if (s == "L1") set.setLatch (true);
        else if (s == "L0") set.setLatch (false);
        else if (s[0] == '+') set.noteOn (std::stoi (s.substr (1)), 100);
        else set.noteOff (std::stoi (s.substr (1)));
    }
    std::vector<int> chord;
    for (int i = 0; i < HeldNoteSet::kMaxNotes; ++i)
        chord.push_back (set.chordNote (i));
    return chord;
}

TEST (ProcessorHeldNotes, ChordFollowsKeysAndLatch)
{
    struct Row { const char* what; std::vector<std::string> steps; std::vector<int> chord; };
    const Row rows[] = {
        { "C E G", { "+60", "+64", "+67" }, { 60, 64, 67, -1, -1, -1 } },
        { "release E", { "+60", "+64", "+67", "-64" }, { 60, 67, -1, -1, -1, -1 } },
        { "sorted whatever the order", { "+67", "+60", "+64" }, { 60, 64, 67, -1, -1, -1 } },
        { "latched chord stays after release", { "L1", "+60", "+64", "-60", "-64" }, { 60, 64, -1, -1, -1, -1 } },
        { "new gesture replaces the latched chord", { "L1", "+60", "+64", "-60", "-64", "+62" }, { 62, -1, -1, -1, -1, -1 } },
        { "adds while the gesture's key is down", { "L1", "+60", "+64", "-60", "-64", "+62", "+65" }, { 62, 65, -1, -1, -1, -1 } },
        { "higher than six sounding is ignored", { "+60", "+62", "+64", "+65", "+67", "+69", "+72" }, { 60, 62, 64, 65, 67, 69 } },
        { "lower replaces the highest", { "+60", "+62", "+64", "+65", "+67", "+69", "+59" }, { 59, 60, 62, 64, 65, 67 } },
        { "same key twice counts once", { "+60", "+60", "-60" }, { -1, -1, -1, -1, -1, -1 } },
        { "latch off keeps the keys still down", { "L1", "+60", "+64", "-64", "L0" }, { 60, -1, -1, -1, -1, -1 } },
        { "latch off with no key down is empty", { "L1", "+60", "-60", "L0" }, { -1, -1, -1, -1, -1, -1 } },
        // A key released while the latch is off must not come back when the latch is released later.
        { "released key is never re-latched", { "L1", "+60", "L0", "-60", "L1", "+64", "-64", "L0" }, { -1, -1, -1, -1, -1, -1 } },
    };
    for (const auto& r : rows)
        EXPECT_EQ (play (r.steps), r.chord) << r.what;
}

TEST (ProcessorHeldNotes, ChangeReportsAndPlayedOrder)
{
    HeldNoteSet set;
    EXPECT_TRUE (set.noteOn (64, 90));
    EXPECT_TRUE (set.noteOn (60, 80));
    EXPECT_FALSE (set.noteOn (60, 80));  // already sounding
    EXPECT_FALSE (set.noteOff (61));     // not sounding
    EXPECT_EQ (set.playedNote (0), 64);  // the order keys were added, not sorted
    EXPECT_EQ (set.playedNote (1), 60);
    EXPECT_EQ (set.playedNote (2), -1);
    EXPECT_FALSE (set.setLatch (false)); // unchanged latch
    EXPECT_FALSE (set.setLatch (true));  // switching on changes nothing yet
    EXPECT_FALSE (set.noteOff (64));     // latched: the chord keeps it
    EXPECT_EQ (set.chordNote (1), 64);
    set.clear();
    EXPECT_EQ (set.chordNote (0), -1);
    EXPECT_EQ (set.numHeld(), 0);
    EXPECT_EQ (set.numSounding(), 0);
}
} // namespace
