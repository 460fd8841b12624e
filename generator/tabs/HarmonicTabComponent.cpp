#include "generator/tabs/HarmonicTabComponent.h"

#include "foundation/animation/WidgetClock.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/PostedTabCallback.h"
#include "generator/tabs/TabGrid.h"
#include "generator/tabs/TabHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
using ChannelCallback = PostedTabCallback<HarmonicTabComponent, int>;

constexpr int timerIntervalMs = 66;
constexpr juce::uint32 fadeDelayMs = 2000;
constexpr juce::uint32 fadeLengthMs = 1000;

juce::String heldNoteName (int note)
{
    static const char* const pitchClasses[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    return juce::String (pitchClasses[note % 12]) + juce::String (note / 12 - 2);
}

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}

void setTitleFromParameter (juce::Slider& slider, juce::RangedAudioParameter* parameter)
{
    if (parameter != nullptr)
        slider.setTitle (parameter->getName (1024));
}

std::unique_ptr<RelayedSliderAttachment> attach (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                                         juce::Slider& slider)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return nullptr;
    setTitleFromParameter (slider, parameter);
    return std::make_unique<RelayedSliderAttachment> (*parameter, slider, nullptr);
}
} // namespace

//==============================================================================
bool HarmonicTabComponent::HarmonicMatrixOverlay::cellAt (juce::Point<int> position, int& row, int& column) const
{
    if (columns <= 0 || matrixWidth <= 0 || rowHeight <= 0)
        return false;
    row = position.y / rowHeight;
    column = (columns * position.x) / matrixWidth;
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

void HarmonicTabComponent::HarmonicMatrixOverlay::mouseDown (const juce::MouseEvent& e)
{
    lastRow = lastColumn = -1;
    int row = 0, column = 0;
    if (! cellAt (e.getPosition(), row, column))
        return;
    lastRow = row;
    lastColumn = column;
    if (onCellPressed)
        onCellPressed (row, column);
}

void HarmonicTabComponent::HarmonicMatrixOverlay::mouseDrag (const juce::MouseEvent& e)
{
    int row = 0, column = 0;
    if (! cellAt (e.getPosition(), row, column) || (row == lastRow && column == lastColumn))
        return;
    lastRow = row;
    lastColumn = column;
    if (onCellDragged)
        onCellDragged (row, column, dragValue);
}

void HarmonicTabComponent::HarmonicMatrixOverlay::mouseUp (const juce::MouseEvent&)
{
    lastRow = lastColumn = -1;
}

//==============================================================================
const juce::StringArray& HarmonicTabComponent::syllables()
{
    static const juce::StringArray list {
        "la la la", "laa laa", "lee lee", "loo loo", "lo lo lo", "na na na", "naa naa", "nee nee", "noo noo", "ma ma ma",
        "maa maa", "mee mee", "moo moo", "da da da", "dee dee", "doo doo", "di di di", "ba ba ba", "bee bee", "boo boo",
        "ya ya ya", "yaa yaa", "yo yo yo", "ye ye ye", "ha ha ha", "haa haa", "hee hee", "hoo hoo", "wa wa wa", "waa waa",
        "wee wee", "woo woo", "ti ti ti", "tu tu tu", "ta ta ta", "to to to", "li li li", "lu lu lu", "fa fa fa", "fo fo fo",
        "fu fu fu", "sha sha", "shi shi", "cho cho", "chu chu", "ree ree", "roo roo", "waa", "wee", "wo",
        "weh", "wuh", "noo noo", "faa faa", "vee vee", "dee-bah", "dee-bee", "dee-yah", "zi-ba", "zi-doo",
        "zi-zah", "za-ba", "za-doo", "za-zee", "a-da", "ya-da-da", "ya-bop", "ya-doo", "yo-dee", "yo-bah",
        "yo-bop", "fa-dee", "fa-doo", "fo-bah", "fo-dee", "ga-doo", "ga-da", "gee-bah", "goo-doo", "la-ba",
        "la-doo", "la-dee", "la-bop", "na-doo", "na-dee", "ra-ba", "ra-dee", "ra-doo", "rum-ba", "rum-dee",
        "rum-doo", "skeet", "skeet-bee", "skeet-bop", "skit-skat", "skit-skah", "skah-doo", "skah-bee", "doo-wah", "doo-bee",
        "doo-bah", "doo-yah", "d'n-doo", "dee-yah", "dee-doo", "dee-bah", "da-doo", "da-ba", "da-bee", "da-zah",
        "ba-doo", "ba-dee", "ba-da", "ba-zah"
    };
    return list;
}

juce::String HarmonicTabComponent::randomSyllable()
{
    const auto& list = syllables();
    return list[TabHelpers::threadRandom().nextInt (list.size())];
}

juce::String& HarmonicTabComponent::getLastSyllable()
{
    static juce::String syllable = randomSyllable();
    return syllable;
}

std::unique_ptr<ShapeCellDisplay> HarmonicTabComponent::makeShapeCell() { return std::make_unique<ShapeCellDisplay>(); }
std::unique_ptr<LockCellDisplay> HarmonicTabComponent::makeLockCell() { return std::make_unique<LockCellDisplay>(); }
std::unique_ptr<LengthCellDisplay> HarmonicTabComponent::makeLengthCell() { return std::make_unique<LengthCellDisplay>(); }

juce::uint32 HarmonicTabComponent::millisecondCounter()
{
    return (juce::uint32) (juce::int64) TessarinKovo::WidgetClock::now();
}

//==============================================================================
HarmonicTabComponent::HarmonicTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& p)
    : parameters (parameterTree), processor (p)
{
    for (int i = 0; i < numRows; ++i)
        channelColours[(size_t) i] = findColour (KovoColourIds::bdColourId + i);

    channelHeader = TabHelpers::addHeaderLabel (*this, "channelHeader", "CHANNEL");
    shapeHeader = TabHelpers::addHeaderLabel (*this, "shapeHeader", "SHAPE");
    lockHeader = TabHelpers::addHeaderLabel (*this, "lockHeader", "LOCK");
    harmonicHeader = TabHelpers::addHeaderLabel (*this, "harmonicHeader", "HARMONIC DRUMMING");
    for (int j = 0; j < numSlots; ++j)
        slotLabels[(size_t) j] = TabHelpers::addHeaderLabel (*this, "hSlot" + juce::String (j), {});
    headerFadeStartMs = (juce::int64) (juce::uint32) (millisecondCounter() - 1000000000u);
    octaveHeader = TabHelpers::addHeaderLabel (*this, "octaveHeader", "OCTAVE");
    lengthHeader = TabHelpers::addHeaderLabel (*this, "lengthHeader", "LENGTH");
    outputHeader = TabHelpers::addHeaderLabel (*this, "outputHeader", "OUTPUT");
    drumHeader = TabHelpers::addHeaderLabel (*this, "drumHeader", "DRUM");
    ledHeader = TabHelpers::addHeaderLabel (*this, "ledHeader", getLastSyllable());

    for (int i = 0; i < numRows; ++i)
        rowLabels[(size_t) i] = TabHelpers::addRowLabel (*this, processor, "arpRowLabel" + juce::String (i), i, channelColours[(size_t) i]);
    if (processor.mappingManager != nullptr)
        processor.mappingManager->addInstrumentNameListener (this);

    std::vector<juce::String> shapeTexts;
    for (int s = 0; s < HarmonicShape::count; ++s)
        shapeTexts.push_back (s == HarmonicShape::off ? juce::String ("-") : juce::String (HarmonicShape::get (s).label));

    for (int i = 0; i < numRows; ++i)
    {
        const auto row = (size_t) i;
        const auto id = TabHelpers::channelId (i);
        const auto colour = channelColours[row];
        matrixIds[row] = id + "_harmonic_matrix";
        lengthIds[row] = id + "_harmonic_length";
        shapeIds[row] = id + "_harmonic_shape";
        octaveIds[row] = id + "_harmonic_octaves";
        transposeIds[row] = id + "_harmonic_transpose";
        lockIds[row] = id + "_harmonic_lock";

        const auto* matrixParameter = parameters.getParameter (matrixIds[row]);
        const int bits = matrixBits (i);
        for (int c = 0; c < numSlots; ++c)
        {
            auto& led = matrixLeds[row][(size_t) c];
            led = std::make_unique<PriorityLEDButton>();
            led->square = true;
            led->colour = colour;
            led->setInterceptsMouseClicks (false, false);
            led->setSelected (((bits >> c) & 1) != 0);
            if (matrixParameter != nullptr)
                led->setTitle (matrixParameter->getName (1024) + " Slot " + juce::String (c + 1));
            addAndMakeVisible (*led);
        }

        auto& trigger = triggerLeds[row];
        trigger = std::make_unique<PriorityLEDButton>();
        trigger->square = true;
        trigger->colour = colour;
        trigger->onClick = [this, i]
        {
            processor.queueHarmonicTrigger (i, 100);
            getLastSyllable() = randomSyllable();
            ledHeader->setText (getLastSyllable(), juce::dontSendNotification);
        };
        addAndMakeVisible (*trigger);

        auto& beat = drumBeatLeds[row];
        beat = std::make_unique<PatternLED>();
        beat->colour = colour;
        beat->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*beat);

        outputActivityDots[row] = TabHelpers::addRowDot (*this, colour);

        auto& shape = shapeCells[row];
        shape = makeShapeCell();
        shape->textColour = colour;
        shape->valueLabels = shapeTexts;
        shapeAttachments[row] = attach (parameters, shapeIds[row], shape->valueSlider);
        shape->onClick = [this, i] { if (onShapeCellClicked) onShapeCellClicked (i, shapeCells[(size_t) i].get()); };
        addAndMakeVisible (*shape);

        auto& lock = lockCells[row];
        lock = makeLockCell();
        lock->textColour = colour;
        lockAttachments[row] = attach (parameters, lockIds[row], lock->valueSlider);
        lock->onClick = [this, i] { if (onLockCellClicked) onLockCellClicked (i, lockCells[(size_t) i].get()); };
        addAndMakeVisible (*lock);

        auto& octave = octaveCells[row];
        octave = std::make_unique<OctaveCellDisplay>();
        octave->textColour = colour;
        octavesAttachments[row] = attach (parameters, octaveIds[row], octave->octavesSlider);
        transposeAttachments[row] = attach (parameters, transposeIds[row], octave->transposeSlider);
        octave->onClick = [this, i] { if (onOctaveCellClicked) onOctaveCellClicked (i, octaveCells[(size_t) i].get()); };
        addAndMakeVisible (*octave);

        auto& length = lengthCells[row];
        length = makeLengthCell();
        length->textColour = colour;
        lengthAttachments[row] = attach (parameters, lengthIds[row], length->valueSlider);
        length->onClick = [this, i] { if (onLengthCellClicked) onLengthCellClicked (i, lengthCells[(size_t) i].get()); };
        addAndMakeVisible (*length);

        auto& output = outputCells[row];
        output = std::make_unique<OutputCellDisplay>();
        output->textColour = colour;
        output->onClick = [this, i] { if (onOutputCellClicked) onOutputCellClicked (i, outputCells[(size_t) i].get()); };
        refreshOutputCell (i);
        addAndMakeVisible (*output);
    }

    matrixOverlay.onCellPressed = [this] (int row, int column) { matrixCellPressed (row, column); };
    matrixOverlay.onCellDragged = [this] (int row, int column, bool value) { matrixCellDragged (row, column, value); };
    addAndMakeVisible (matrixOverlay);

    for (int i = 0; i < numRows; ++i)
        lastShapes[(size_t) i] = currentShape (i);

    refreshAppearance();

    // The processor may call these off the message thread; the work is posted, once for any
    // number of calls meanwhile, and skipped once the tab is gone.
    processor.onHarmonicRouteChanged = ChannelCallback::make (*this, &HarmonicTabComponent::harmonicRouteChanged);
    processor.onHarmonicOutputChanged = ChannelCallback::make (*this, &HarmonicTabComponent::harmonicOutputChanged);

    std::array<OutputRoutingCell*, 6> routingCells {};
    for (int i = 0; i < numRows; ++i)
        routingCells[(size_t) i] = outputCells[(size_t) i].get();

    OutputRoutingStatus::Config config;
    config.routeForChannel = [this] (int channel) { return getOutputRouteValue (channel); };
    config.coordinatorMissingHint = "Add a LUMO plugin on a separate track to enable sending MIDI notes to multiple tracks and instruments in your DAW.";
    config.receiverMissingHint = "Add a PEXA plugin on a separate track to enable sending MIDI notes to the track and instrument.";
    config.onStatus = [this] (const juce::String& status, const bool& warning, const juce::String& detail)
    {
        if (onRoutingStatus)
            onRoutingStatus (status, warning, detail);
    };
    routingStatus = makeOutputRoutingStatus (processor, routingCells, std::move (config));

    startTimer (timerIntervalMs);
}

