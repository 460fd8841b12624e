#include "generator/tabs/LinearTabComponent.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/TabGrid.h"
#include "generator/tabs/TabHelpers.h"
#include "generator/tabs/TabKnobProperties.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr int timerIntervalMs = 33;
constexpr double probabilityReset = 100.0;

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}
} // namespace

//==============================================================================
void LinearTabComponent::PriorityMatrixOverlay::mouseDown (const juce::MouseEvent& e)
{
    lastRow = lastColumn = -1;
    hit (e.getPosition());
}

void LinearTabComponent::PriorityMatrixOverlay::mouseDrag (const juce::MouseEvent& e)
{
    hit (e.getPosition());
}

void LinearTabComponent::PriorityMatrixOverlay::mouseUp (const juce::MouseEvent&)
{
    lastRow = lastColumn = -1;
}

void LinearTabComponent::PriorityMatrixOverlay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (numColumns <= 0 || cellWidth <= 0)
        return;
    const int column = e.getPosition().x / cellWidth;
    if (column >= 0 && column < numColumns && onColumn)
        onColumn (column);
}

void LinearTabComponent::PriorityMatrixOverlay::hit (juce::Point<int> position)
{
    if (numColumns <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return;
    // Truncating towards zero: up to one cell above or left of the matrix still hits row or column 0.
    const int row = position.y / cellHeight;
    const int column = position.x / cellWidth;
    if (row < 0 || row >= numRows || column < 0 || column >= numColumns)
        return;
    if (row == lastRow && column == lastColumn)
        return;
    lastRow = row;
    lastColumn = column;
    if (onCell)
        onCell (row, column);
}

//==============================================================================
std::unique_ptr<juce::Label> LinearTabComponent::makeHeaderLabel (const juce::String& componentName, const juce::String& text)
{
    return TabHelpers::makeHeaderLabel (componentName, text);
}

const juce::String& LinearTabComponent::getLastOnomatopoeia()
{
    return TabHelpers::getLastOnomatopoeia();
}

void LinearTabComponent::showRandomOnomatopoeia (juce::Label* label, int row)
{
    TabHelpers::showRandomOnomatopoeia (label, row);
}

int LinearTabComponent::stageFromNormalised (float value)
{
    return std::clamp ((int) (value * 5.0f + 0.5f), 0, numStages - 1);
}

//==============================================================================
LinearTabComponent::LinearTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& p)
    : apvts (parameterTree), processor (p)
{
    for (int i = 0; i < numRows; ++i)
        channelColours[(size_t) i] = findColour (KovoColourIds::bdColourId + i);
    buildPriorityParamIds();

    channelHeader = TabHelpers::addHeaderLabel (*this, "channelHeader", "CHANNEL");
    probHeader1 = TabHelpers::addHeaderLabel (*this, "probHeader1", "PROB");
    mutePreHeader1 = TabHelpers::addHeaderLabel (*this, "mutePreHeader1", "MUTE");
    bypassHeader1 = TabHelpers::addHeaderLabel (*this, "bypassHeader1", "BYPASS");
    linearDrummingHeader = TabHelpers::addHeaderLabel (*this, "linearDrummingHeader", "LINEAR DRUMMING");
    probHeader2 = TabHelpers::addHeaderLabel (*this, "probHeader2", "PROB");
    muteHeader2 = TabHelpers::addHeaderLabel (*this, "muteHeader2", "MUTE");
    soloHeader = TabHelpers::addHeaderLabel (*this, "soloHeader", "SOLO");
    ledHeader = TabHelpers::addHeaderLabel (*this, "ledHeader", TabHelpers::getLastOnomatopoeia());

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const auto colour = channelColours[row];

        rowLabels[row] = TabHelpers::addRowLabel (*this, processor, "rowLabel" + juce::String (r), r, colour);
        rowLeds[row] = TabHelpers::addRowLed (*this, processor, ledHeader.get(), r, colour);

        setUpKnob (*(probPreKnobs[row] = std::make_unique<juce::Slider>()), probPreAttachments, r,
                   parameterIdFor (r, "_probability_pre"));

        mutePreSwitches[row] = std::make_unique<LinearToggleButton> (LinearToggleButton::muteKind);
        setUpSwitch (*mutePreSwitches[row], mutePreAttachments, r, parameterIdFor (r, "_mute_pre"));

        setUpBypass (r);

        setUpKnob (*(probPostKnobs[row] = std::make_unique<juce::Slider>()), probPostAttachments, r,
                   parameterIdFor (r, "_probability_post"));

        mutePostSwitches[row] = std::make_unique<LinearToggleButton> (LinearToggleButton::muteKind);
        setUpSwitch (*mutePostSwitches[row], mutePostAttachments, r, parameterIdFor (r, "_mute_post"));
        soloSwitches[row] = std::make_unique<LinearToggleButton> (LinearToggleButton::soloKind);
        setUpSwitch (*soloSwitches[row], soloAttachments, r, parameterIdFor (r, "_solo_post"));

        // Post MUTE and SOLO of a channel exclude each other, whoever switches one on: the
        // attachments deliver parameter changes as click messages too.
        mutePostSwitches[row]->toggle.onClick = [this, r] { switchedOn (r, false); };
        soloSwitches[row]->toggle.onClick = [this, r] { switchedOn (r, true); };

        for (auto* dots : { &probPreDots, &probPostDots, &mutePreDots, &mutePostDots, &soloDots })
            (*dots)[row] = TabHelpers::addRowDot (*this, colour);
    }

    buildPriorityLeds();

    matrixOverlay.onCell = [this] (int row, int column) { setRowPriority (row, column); };
    matrixOverlay.onColumn = [this] (int column) { setAllPriorities (column); };
    matrixOverlay.setAlwaysOnTop (true);
    addAndMakeVisible (matrixOverlay);

    if (processor.mappingManager != nullptr)
        processor.mappingManager->addInstrumentNameListener (this);

    startTimer (timerIntervalMs);
}

