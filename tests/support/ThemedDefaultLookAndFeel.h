#pragma once

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The generator's editor puts its theme on the default look-and-feel before it builds anything, so
// that widgets built before they have a parent read the theme's colours. A fixture that builds the
// editor's pages or widgets on their own does the same (once per test process; the default
// look-and-feel lives as long as the framework).
inline void putThemeOnDefaultLookAndFeel (const ColorScheme& scheme = ColorScheme::builtInDark())
{
    applySchemeToLookAndFeel (juce::LookAndFeel::getDefaultLookAndFeel(), scheme);
}

struct ThemedDefaultLookAndFeel
{
    explicit ThemedDefaultLookAndFeel (const ColorScheme& scheme = ColorScheme::builtInDark())
    {
        putThemeOnDefaultLookAndFeel (scheme);
    }
};

// The editor also gives the theme to the look-and-feels its components own (knobs, tabs); a fixture
// that builds a tab or page on its own does the same.
inline void putThemeOnEveryLookAndFeel (juce::Component& root, const ColorScheme& scheme = ColorScheme::builtInDark())
{
    if (auto* own = dynamic_cast<KovoLookAndFeel*> (&root.getLookAndFeel()))
        applySchemeToLookAndFeel (*own, scheme);
    for (auto* child : root.getChildren())
        putThemeOnEveryLookAndFeel (*child, scheme);
}
