#pragma once

#include <juce_core/juce_core.h>

// A fresh, empty folder for a program started as another user would be (its home), removed with
// everything in it afterwards.
struct TempHome
{
    TempHome() : folder (juce::File::createTempFile ("tessarin-home")) { folder.createDirectory(); }
    ~TempHome() { folder.deleteRecursively(); }

    TempHome (const TempHome&) = delete;
    TempHome& operator= (const TempHome&) = delete;

    juce::File folder;
};
