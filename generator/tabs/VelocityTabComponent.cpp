#include "generator/tabs/VelocityTabComponent.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/TabGrid.h"
#include "generator/tabs/TabHelpers.h"
#include "generator/tabs/TabKnobProperties.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int timerIntervalMs = 33;
constexpr double levelReset = 120.0;
constexpr double flatTolerance = 0.001;
const char* const benderHeaderTexts[VelocityTabComponent::numBenderKnobs] = { "1N", "2N", "4N", "4NT", "8N" };

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}
} // namespace

VelocityTabComponent::VelocityTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& p)
    : processor (p), parameters (parameterTree)
{
    benderDisplay = std::make_unique<VelocityBenderDisplay> (parameters, &processor.barPhase, &processor.transportPlaying);
    addAndMakeVisible (*benderDisplay);

    for (int i = 0; i < numRows; ++i)
        channelColours[(size_t) i] = findColour (KovoColourIds::bdColourId + i);

    channelHeader = TabHelpers::addHeaderLabel (*this, "channelHeader", "CHANNEL");
    levelHeader = TabHelpers::addHeaderLabel (*this, "levelHeader", "LEVEL");
    randomHeader = TabHelpers::addHeaderLabel (*this, "randomHeader", "RANDOM");
    benderHeader = TabHelpers::addHeaderLabel (*this, "benderHeader", "BYPASS");
    for (int k = 0; k < numBenderKnobs; ++k)
        vbHeaders[(size_t) k] = TabHelpers::addHeaderLabel (*this, "vbHeader" + juce::String (k), benderHeaderTexts[k]);
    vbRandomLabel = TabHelpers::addHeaderLabel (*this, "vbRandomLabel", "RANDOMIZE");
    ledHeader = TabHelpers::addHeaderLabel (*this, "ledHeader", TabHelpers::getLastOnomatopoeia());

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const auto colour = channelColours[row];

        rowLabels[row] = TabHelpers::addRowLabel (*this, processor, "rowLabel" + juce::String (r), r, colour);
        rowLeds[row] = TabHelpers::addRowLed (*this, processor, ledHeader.get(), r, colour);

        setUpKnob (*(levelKnobs[row] = std::make_unique<juce::Slider>()), colour, knobLookAndFeel);
        for (auto* dots : { &levelDots, &randomDots })
            (*dots)[row] = TabHelpers::addRowDot (*this, colour);
        setUpKnob (*(randomKnobs[row] = std::make_unique<juce::Slider>()), colour, knobLookAndFeel);

        auto& bypass = bypassButtons[row];
        bypass = std::make_unique<VelocityBenderButton>();
        bypass->colour = colour;
        addAndMakeVisible (*bypass);
    }

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const auto id = TabHelpers::channelId (r);
        attachKnob (*levelKnobs[row], levelAttachments[row], id + "_vel_value", levelReset);
        attachKnob (*randomKnobs[row], randomAttachments[row], id + "_vel_randomize", 0.0);

        auto& bypass = *bypassButtons[row];
        bypass.toggle.onClick = [this, row] { bypassButtons[row]->setOn (bypassButtons[row]->toggle.getToggleState()); };
        const auto bypassId = "accent_bender_instrument_" + id;
        if (auto* param = parameters.getParameter (bypassId))
        {
            bypassAttachments[row] = std::make_unique<ButtonAttachment> (*param, bypass.toggle);
            bypass.toggle.setTitle (param->getName (1024));
        }
        bypass.setOn (bypass.toggle.getToggleState());
    }

    for (int k = 0; k < numBenderKnobs; ++k)
    {
        auto& knob = *(benderKnobs[(size_t) k] = std::make_unique<juce::Slider>());
        setUpKnob (knob, findColour (KovoColourIds::accentColourId), benderKnobLookAndFeel);
        attachKnob (knob, benderAttachments[(size_t) k], VelocityBenderDisplay::amountParameterIds[k], 0.0);
        knob.onValueChange = [this] { updateRandomResetLabels(); };
    }

    randomResetButton = std::make_unique<VBRandomResetButton>();
    randomResetButton->onClick = [this] { randomizeOrReset(); };
    addAndMakeVisible (*randomResetButton);

    updateRandomResetLabels();

    if (processor.mappingManager != nullptr)
        processor.mappingManager->addInstrumentNameListener (this);

    startTimer (timerIntervalMs);
}

VelocityTabComponent::~VelocityTabComponent()
{
    stopTimer();
    if (processor.mappingManager != nullptr)
        processor.mappingManager->removeInstrumentNameListener (this);
    for (auto* knobs : { &levelKnobs, &randomKnobs })
        for (auto& knob : *knobs)
            if (knob != nullptr)
                knob->setLookAndFeel (nullptr);
    for (auto& knob : benderKnobs)
        if (knob != nullptr)
            knob->setLookAndFeel (nullptr);
    benderDisplay.reset();
    randomResetButton.reset();
}

//==============================================================================
void VelocityTabComponent::setUpKnob (juce::Slider& knob, juce::Colour colour, juce::LookAndFeel& lookAndFeel)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob.setColour (juce::Slider::thumbColourId, colour);
    knob.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (knob);
}

void VelocityTabComponent::attachKnob (juce::Slider& knob, std::unique_ptr<SliderAttachment>& attachment,
                                       const juce::String& parameterId, double resetValue)
{
    if (auto* param = parameters.getParameter (parameterId))
    {
        attachment = std::make_unique<SliderAttachment> (*param, knob);
        knob.setTitle (param->getName (1024));
    }
    knob.setDoubleClickReturnValue (true, resetValue);
}