LinearTabComponent::~LinearTabComponent()
{
    stopTimer();
    if (processor.mappingManager != nullptr)
        processor.mappingManager->removeInstrumentNameListener (this);
    for (auto* knobs : { &probPreKnobs, &probPostKnobs })
        for (auto& knob : *knobs)
            if (knob != nullptr)
                knob->setLookAndFeel (nullptr);
}

//==============================================================================
juce::String LinearTabComponent::parameterIdFor (int row, const char* suffix) const
{
    return TabHelpers::channelId (row) + suffix;
}

void LinearTabComponent::setUpKnob (juce::Slider& knob, RowArray<SliderAttachment>& attachments, int row,
                                    const juce::String& parameterId)
{
    const auto colour = channelColours[(size_t) row];
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob.setColour (juce::Slider::thumbColourId, colour);
    knob.setLookAndFeel (&knobLookAndFeel);
    addAndMakeVisible (knob);
    if (auto* param = parameter (parameterId))
    {
        attachments[(size_t) row] = std::make_unique<SliderAttachment> (*param, knob);
        knob.setTitle (param->getName (1024));
    }
    // After the attachment, which would put the parameter's default there.
    knob.setDoubleClickReturnValue (true, probabilityReset);
}

void LinearTabComponent::setUpSwitch (LinearToggleButton& button, RowArray<ButtonAttachment>& attachments, int row,
                                      const juce::String& parameterId)
{
    button.colour = channelColours[(size_t) row];
    addAndMakeVisible (button);
    if (auto* param = parameter (parameterId))
    {
        attachments[(size_t) row] = std::make_unique<ButtonAttachment> (*param, button.toggle);
        button.toggle.setTitle (param->getName (1024));
    }
    button.setOn (button.toggle.getToggleState());
}

void LinearTabComponent::switchedOn (int row, bool solo)
{
    auto& on = solo ? *soloSwitches[(size_t) row] : *mutePostSwitches[(size_t) row];
    if (! on.toggle.getToggleState())
        return;
    // A change from the parameter itself arrives inside its listener call: the other switch's
    // parameter is written on the next turn, outside it.
    if (RelayedParameterAttachment::isDeliveringAChange())
    {
        keptOn[(size_t) row] = solo ? keptSolo : keptMute;
        exclusionPickup.post();
        return;
    }
    auto& off = solo ? *mutePostSwitches[(size_t) row] : *soloSwitches[(size_t) row];
    off.toggle.setToggleState (false, juce::sendNotificationSync);
}

void LinearTabComponent::applyPendingExclusions()
{
    for (int row = 0; row < numRows; ++row)
        if (const int kept = std::exchange (keptOn[(size_t) row], (int) keptNone); kept != keptNone)
            switchedOn (row, kept == keptSolo);
}

