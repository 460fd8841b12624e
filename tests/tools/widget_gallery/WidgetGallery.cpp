// Every shared widget and look-and-feel in the Dark and Light themes, side by side, in one window.
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/CustomComboBoxLookAndFeel.h"
#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "foundation/widgets/SettingsDropdown.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Pop-up menu rows drawn by the combo-box look-and-feel, as an open menu would show them.
class MenuSample : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        auto& lnf = getLookAndFeel();
        lnf.drawPopupMenuBackground (g, getWidth(), getHeight());
        const char* rows[] = { "OFF", "CH 1", "CH 2 (highlighted)" };
        for (int i = 0; i < 3; ++i)
            lnf.drawPopupMenuItem (g, { 1, 1 + i * 22, getWidth() - 2, 22 }, false, true, i == 2, i == 1, false, rows[i], {},
                                   nullptr, nullptr);
    }
};

class ThemePanel : public juce::Component
{
public:
    ThemePanel (const juce::String& themeName, const ColorScheme& scheme) : name (themeName)
    {
        for (auto* lnf : { static_cast<juce::LookAndFeel*> (&main), static_cast<juce::LookAndFeel*> (&bipolar),
                           static_cast<juce::LookAndFeel*> (&pattern), static_cast<juce::LookAndFeel*> (&tabs),
                           static_cast<juce::LookAndFeel*> (&combo) })
            applySchemeToLookAndFeel (*lnf, scheme);
        setLookAndFeel (&main);
        background = scheme.colour (ColorScheme::Background);

        const double values[] = { 0.25, 0.75, 0.6, 0.0 };
        for (int i = 0; i < 4; ++i)
        {
            auto& knob = knobs[(size_t) i];
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob.setRange (0.0, 1.0);
            knob.setValue (values[i], juce::dontSendNotification);
            knob.setColour (juce::Slider::rotarySliderFillColourId, scheme.colour (ColorScheme::Accent));
            knob.setLookAndFeel (i < 2 ? static_cast<juce::LookAndFeel*> (&bipolar) : &pattern);
            addAndMakeVisible (knob);
        }
        knobs[1].getProperties().set ("dimBody", true);
        knobs[2].getProperties().set ("modArcProportion", 0.8);
        knobs[2].getProperties().set ("masterLimitProportion", 0.3);
        knobs[2].getProperties().set ("masterLimitProportion2", 0.9);

        tabs.layoutWidth = 500;
        tabs.font = juce::Font (juce::FontOptions (getRegularTypeface()).withHeight (18.0f));
        tabBar.setLookAndFeel (&tabs);
        for (auto* tab : { "PATTERN", "HARMONIC", "KIT" })
            tabBar.addTab (tab, scheme.colour (ColorScheme::Background), -1);
        tabBar.setCurrentTabIndex (1);
        addAndMakeVisible (tabBar);

        dropdown.setItems ({ SettingsDropdown::Item { 1, "OFF" }, SettingsDropdown::Item { 2, "Port 1" } });
        dropdown.setSelectedId (2);
        dropdown.prefix = "OUT";
        dropdown.setTextColour (scheme.colour (ColorScheme::Accent));
        dropdown.setFont (juce::Font (juce::FontOptions (getRegularTypeface()).withHeight (16.0f)));
        addAndMakeVisible (dropdown);

        menu.setLookAndFeel (&combo);
        addAndMakeVisible (menu);

        // Lit LEDs are held at full level so the still picture shows them.
        for (int i = 0; i < 6; ++i)
        {
            auto& led = leds[(size_t) i];
            led.colour = ColorScheme::getChannelColour (scheme, i);
            led.flashColour = led.colour;
            led.square = i >= 3;
            led.setSelected (i % 3 == 1);
            led.level = i % 3 == 2 ? 1.0f : 0.0f;
            addAndMakeVisible (led);
        }
        for (int i = 0; i < 2; ++i)
        {
            patternLeds[(size_t) i].colour = scheme.colour (ColorScheme::Accent);
            patternLeds[(size_t) i].envelope.level = (float) i;
            addAndMakeVisible (patternLeds[(size_t) i]);
        }
        dot.flashColour = ColorScheme::getChannelColour (scheme, 1);
        dot.envelope.level = 1.0f;
        addAndMakeVisible (dot);
    }

    ~ThemePanel() override
    {
        for (auto& knob : knobs)
            knob.setLookAndFeel (nullptr);
        tabBar.setLookAndFeel (nullptr);
        menu.setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (background);
        g.setColour (findColour (KovoColourIds::textHeaderColourId));
        g.setFont (juce::Font (juce::FontOptions (getRegularTypeface()).withHeight (22.0f)));
        g.drawText (name, 16, 8, 300, 30, juce::Justification::centredLeft);
    }

    void resized() override
    {
        for (int i = 0; i < 4; ++i)
            knobs[(size_t) i].setBounds (16 + i * 120, 50, 100, 100);
        tabBar.setBounds (16, 170, getWidth() - 32, 51);
        dropdown.setBounds (16, 240, 200, 30);
        menu.setBounds (260, 240, 200, 68);
        for (int i = 0; i < 6; ++i)
            leds[(size_t) i].setBounds (16 + i * 44, 330, 32, 32);
        patternLeds[0].setBounds (16, 380, 40, 40);
        patternLeds[1].setBounds (60, 380, 40, 40);
        dot.setBounds (112, 388, 24, 24);
    }

private:
    juce::String name;
    juce::Colour background;
    KovoLookAndFeel main;
    BipolarKnobLookAndFeel bipolar;
    PatternKnobLookAndFeel pattern;
    TabLookAndFeel tabs;
    CustomComboBoxLookAndFeel combo;
    std::array<juce::Slider, 4> knobs;
    juce::TabbedButtonBar tabBar { juce::TabbedButtonBar::TabsAtTop };
    SettingsDropdown dropdown;
    MenuSample menu;
    std::array<PriorityLEDButton, 6> leds;
    std::array<PatternLED, 2> patternLeds;
    ActivityDot dot;
};

class Gallery : public juce::Component
{
public:
    Gallery()
    {
        setName ("Tessarin Widget Gallery");
        addAndMakeVisible (dark);
        addAndMakeVisible (light);
        setSize (1040, 440);
    }

    void resized() override
    {
        dark.setBounds (0, 0, getWidth() / 2, getHeight());
        light.setBounds (getWidth() / 2, 0, getWidth() / 2, getHeight());
    }

private:
    ThemePanel dark { "Dark", ColorScheme::builtInDark() };
    ThemePanel light { "Light", ColorScheme::builtInLight() };
};
} // namespace

namespace
{
class GalleryApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Tessarin Widget Gallery"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    void initialise (const juce::String&) override
    {
        // At the screen's origin without a title bar, so a screenshot of the root window shows it 1:1.
        window = std::make_unique<juce::DocumentWindow> (gallery.getName(), juce::Colours::black, 0);
        window->setUsingNativeTitleBar (false);
        window->setTitleBarHeight (0);
        window->setContentNonOwned (&gallery, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
    }

    void shutdown() override { window.reset(); }

private:
    Gallery gallery;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION (GalleryApplication)
