#pragma once

#include "generator/engine/ChannelSet.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ActivityDot;
class PatternLED;
class TessarinKovoProcessor;

// What the five tabs share for their headers and channel rows: the header and row-label recipes,
// the row names, the drum word shown above the LED column and the row preview of the drum tabs.
// Message thread only.
class TabHelpers
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;

    // "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc"; empty outside 0..5.
    static juce::String channelId (int row);
    // "BD", "SN", "HH", "BD'", "SN'", "HH'"; empty outside 0..5.
    static juce::String defaultRowName (int row);
    // The active kit's instrument name of the row, or the default name without a mapping manager.
    static juce::String rowName (TessarinKovoProcessor& processor, int row);

    // Sets the six row labels to the row names without notification; false, changing nothing,
    // when the processor has no mapping manager.
    static bool refreshRowNames (TessarinKovoProcessor& processor, const std::array<std::unique_ptr<juce::Label>, numRows>& labels);

    // Runs fn on the message thread while the component still exists. The pointer must have been
    // made on the message thread (a tab's own); copying it is then safe from any thread.
    template <typename ComponentType, typename Fn>
    static void postWhileAlive (const juce::Component::SafePointer<ComponentType>& component, Fn fn)
    {
        juce::MessageManager::callAsync ([component, fn]
        {
            if (auto* c = component.getComponent())
                fn (*c);
        });
    }

    // A label with that component name and text; the tab applies the header recipe (addHeaderLabel).
    static std::unique_ptr<juce::Label> makeHeaderLabel (const juce::String& componentName, const juce::String& text);
    // makeHeaderLabel, centred, in the tab's TextHeader colour, added to the tab and visible.
    static std::unique_ptr<juce::Label> addHeaderLabel (juce::Component& tab, const juce::String& componentName,
                                                        const juce::String& text);
    // A centred label for a channel row; colour and font are the tab's.
    static std::unique_ptr<juce::Label> makeRowLabel (const juce::String& componentName, const juce::String& text);

    // A row's name label: makeRowLabel with the row name, the value font, the row colour, added visible.
    static std::unique_ptr<juce::Label> addRowLabel (juce::Component& tab, TessarinKovoProcessor& processor,
                                                     const juce::String& componentName, int row, juce::Colour colour);
    // A row's step LED in the row colour, added visible; a click previews the row into the word header.
    static std::unique_ptr<PatternLED> addRowLed (juce::Component& tab, TessarinKovoProcessor& processor,
                                                  juce::Label* wordHeader, int row, juce::Colour colour);
    // An activity dot in the row colour that lets clicks through to what lies under it, added to the
    // tab (shown or hidden).
    static std::unique_ptr<ActivityDot> addRowDot (juce::Component& tab, juce::Colour colour, bool visible = true);

    // The last drum word drawn in this process ("BOOM" until the first draw).
    static const juce::String& getLastOnomatopoeia();
    // Draws a word for the row's kind of drum, keeps it as the last word and shows it in the label
    // without notification. A null label does nothing.
    static void showRandomOnomatopoeia (juce::Label* label, int row);
    // The word list a row draws from: snare for rows 1 and 4, hat for 2 and 5, kick otherwise.
    static const juce::StringArray& onomatopoeiaList (int row);

    // A row LED's click: one pad hit of velocity 100 with the kit's note, then a new word.
    static void previewDrumRow (TessarinKovoProcessor& processor, juce::Label* wordHeader, int row);

    // The calling thread's generator, seeded from the system on its first use.
    static juce::Random& threadRandom();

    // One complete change gesture that sets the parameter to a plain value.
    static void setParameterAsGesture (juce::RangedAudioParameter& parameter, float plainValue);
    // One complete change gesture that sets the parameter to a normalised value.
    static void setNormalisedAsGesture (juce::RangedAudioParameter& parameter, float normalised);
    // Runs change inside one change gesture of the parameter: for a write that goes through a
    // widget bound to it.
    template <typename Fn>
    static void changeAsGesture (juce::RangedAudioParameter& parameter, Fn change)
    {
        parameter.beginChangeGesture();
        change();
        parameter.endChangeGesture();
    }
};