void LinearTabComponent::setUpBypass (int r)
{
    const auto row = (size_t) r;
    auto& button = *(bypassSwitches[row] = std::make_unique<LinearToggleButton> (LinearToggleButton::bypassKind));
    button.colour = channelColours[row];
    addAndMakeVisible (button);

    const auto id = parameterIdFor (r, "_linear_bypass");
    auto* param = parameter (id);
    if (param != nullptr)
    {
        const bool on = param->getValue() >= 0.5f;
        button.toggle.setToggleState (on, juce::dontSendNotification);
        button.setOn (on);
        button.toggle.setTitle (param->getName (1024));
    }

    button.toggle.onClick = [this, row, id]
    {
        auto& b = *bypassSwitches[row];
        const bool on = b.toggle.getToggleState();
        if (auto* bypass = parameter (id))
            TabHelpers::setNormalisedAsGesture (*bypass, on ? 1.0f : 0.0f);
        b.setOn (on);
    };

    if (param != nullptr)
    {
        bypassAttachments[row] = std::make_unique<RelayedParameterAttachment> (*param, [this, row] (float value)
        {
            auto& b = *bypassSwitches[row];
            const bool on = value >= 0.5f;
            b.toggle.setToggleState (on, juce::dontSendNotification);
            b.setOn (on);
        }, nullptr);
        bypassAttachments[row]->sendInitialUpdate();
    }
}

//==============================================================================
void LinearTabComponent::buildPriorityParamIds()
{
    for (int r = 0; r < numRows; ++r)
        priorityParamIds[(size_t) r] = "linear_priority_" + TabHelpers::channelId (r);
}

void LinearTabComponent::buildPriorityLeds()
{
    for (int r = 0; r < numRows; ++r)
    {
        auto* param = parameter (priorityParamIds[(size_t) r]);
        for (int s = 0; s < numStages; ++s)
        {
            auto& led = priorityLeds[(size_t) r][(size_t) s];
            led = std::make_unique<PriorityLEDButton>();
            led->colour = channelColours[(size_t) r];
            led->setInterceptsMouseClicks (true, false);
            led->onClick = [this, r, s] { setRowPriority (r, s); };
            led->onDoubleClick = [this, s] { setAllPriorities (s); };
            if (param != nullptr)
                led->setTitle (param->getName (1024) + " Priority " + juce::String (s + 1));
            addAndMakeVisible (*led);
        }
    }
    syncPriorityFromParameters();
}

void LinearTabComponent::writePriority (int row, int stage)
{
    if (auto* param = parameter (priorityParamIds[(size_t) row]))
        TabHelpers::setNormalisedAsGesture (*param, (float) stage / 5.0f);
}

void LinearTabComponent::setRowPriority (int row, int stage)
{
    if (row < 0 || row >= numRows || stage < 0 || stage >= numStages)
        return;
    if (priority[(size_t) row] == stage)
        return;
    priority[(size_t) row] = stage;
    updatePriorityLeds();
    writePriority (row, stage);
    processor.linearPriorityDirty.store (1);
}

void LinearTabComponent::setAllPriorities (int stage)
{
    if (stage < 0 || stage >= numStages)
        return;
    priority.fill (stage);
    updatePriorityLeds();
    for (int r = 0; r < numRows; ++r)
        writePriority (r, stage);
    processor.linearPriorityDirty.store (1);
}

void LinearTabComponent::syncPriorityFromParameters()
{
    for (int r = 0; r < numRows; ++r)
        if (auto* param = parameter (priorityParamIds[(size_t) r]))
            priority[(size_t) r] = stageFromNormalised (param->getValue());
    updatePriorityLeds();
}

void LinearTabComponent::updatePriorityLeds()
{
    for (int r = 0; r < numRows; ++r)
        for (int s = 0; s < numStages; ++s)
            if (auto& led = priorityLeds[(size_t) r][(size_t) s])
                led->setSelected (priority[(size_t) r] == s);
}

