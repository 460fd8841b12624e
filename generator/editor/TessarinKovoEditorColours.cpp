#include "generator/editor/TessarinKovoEditor.h"

#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <set>

void TessarinKovoEditor::applyColourScheme()
{
    const auto scheme = processor.getColourScheme();
    std::set<const juce::LookAndFeel*> done;
    for (juce::LookAndFeel* laf : { (juce::LookAndFeel*) &mainLookAndFeel, (juce::LookAndFeel*) &tabLookAndFeel,
                                    (juce::LookAndFeel*) &comboLookAndFeel, (juce::LookAndFeel*) &knobLookAndFeel })
    {
        applySchemeToLookAndFeel (*laf, scheme);
        done.insert (laf);
    }

    std::function<void (juce::Component&)> recolourLookAndFeels = [&] (juce::Component& c) {
        if (auto* kovo = dynamic_cast<KovoLookAndFeel*> (&c.getLookAndFeel()); kovo != nullptr && done.insert (kovo).second)
            applySchemeToLookAndFeel (*kovo, scheme);
        for (auto* child : c.getChildren())
            recolourLookAndFeels (*child);
    };
    recolourLookAndFeels (*this);

    const auto colour = [this] (int id) { return findColour (id); };
    if (tabs != nullptr)
    {
        tabs->setColour (juce::TabbedComponent::backgroundColourId, colour (KovoColourIds::backgroundColourId));
        tabs->setColour (juce::TabbedComponent::outlineColourId, colour (KovoColourIds::backgroundColourId));
        auto& bar = tabs->getTabbedButtonBar();
        for (juce::Component* c : { (juce::Component*) &bar })
        {
            c->setColour (juce::TabbedButtonBar::tabTextColourId, colour (KovoColourIds::textInactiveColourId));
            c->setColour (juce::TabbedButtonBar::frontTextColourId, colour (KovoColourIds::textPrimaryColourId));
        }
        for (int i = 0; i < bar.getNumTabs(); ++i)
            if (auto* b = bar.getTabButton (i))
            {
                b->setColour (juce::TabbedButtonBar::tabTextColourId, colour (KovoColourIds::textInactiveColourId));
                b->setColour (juce::TabbedButtonBar::frontTextColourId, colour (KovoColourIds::textPrimaryColourId));
            }
    }

    const auto header = colour (KovoColourIds::textHeaderColourId);
    for (auto* label : { xyMapHeader.get(), bottomSliderLabel.get(), mastersHeader.get(), mastersModeHeader.get() })
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, header);
    for (auto& label : masterRowLabels)
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, header);

    if (xyPad != nullptr)
        xyPad->pushSphereColours();
    if (patternTab != nullptr)
        patternTab->refreshAppearance();
    if (velocityTab != nullptr)
        recolourVelocityTab (scheme);
    if (linearTab != nullptr)
        recolourLinearTab (scheme);
    if (kitTab != nullptr)
        kitTab->refreshAppearance();
    if (harmonicTab != nullptr)
        harmonicTab->refreshAppearance();
    if (settingsOverlay != nullptr)
        settingsOverlay->applyColours();
    if (tutorial != nullptr && tutorial->viewport != nullptr)
        tutorial->viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                               tutorial->findColour (KovoColourIds::fillColourId));
    recolourOpenPickers();
    if (browser != nullptr && browser->isVisible())
        browser->applyScrollbarColours();

    std::function<void (juce::Component&)> repaintAll = [&] (juce::Component& c) {
        c.repaint();
        for (auto* child : c.getChildren())
            repaintAll (*child);
    };
    repaintAll (*this);
}

namespace
{
void setKnobColour (juce::Slider* knob, juce::Colour colour)
{
    if (knob == nullptr)
        return;
    knob->setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob->setColour (juce::Slider::thumbColourId, colour);
}

void setDotColour (ActivityDot* dot, juce::Colour colour)
{
    if (dot == nullptr)
        return;
    dot->colour = colour;
    dot->flashColour = colour;
}

template <typename Widget>
void setWidgetColour (Widget* widget, juce::Colour colour)
{
    if (widget == nullptr)
        return;
    widget->colour = colour;
    widget->repaint();
}

void setHeaderColour (std::initializer_list<juce::Label*> labels, juce::Colour colour)
{
    for (auto* label : labels)
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, colour);
}
} // namespace

void TessarinKovoEditor::recolourVelocityTab (const ColorScheme& scheme)
{
    auto& tab = *velocityTab;
    applySchemeToLookAndFeel (tab.knobLookAndFeel, scheme);
    applySchemeToLookAndFeel (tab.benderKnobLookAndFeel, scheme);
    const auto header = scheme.colour (ColorScheme::TextHeader);
    setHeaderColour ({ tab.channelHeader.get(), tab.levelHeader.get(), tab.randomHeader.get(), tab.benderHeader.get(),
                       tab.vbRandomLabel.get(), tab.ledHeader.get() }, header);
    for (auto& label : tab.vbHeaders)
        setHeaderColour ({ label.get() }, header);

    for (int c = 0; c < VelocityTabComponent::numRows; ++c)
    {
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        tab.channelColours[(size_t) c] = colour;
        setHeaderColour ({ tab.rowLabels[(size_t) c].get() }, colour);
        setWidgetColour (tab.bypassButtons[(size_t) c].get(), colour);
        setKnobColour (tab.levelKnobs[(size_t) c].get(), colour);
        setKnobColour (tab.randomKnobs[(size_t) c].get(), colour);
        setDotColour (tab.levelDots[(size_t) c].get(), colour);
        setDotColour (tab.randomDots[(size_t) c].get(), colour);
        setWidgetColour (tab.rowLeds[(size_t) c].get(), colour);
    }
    for (auto& knob : tab.benderKnobs)
        setKnobColour (knob.get(), scheme.colour (ColorScheme::Accent));
    tab.repaint();
}

void TessarinKovoEditor::recolourLinearTab (const ColorScheme& scheme)
{
    auto& tab = *linearTab;
    applySchemeToLookAndFeel (tab.knobLookAndFeel, scheme);
    setHeaderColour ({ tab.channelHeader.get(), tab.probHeader1.get(), tab.mutePreHeader1.get(), tab.bypassHeader1.get(),
                       tab.linearDrummingHeader.get(), tab.probHeader2.get(), tab.muteHeader2.get(), tab.soloHeader.get(),
                       tab.ledHeader.get() },
                     scheme.colour (ColorScheme::TextHeader));

    for (int c = 0; c < LinearTabComponent::numRows; ++c)
    {
        const auto row = (size_t) c;
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        tab.channelColours[row] = colour;
        setHeaderColour ({ tab.rowLabels[row].get() }, colour);
        setWidgetColour (tab.rowLeds[row].get(), colour);
        setKnobColour (tab.probPreKnobs[row].get(), colour);
        setKnobColour (tab.probPostKnobs[row].get(), colour);
        for (auto* dots : { &tab.probPreDots, &tab.probPostDots, &tab.mutePreDots, &tab.mutePostDots, &tab.soloDots })
            setDotColour ((*dots)[row].get(), colour);
        setWidgetColour (tab.bypassSwitches[row].get(), colour);
        setWidgetColour (tab.mutePreSwitches[row].get(), colour);
        setWidgetColour (tab.mutePostSwitches[row].get(), colour);
        setWidgetColour (tab.soloSwitches[row].get(), colour);
        for (auto& led : tab.priorityLeds[row])
            setWidgetColour (led.get(), colour);
    }
    tab.repaint();
}
