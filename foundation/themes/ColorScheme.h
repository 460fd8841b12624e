#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

struct EmbeddedResourceSet;

// The 15 ARGB colours every product draws with, in slot order; slot i is colour ID 0x2000001 + i.
struct ColorScheme
{
    enum Slot : int
    {
        Background = 0,
        Fill,
        FillBright,
        FillBrighter,
        Border,
        TextPrimary,
        TextHeader,
        TextInactive,
        Accent,
        BD,
        SN,
        HH,
        BD_Acc,
        SN_Acc,
        HH_Acc,
        numSlots
    };

    using Values = std::array<juce::uint32, numSlots>;

    static constexpr int firstColourId = 0x2000001;

    // The Dark palette: the emergency Dark scheme and the default of every role a theme leaves out.
    static constexpr Values darkValues { 0xff101010, 0xff313135, 0xff444444, 0xff505050, 0xff595e5f,
                                         0xffffffff, 0xffb0b0b0, 0xff888888, 0xff9b74f6, 0xffff4757,
                                         0xff5f9fec, 0xfffeca57, 0xffff6b9d, 0xff1dd1a1, 0xffff9f43 };
    static constexpr Values lightValues { 0xfff0f0f0, 0xffcacaca, 0xffbbbbbb, 0xffb0b0b0, 0xffa0a5a6,
                                          0xff1a1a1a, 0xff888888, 0xff999999, 0xff7b52d9, 0xffe03040,
                                          0xff3d7fd4, 0xffc39a1d, 0xffe04878, 0xff15a67e, 0xffe07d20 };

    Values argb = darkValues;

    juce::uint32& operator[] (int slot) { return argb[(size_t) slot]; }
    juce::uint32 operator[] (int slot) const { return argb[(size_t) slot]; }
    juce::Colour colour (Slot slot) const { return juce::Colour (argb[(size_t) slot]); }

    bool operator== (const ColorScheme& other) const { return argb == other.argb; }
    bool operator!= (const ColorScheme& other) const { return argb != other.argb; }

    static ColorScheme emergencyDark();
    static ColorScheme emergencyLight();

    // Does not check the root's name; callers do.
    static ColorScheme fromThemeXml (const juce::XmlElement& themeRoot);

    // Reads "Dark (built-in).xml" or "Light (built-in).xml" from the theme group; the emergency
    // scheme comes back unchanged when that fails.
    static ColorScheme loadBuiltIn (bool light, const ColorScheme& emergency);
    static ColorScheme loadBuiltIn (const EmbeddedResourceSet& themes, bool light, const ColorScheme& emergency);

    // Each read once per process, then copied.
    static ColorScheme builtInDark();
    static ColorScheme builtInLight();

    // Channel 0..5 (BD, SN, HH, BD', SN', HH'); grey for any other index.
    static juce::Colour getChannelColour (const ColorScheme& scheme, int channel);
};

// The "color" attribute of the first child named like the role (ignoring case), or the default.
juce::uint32 readThemeColour (const juce::XmlElement& themeRoot, const juce::String& roleName, juce::uint32 defaultArgb);

// True for a root element named "TessarinKovoTheme" in any letter case.
bool isThemeRoot (const juce::XmlElement* root);

void applySchemeToLookAndFeel (juce::LookAndFeel& lookAndFeel, const ColorScheme& scheme);

// Raised once any built-in theme had to fall back to its emergency palette; never cleared.
extern std::atomic<bool> builtInThemeFailed;