//==============================================================================
void LinearTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void LinearTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);

    const std::pair<juce::Label*, int> headers[] = { { channelHeader.get(), 0 }, { probHeader1.get(), 1 },
                                                     { mutePreHeader1.get(), 2 }, { bypassHeader1.get(), 3 },
                                                     { probHeader2.get(), 8 },    { muteHeader2.get(), 9 },
                                                     { soloHeader.get(), 10 },    { ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
    {
        header->setBounds (grid.header (column));
        setFontIfDifferent (*header, nameFont);
    }
    linearDrummingHeader->setBounds (grid.header (4, 4));
    setFontIfDifferent (*linearDrummingHeader, nameFont);
    ledHeader->setVisible (! secondPanelMode);

    const int knob = std::min (grid.rowH, grid.colW) - 10;
    const int switchSize = (int) ((float) knob * 0.9f);
    const int dot = grid.rowH / 6;
    const int cellW = (4 * grid.colW) / 6;
    const int led = std::min (std::max ((int) ((float) grid.rowH * 0.4f), 12), std::min (grid.rowH, cellW) - 4);
    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int top = grid.rowTop (r);
        rowLabels[row]->setBounds (grid.cell (0, r));
        rowLabels[row]->setFont (valueFont);

        const auto placeKnob = [&] (juce::Slider& k, int column)
        { k.setBounds (column * grid.colW + (grid.colW - knob) / 2, top + (grid.rowH - knob) / 2, knob, knob); };
        placeKnob (*probPreKnobs[row], 1);
        placeKnob (*probPostKnobs[row], 8);

        const auto placeSwitch = [&] (LinearToggleButton& b, int column)
        { b.setBounds (column * grid.colW + (grid.colW - switchSize) / 2, top + (grid.rowH - switchSize) / 2, switchSize, switchSize); };
        placeSwitch (*mutePreSwitches[row], 2);
        placeSwitch (*bypassSwitches[row], 3);
        placeSwitch (*mutePostSwitches[row], 9);
        placeSwitch (*soloSwitches[row], 10);

        rowLeds[row]->setBounds (grid.cell (11, r));
        rowLeds[row]->setVisible (! secondPanelMode);

        const int dotY = top + 1 + (grid.rowH - dot) / 2;
        const std::pair<ActivityDot*, int> dots[] = { { probPreDots[row].get(), 2 }, { probPostDots[row].get(), 9 },
                                                      { mutePreDots[row].get(), 3 }, { mutePostDots[row].get(), 10 },
                                                      { soloDots[row].get(), 11 } };
        for (const auto& [d, k] : dots)
            d->setBounds (k * grid.colW - dot / 2 - 2, dotY, dot, dot);

        for (int s = 0; s < numStages; ++s)
            priorityLeds[row][(size_t) s]->setBounds (4 * grid.colW + s * cellW + (cellW - led) / 2,
                                                       top + (grid.rowH - led) / 2, led, led);
    }

    matrixOverlay.setBounds (4 * grid.colW, grid.top, 4 * grid.colW, 6 * grid.rowH);
    matrixOverlay.numRows = numRows;
    matrixOverlay.numColumns = numStages;
    matrixOverlay.cellWidth = cellW;
    matrixOverlay.cellHeight = grid.rowH;
    matrixOverlay.toFront (false);
}

//==============================================================================
void LinearTabComponent::timerCallback()
{
    syncPriorityFromParameters();

    const bool tickOn = processor.masterLimitTick.load() >= 0.5f;
    const auto raw = [this] (const char* id, float fallback)
    {
        auto* value = apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : fallback;
    };
    const auto limitOf = [this, &raw] (const char* masterId, const char* modeId)
    {
        if (auto* mode = apvts.getRawParameterValue (modeId); mode != nullptr && mode->load() < 0.5f)
            return 1.0f;
        return raw (masterId, 100.0f) / 100.0f;
    };
    const float preLimit = limitOf ("master_linear_prob_pre", "master_linear_prob_pre_mode");
    const float postLimit = limitOf ("master_linear_post_pre", "master_linear_post_pre_mode");

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        if (auto& knob = probPreKnobs[row]; knob != nullptr
            && TabKnobProperties::update (*knob, processor.effectiveProbabilityPre (r) / 100.0f, tickOn, preLimit))
            knob->repaint();
        if (auto& knob = probPostKnobs[row]; knob != nullptr
            && TabKnobProperties::update (*knob, processor.effectiveProbabilityPost (r) / 100.0f, tickOn, postLimit))
            knob->repaint();
    }
}

void LinearTabComponent::instrumentNamesChanged()
{
    rowNamesPickup.post();
}

void LinearTabComponent::refreshRowNamesNow()
{
    TabHelpers::refreshRowNames (processor, rowLabels);
}