//==============================================================================
bool VelocityTabComponent::isBenderFlat() const
{
    for (auto& knob : benderKnobs)
        if (knob != nullptr && std::abs (knob->getValue()) > flatTolerance)
            return false;
    return true;
}

void VelocityTabComponent::updateRandomResetLabels()
{
    const bool flat = isBenderFlat();
    if (randomResetButton != nullptr)
    {
        randomResetButton->randomMode = flat;
        randomResetButton->repaint();
    }
    if (vbRandomLabel != nullptr)
        vbRandomLabel->setText (flat ? "RANDOMIZE" : "RESET", juce::dontSendNotification);
}

void VelocityTabComponent::randomizeOrReset()
{
    juce::Random random;
    random.setSeedRandomly();
    const bool flat = isBenderFlat();
    for (int k = 0; k < numBenderKnobs; ++k)
    {
        const double amount = flat ? 2.0 * random.nextFloat() - 1.0 : 0.0;
        // Each amount as its own gesture, so that hosts recording touch or latch automation see it.
        if (auto* parameter = parameters.getParameter (VelocityBenderDisplay::amountParameterIds[k]))
            TabHelpers::setParameterAsGesture (*parameter, (float) amount);
        else if (auto& knob = benderKnobs[(size_t) k])
            knob->setValue (amount, juce::sendNotificationSync);
    }
    updateRandomResetLabels();
}

//==============================================================================
void VelocityTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void VelocityTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);

    juce::Label* headers[] = { channelHeader.get(), levelHeader.get(), randomHeader.get(), benderHeader.get() };
    for (int k = 0; k < 4; ++k)
    {
        headers[k]->setBounds (grid.header (k));
        setFontIfDifferent (*headers[k], nameFont);
    }
    for (int k = 0; k < numBenderKnobs; ++k)
    {
        vbHeaders[(size_t) k]->setBounds (grid.header (5 + k));
        setFontIfDifferent (*vbHeaders[(size_t) k], nameFont);
    }
    vbRandomLabel->setBounds (grid.header (10));
    setFontIfDifferent (*vbRandomLabel, nameFont);
    ledHeader->setBounds (grid.header (11));
    setFontIfDifferent (*ledHeader, nameFont);
    ledHeader->setVisible (! secondPanelMode);

    const int knob = std::min (grid.colW, grid.rowH) - 10;
    const int switchSize = (int) ((float) knob * 0.9f);
    const int dot = std::max (grid.rowH / 6, 4);
    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int top = grid.rowTop (r);
        rowLabels[row]->setBounds (grid.cell (0, r));
        rowLabels[row]->setFont (valueFont);
        rowLeds[row]->setBounds (grid.cell (11, r));
        rowLeds[row]->setVisible (! secondPanelMode);

        const int knobY = top + (grid.rowH - knob) / 2;
        levelKnobs[row]->setBounds (grid.colW + (grid.colW - knob) / 2, knobY, knob, knob);
        randomKnobs[row]->setBounds (2 * grid.colW + (grid.colW - knob) / 2, knobY, knob, knob);

        const int dotY = top + 1 + (grid.rowH - dot) / 2;
        levelDots[row]->setBounds (2 * grid.colW - dot / 2 - 2, dotY, dot, dot);
        randomDots[row]->setBounds (3 * grid.colW - dot / 2 - 2, dotY, dot, dot);

        bypassButtons[row]->setBounds (3 * grid.colW + (grid.colW - switchSize) / 2, top + (grid.rowH - switchSize) / 2,
                                       switchSize, switchSize);
    }

    for (int k = 0; k < numBenderKnobs; ++k)
        benderKnobs[(size_t) k]->setBounds ((5 + k) * grid.colW + (grid.colW - knob) / 2, grid.top + (grid.rowH - knob) / 2,
                                            knob, knob);
    randomResetButton->setBounds (10 * grid.colW + (grid.colW - switchSize) / 2, grid.top + (grid.rowH - switchSize) / 2,
                                  switchSize, switchSize);
    if (benderDisplay != nullptr)
        benderDisplay->setBounds (5 * grid.colW + 10, grid.headerH + grid.rowH + 14, 6 * grid.colW - 20, 5 * grid.rowH - 20);
}

//==============================================================================
void VelocityTabComponent::timerCallback()
{
    const bool tickOn = processor.masterLimitTick.load() >= 0.5f;
    auto* master = parameters.getRawParameterValue ("master_velocity_level");
    const float m = master != nullptr ? master->load() : 127.0f;
    float limit = (m - 1.0f) / 126.0f;
    if (auto* mode = parameters.getRawParameterValue ("master_velocity_level_mode"); mode != nullptr && mode->load() < 0.5f)
        limit = 1.0f;

    for (int r = 0; r < numRows; ++r)
        if (auto& knob = levelKnobs[(size_t) r])
        {
            const float arc = (float) (processor.effectiveVelocityLevel (r) - 1) / 126.0f;
            if (TabKnobProperties::update (*knob, arc, tickOn, limit))
                knob->repaint();
        }
}

void VelocityTabComponent::instrumentNamesChanged()
{
    rowNamesPickup.post();
}

void VelocityTabComponent::refreshRowNamesNow()
{
    TabHelpers::refreshRowNames (processor, rowLabels);
}