HarmonicTabComponent::~HarmonicTabComponent()
{
    stopTimer();
    if (processor.mappingManager != nullptr)
        processor.mappingManager->removeInstrumentNameListener (this);
    processor.onHarmonicRouteChanged = nullptr;
    processor.onHarmonicOutputChanged = nullptr;
}

//==============================================================================
bool HarmonicTabComponent::isStandaloneProgram() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::Colour HarmonicTabComponent::schemeChannelColour (int row) const
{
    return ColorScheme::getChannelColour (processor.getColourScheme(), row);
}

int HarmonicTabComponent::currentShape (int row) const
{
    if (auto* value = parameters.getRawParameterValue (shapeIds[(size_t) row]))
        return (int) value->load();
    return 0;
}

int HarmonicTabComponent::getOutputRouteValue (int channel) const
{
    if (isStandaloneProgram())
    {
        if (channel < 0 || channel >= numRows)
            return 1;
        return juce::jlimit (1, 16, processor.getHarmonicMidiChannel (channel));
    }
    if (channel < 0 || channel >= numRows)
        return 0;
    return juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute, (int) processor.getHarmonicReceiverRoute (channel));
}

juce::String HarmonicTabComponent::getOutputCellText (int channel) const
{
    const bool valid = channel >= 0 && channel < numRows;
    const juce::String port = valid ? processor.getHarmonicOutputPort (channel) : juce::String ("KOVO 2");
    const int midiChannel = valid ? juce::jlimit (1, 16, processor.getHarmonicMidiChannel (channel)) : 1;

    if (port == "OFF")
        return "-";
    if (port == "DRUMS")
        return "D|" + juce::String (midiChannel);
    if (const int n = TessarinKovoProcessor::parsePortNumber (port, "KOVO "); n > 0)
        return juce::String (juce::jlimit (1, 6, n)) + "|" + juce::String (midiChannel);
    return "EX|" + juce::String (midiChannel);
}

