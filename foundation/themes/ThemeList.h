#pragma once

#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/ThemeEntry.h"

#include <vector>

// "Dark" and "Light" first, then the factory and user theme files sorted by name.
using ThemeList = std::vector<ThemeEntry>;

// Creates Themes, Themes/Factory and Themes/User below the data root where missing.
void ensureThemeFolders();
void ensureThemeFolders (const juce::File& dataRoot);

// Writes the embedded themes into Themes/Factory once per product version (generator only).
bool installFactoryThemes();
bool installFactoryThemes (const juce::File& dataRoot);

void scanThemes (ThemeList& list);
void scanThemes (ThemeList& list, const juce::File& dataRoot);

// Always fills out (the built-in Dark when nothing matches); true when the name was found.
bool selectThemeByName (const ThemeList& list, const juce::String& name, ColorScheme& out);
