#pragma once

#include <juce_graphics/juce_graphics.h>

// The twelve-column grid every tab lays out on: columns and rows never shrink below 40 px, so a
// small tab overflows instead of squeezing its controls.
struct TabGrid
{
    static constexpr int numColumns = 12;
    static constexpr int minimumCell = 40;

    int colW = minimumCell;
    int rowH = minimumCell;
    int headerH = 13;
    int pad = 1;
    int labelH = 11;
    int top = 17; // first row's top: headerH + 4

    static TabGrid forSize (int width, int height);

    juce::Rectangle<int> header (int column, int columns = 1) const { return { column * colW, 0, columns * colW, labelH }; }
    juce::Rectangle<int> cell (int column, int row) const { return { column * colW, rowTop (row), colW, rowH }; }
    int rowTop (int row) const { return top + row * rowH; }
};