bool HarmonicTabComponent::isOutputUnrouted (int channel) const
{
    if (! isStandaloneProgram())
        return false;
    if (channel < 0 || channel >= numRows)
        return true;
    const auto record = processor.getOutputRouter().getPendingHarmonicOutput (channel);
    return record.device == nullptr && record.virtualIndex < 0;
}

bool HarmonicTabComponent::isOutputOff (int channel) const
{
    if (isStandaloneProgram())
        return channel >= 0 && channel < numRows && processor.getHarmonicOutputPort (channel) == "OFF";
    return channel < 0 || channel >= numRows || (int) processor.getHarmonicReceiverRoute (channel) < 1;
}

bool HarmonicTabComponent::isOutputUsable (int channel) const
{
    if (channel < 0 || channel >= numRows)
        return false;
    if (isStandaloneProgram())
    {
        const auto record = processor.getOutputRouter().getPendingHarmonicOutput (channel);
        return record.device != nullptr || record.code >= 0;
    }
    const int route = std::min ((int) processor.getHarmonicReceiverRoute (channel), TessarinKovoProcessor::kMaxReceiverRoute);
    if (route < 1)
        return false;
    if (routingStatus == nullptr || routingStatus->labels.isEmpty())
        return true;
    return route < routingStatus->labels.size() && routingStatus->unavailable.count (route) == 0;
}

