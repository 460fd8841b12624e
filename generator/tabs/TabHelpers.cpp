#include "generator/tabs/TabHelpers.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/processor/TessarinKovoProcessor.h"


namespace
{
const juce::StringArray& kickWords()
{
    static const juce::StringArray words { "PF", "PUH", "BUH", "DOOM", "GOOM", "DOM", "BUM", "BOOM", "BWOOM", "BMMM",
                                           "THUMP", "UMPH", "DUM", "BAP", "GUH", "DUG", "TUM", "THUD", "DHOM", "GLOOMP",
                                           "BUNK", "WHUMP", "DHOMPF", "BDOOM", "GOMP", "THWUM", "PLUM", "PUK" };
    return words;
}

const juce::StringArray& snareWords()
{
    static const juce::StringArray words { "PFTS", "KAH", "PSH", "TSH", "KUH", "KA", "TAK", "PSHH", "CLAP", "TCHAK",
                                           "TCH", "CHIK", "KSH", "KLAK", "PAKK", "TAKK", "BRAP", "DRAP", "TCHACK", "PRAT",
                                           "KRAT", "TWAP", "CHRAP", "DATT", "TSSSHT", "TZZT", "TZINK", "TCHSSS", "SHTIK", "TZIFF",
                                           "KSSSHT", "TZANG", "TZING", "SSSK", "TUK", "KLIP", "KLIK", "TCHK", "KTIK", "PTIK",
                                           "KTAP", "TLICK", "CLANG", "CLONK", "TINGK", "TLONG", "KLANG", "PLING", "TLONK", "CHLONG",
                                           "KLING", "TZONG" };
    return words;
}

const juce::StringArray& hatWords()
{
    static const juce::StringArray words { "TS", "TSS", "TCH", "KTS", "TCHHH", "TCHK", "TAP", "SSS", "TSSSHT", "FSHH",
                                           "HFF", "PFFF", "SHFF", "KFFF", "FSSHT", "HUSHK", "FROOSH", "KHRSH", "TSA" };
    return words;
}

juce::String& lastWord()
{
    static juce::String word ("BOOM");
    return word;
}
} // namespace

juce::String TabHelpers::channelId (int row)
{
    return ChannelSet::channelId (row);
}

juce::String TabHelpers::defaultRowName (int row)
{
    return ChannelSet::channelLabel (row);
}

juce::String TabHelpers::rowName (TessarinKovoProcessor& processor, int row)
{
    if (auto* manager = processor.mappingManager.get())
        return manager->getInstrumentName (row);
    return defaultRowName (row);
}

bool TabHelpers::refreshRowNames (TessarinKovoProcessor& processor, const std::array<std::unique_ptr<juce::Label>, numRows>& labels)
{
    if (processor.mappingManager == nullptr)
        return false;
    for (int r = 0; r < numRows; ++r)
        if (labels[(size_t) r] != nullptr)
            labels[(size_t) r]->setText (rowName (processor, r), juce::dontSendNotification);
    return true;
}

std::unique_ptr<juce::Label> TabHelpers::makeHeaderLabel (const juce::String& componentName, const juce::String& text)
{
    return std::make_unique<juce::Label> (componentName, text);
}

std::unique_ptr<juce::Label> TabHelpers::addHeaderLabel (juce::Component& tab, const juce::String& componentName,
                                                         const juce::String& text)
{
    auto label = makeHeaderLabel (componentName, text);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, tab.findColour (KovoColourIds::textHeaderColourId));
    tab.addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<juce::Label> TabHelpers::makeRowLabel (const juce::String& componentName, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (componentName, text);
    label->setJustificationType (juce::Justification::centred);
    return label;
}

std::unique_ptr<juce::Label> TabHelpers::addRowLabel (juce::Component& tab, TessarinKovoProcessor& processor,
                                                      const juce::String& componentName, int row, juce::Colour colour)
{
    auto label = makeRowLabel (componentName, rowName (processor, row));
    label->setFont (makeSchemeFont (FontScheme::get().fontParameterValue, tab));
    label->setColour (juce::Label::textColourId, colour);
    tab.addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<PatternLED> TabHelpers::addRowLed (juce::Component& tab, TessarinKovoProcessor& processor,
                                                   juce::Label* wordHeader, int row, juce::Colour colour)
{
    auto led = std::make_unique<PatternLED>();
    led->colour = colour;
    led->onClick = [&processor, wordHeader, row] { previewDrumRow (processor, wordHeader, row); };
    tab.addAndMakeVisible (*led);
    return led;
}

std::unique_ptr<ActivityDot> TabHelpers::addRowDot (juce::Component& tab, juce::Colour colour, bool visible)
{
    auto dot = std::make_unique<ActivityDot>();
    dot->colour = colour;
    dot->flashColour = colour;
    dot->setInterceptsMouseClicks (false, false);
    if (visible)
        tab.addAndMakeVisible (*dot);
    else
        tab.addChildComponent (*dot);
    return dot;
}

const juce::String& TabHelpers::getLastOnomatopoeia()
{
    return lastWord();
}

const juce::StringArray& TabHelpers::onomatopoeiaList (int row)
{
    if (row == 1 || row == 4)
        return snareWords();
    if (row == 2 || row == 5)
        return hatWords();
    return kickWords();
}

void TabHelpers::showRandomOnomatopoeia (juce::Label* label, int row)
{
    if (label == nullptr)
        return;

    const auto& words = onomatopoeiaList (row);
    lastWord() = words[threadRandom().nextInt (words.size())];
    label->setText (lastWord(), juce::dontSendNotification);
}

void TabHelpers::previewDrumRow (TessarinKovoProcessor& processor, juce::Label* wordHeader, int row)
{
    processor.queuePadTrigger (row, 100, -1);
    showRandomOnomatopoeia (wordHeader, row);
}

juce::Random& TabHelpers::threadRandom()
{
    thread_local juce::Random random = []
    {
        juce::Random r (1);
        r.setSeedRandomly();
        return r;
    }();
    return random;
}

void TabHelpers::setParameterAsGesture (juce::RangedAudioParameter& parameter, float plainValue)
{
    setNormalisedAsGesture (parameter, parameter.convertTo0to1 (plainValue));
}

void TabHelpers::setNormalisedAsGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    changeAsGesture (parameter, [&] { parameter.setValueNotifyingHost (normalised); });
}
