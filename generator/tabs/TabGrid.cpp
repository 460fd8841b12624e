#include "generator/tabs/TabGrid.h"

#include <algorithm>
#include <cmath>

TabGrid TabGrid::forSize (int width, int height)
{
    TabGrid g;
    g.colW = std::max (width / numColumns, minimumCell);
    g.rowH = std::max ((int) ((float) (height - 4) / 6.333f), minimumCell);
    g.headerH = (int) ((float) g.rowH * 0.333f);
    // 2/19 of the header; nearbyint keeps the default ties-to-even rounding.
    g.pad = (int) std::nearbyint ((float) g.headerH * 0.10526316f);
    g.labelH = std::max (g.headerH - 2 * g.pad, g.headerH / 2);
    g.top = g.headerH + 4;
    return g;
}