void HarmonicTabComponent::refreshOutputCell (int row)
{
    auto& cell = *outputCells[(size_t) row];
    const bool dim = isStandaloneProgram() && isOutputUnrouted (row) && ! isOutputOff (row);
    cell.setTextColour (dim ? processor.getColourScheme().colour (ColorScheme::Fill) : schemeChannelColour (row));
    cell.valueSlider.setValue (getOutputRouteValue (row), juce::dontSendNotification);
    cell.setDisplayText (isStandaloneProgram() ? getOutputCellText (row) : juce::String());
}

void HarmonicTabComponent::harmonicRouteChanged (int channel)
{
    if (isStandaloneProgram() || channel < 0 || channel >= numRows)
        return;
    auto& cell = *outputCells[(size_t) channel];
    cell.valueSlider.setValue (getOutputRouteValue (channel), juce::dontSendNotification);
    cell.repaint();
}

void HarmonicTabComponent::harmonicOutputChanged (int channel)
{
    if (channel < 0 || channel >= numRows)
        return;
    if (isStandaloneProgram())
    {
        auto& cell = *outputCells[(size_t) channel];
        cell.setDisplayText (getOutputCellText (channel));
        const bool dim = isOutputUnrouted (channel) && ! isOutputOff (channel);
        cell.setTextColour (dim ? processor.getColourScheme().colour (ColorScheme::Fill) : schemeChannelColour (channel));
    }
    if (onOutputPortChanged)
        onOutputPortChanged (channel);
}

