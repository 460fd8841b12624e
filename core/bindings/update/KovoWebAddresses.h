#pragma once

#include <juce_core/juce_core.h>

// The maker's web addresses, settings of the build (CMake cache variables); empty when not set,
// and an empty address is never asked or opened.
struct KovoWebAddresses
{
    static juce::String updateManifest();
    static juce::String productPage();
    // The product page's site followed by "/kovo/user-manual/".
    static juce::String onlineManual();
    // The page's host name, as the About page and the update notice show it.
    static juce::String siteName (const juce::String& url);
};