//==============================================================================
int HarmonicTabComponent::matrixBits (int row) const
{
    if (auto* value = parameters.getRawParameterValue (matrixIds[(size_t) row]))
        return (int) value->load();
    return 0;
}

void HarmonicTabComponent::writeMatrix (int row, int bits)
{
    if (auto* parameter = parameters.getParameter (matrixIds[(size_t) row]))
        TabHelpers::setParameterAsGesture (*parameter, (float) bits);
}

void HarmonicTabComponent::matrixCellPressed (int row, int column)
{
    const int updated = matrixBits (row) ^ (1 << column);
    writeMatrix (row, updated);
    matrixLeds[(size_t) row][(size_t) column]->setSelected (((updated >> column) & 1) != 0);
    matrixOverlay.dragValue = ((matrixBits (row) >> column) & 1) != 0;
}

void HarmonicTabComponent::matrixCellDragged (int row, int column, bool value)
{
    const int bits = matrixBits (row);
    if ((((bits >> column) & 1) != 0) == value)
        return;
    writeMatrix (row, bits ^ (1 << column));
    matrixLeds[(size_t) row][(size_t) column]->setSelected (value);
}

void HarmonicTabComponent::refreshMatrixLeds()
{
    for (int r = 0; r < numRows; ++r)
    {
        const int bits = matrixBits (r);
        for (int c = 0; c < numSlots; ++c)
            matrixLeds[(size_t) r][(size_t) c]->setSelected (((bits >> c) & 1) != 0);
    }
}

void HarmonicTabComponent::refreshHeldNoteHeader()
{
    if (harmonicHeader == nullptr)
        return;

    bool held = false;
    for (const auto& slot : processor.heldSlotNotes)
        held = held || slot.load() >= 0;

    const juce::uint32 now = millisecondCounter();
    if (held)
    {
        headerAlpha = 0.0f;
        headerFadeStartMs = now;
        harmonicHeader->setVisible (false);
        for (auto& label : slotLabels)
            label->setVisible (true);
    }
    else
    {
        if (notesWereHeld)
            headerFadeStartMs = now;
        const juce::uint32 elapsed = now - (juce::uint32) headerFadeStartMs;
        if (elapsed < fadeDelayMs)
        {
            headerAlpha = 0.0f;
            harmonicHeader->setVisible (false);
        }
        else
        {
            headerAlpha = elapsed < fadeDelayMs + fadeLengthMs ? (float) (elapsed - fadeDelayMs) / (float) fadeLengthMs : 1.0f;
            const float opacity = (float) juce::roundToInt (headerAlpha * 255.0f) / 255.0f;
            if (harmonicHeader->getAlpha() != opacity)
                harmonicHeader->setAlpha (opacity);
            harmonicHeader->setVisible (true);
        }
        for (auto& label : slotLabels)
            label->setVisible (false);
    }
    notesWereHeld = held;

    for (int j = 0; j < numSlots; ++j)
        slotLabels[(size_t) j]->setText (heldNoteName (processor.heldSlotNotes[j].load()), juce::dontSendNotification);
}

//==============================================================================
void HarmonicTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void HarmonicTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const float slotW = (float) (4 * grid.colW) / 6.0f;

    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);
    const std::pair<juce::Label*, int> headers[] = { { channelHeader.get(), 0 }, { drumHeader.get(), 1 },
                                                     { shapeHeader.get(), 2 },   { lockHeader.get(), 3 },
                                                     { octaveHeader.get(), 8 },  { lengthHeader.get(), 9 },
                                                     { outputHeader.get(), 10 }, { ledHeader.get(), 11 } };
    for (const auto& [label, column] : headers)
    {
        label->setBounds (grid.header (column));
        setFontIfDifferent (*label, nameFont);
    }
    harmonicHeader->setBounds (grid.header (4, 4));
    setFontIfDifferent (*harmonicHeader, nameFont);
    for (int j = 0; j < numSlots; ++j)
    {
        slotLabels[(size_t) j]->setBounds (4 * grid.colW + (int) ((float) j * slotW), 0, (int) slotW, grid.labelH);
        setFontIfDifferent (*slotLabels[(size_t) j], nameFont);
    }

    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);
    int s = std::max ((int) ((float) grid.rowH * 0.4f), 12);
    s = std::min (s, std::min (grid.rowH, (int) slotW) - 4);

    for (int i = 0; i < numRows; ++i)
    {
        const auto row = (size_t) i;
        rowLabels[row]->setBounds (grid.cell (0, i));
        setFontIfDifferent (*rowLabels[row], valueFont);
        drumBeatLeds[row]->setBounds (grid.cell (1, i));

        const std::pair<TessarinKovo::ValueCellBase*, int> cells[] = { { shapeCells[row].get(), 2 },  { lockCells[row].get(), 3 },
                                                                       { octaveCells[row].get(), 8 }, { lengthCells[row].get(), 9 },
                                                                       { outputCells[row].get(), 10 } };
        for (const auto& [cell, column] : cells)
        {
            cell->setBounds (grid.cell (column, i));
            cell->font = valueFont;
            cell->repaint();
        }

        triggerLeds[row]->setBounds (11 * grid.colW + (grid.colW - s) / 2, grid.rowTop (i) + (grid.rowH - s) / 2, s, s);

        for (int c = 0; c < numSlots; ++c)
            matrixLeds[row][(size_t) c]->setBounds (4 * grid.colW + (int) (((float) c + 0.5f) * slotW) - s / 2,
                                                    grid.rowTop (i) + (grid.rowH - s) / 2, s, s);
    }

    layoutActivityDots();

    matrixOverlay.setBounds (4 * grid.colW, grid.top, 4 * grid.colW, 6 * grid.rowH);
    matrixOverlay.rows = numRows;
    matrixOverlay.columns = numSlots;
    matrixOverlay.matrixWidth = 4 * grid.colW;
    matrixOverlay.rowHeight = grid.rowH;
    matrixOverlay.setAlwaysOnTop (true);
    matrixOverlay.toFront (false);
}

void HarmonicTabComponent::layoutActivityDots()
{
    for (int i = 0; i < numRows; ++i)
    {
        auto* dot = outputActivityDots[(size_t) i].get();
        auto* cell = outputCells[(size_t) i].get();
        if (dot == nullptr || cell == nullptr)
            continue;
        const int d = std::max (cell->getHeight() / 6, 4);
        const int shift = i == activeOutputRow ? 8 : 0;
        dot->setBounds (cell->getRight() - d / 2 + shift, cell->getY() + (cell->getHeight() - d) / 2, d, d);
        dot->toFront (false);
    }
}

void HarmonicTabComponent::refreshAppearance()
{
    const auto scheme = processor.getColourScheme();
    const auto header = scheme.colour (ColorScheme::TextHeader);
    for (auto* label : { channelHeader.get(), shapeHeader.get(), lockHeader.get(), harmonicHeader.get(), octaveHeader.get(),
                         lengthHeader.get(), outputHeader.get(), drumHeader.get(), ledHeader.get() })
        label->setColour (juce::Label::textColourId, header);
    for (auto& label : slotLabels)
        label->setColour (juce::Label::textColourId, header);

    for (int i = 0; i < numRows; ++i)
    {
        const auto row = (size_t) i;
        const auto c = schemeChannelColour (i);
        rowLabels[row]->setColour (juce::Label::textColourId, c);
        shapeCells[row]->textColour = c;
        octaveCells[row]->textColour = c;
        lockCells[row]->textColour = c;
        lengthCells[row]->textColour = c;

        const int shape = currentShape (i);
        lockCells[row]->pulseMode = shape < 2;
        lockCells[row]->offMode = shape == HarmonicShape::off;

        refreshOutputCell (i);
        for (auto& led : matrixLeds[row])
        {
            led->colour = c;
            led->repaint();
        }
        triggerLeds[row]->colour = c;
        triggerLeds[row]->repaint();
        drumBeatLeds[row]->colour = c;
        drumBeatLeds[row]->repaint();
        for (auto* cell : { (juce::Component*) shapeCells[row].get(), (juce::Component*) octaveCells[row].get(),
                            (juce::Component*) lockCells[row].get(), (juce::Component*) lengthCells[row].get() })
            cell->repaint();

        outputActivityDots[row]->colour = c;
        outputActivityDots[row]->flashColour = c;
    }
    repaint();
}

void HarmonicTabComponent::timerCallback()
{
    refreshMatrixLeds();

    bool shapesChanged = false;
    for (int i = 0; i < numRows; ++i)
    {
        const int shape = currentShape (i);
        if (shape != lastShapes[(size_t) i])
        {
            lastShapes[(size_t) i] = shape;
            shapesChanged = true;
        }
    }
    if (shapesChanged)
        refreshAppearance();

    refreshHeldNoteHeader();

    if (routingStatus != nullptr)
        refreshRoutingStatus (*routingStatus);
}

void HarmonicTabComponent::instrumentNamesChanged()
{
    rowNamesPickup.post();
}

void HarmonicTabComponent::refreshRowNamesNow()
{
    if (TabHelpers::refreshRowNames (processor, rowLabels))
        resized();
}

//==============================================================================
void HarmonicTabComponent::showDrumBeat (int channel, double bpm)
{
    if (beatMonitorEnabled && channel >= 0 && channel < numRows)
        drumBeatLeds[(size_t) channel]->flash (bpm);
}

void HarmonicTabComponent::showMatrixHit (int row, int column, double bpm)
{
    if (row < 0 || row >= numRows || column < 0 || column >= numSlots)
        return;
    matrixLeds[(size_t) row][(size_t) column]->flash (bpm);
    triggerLeds[(size_t) row]->flash (bpm);
}

void HarmonicTabComponent::showHarmonicOutput (int channel, bool played, double bpm)
{
    if (! beatMonitorEnabled || channel < 0 || channel >= numRows)
        return;
    auto& dot = *outputActivityDots[(size_t) channel];
    if (played && isOutputUsable (channel))
        dot.flash (bpm);
    else
        dot.flashWithColour (findColour (KovoColourIds::fillBrighterColourId, false), bpm);
}
