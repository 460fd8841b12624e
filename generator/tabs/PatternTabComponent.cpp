#include "generator/tabs/PatternTabComponent.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/TabGrid.h"
#include "generator/tabs/TabHelpers.h"
#include "generator/tabs/TabKnobProperties.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int timerIntervalMs = 33;
constexpr double longDragPixels = 1350.0;
constexpr int neutralClockIndex = 11;
constexpr float pickerWidthFactor = 3.2f;

const char* const densityIds[PatternTabComponent::numRows] = { "density_bd", "density_sd", "density_hh",
                                                                "density_bd_acc", "density_sn_acc", "density_hh_acc" };

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}

} // namespace

//==============================================================================
PatternTabComponent::PatternTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& p)
    : processor (p),
      parameters (parameterTree),
      pickerLauncher (parameterTree, [this] { return processor.popupOnClickClose.load() != 0; }, { &followAttachment })
{
    // The knob look-and-feels draw with the scheme's colours from the start.
    const auto scheme = processor.getColourScheme();
    applySchemeToLookAndFeel (patternKnobLookAndFeel, scheme);
    applySchemeToLookAndFeel (bipolarKnobLookAndFeel, scheme);

    shownChaosType = processor.getChaosType();
    channelHeader = TabHelpers::addHeaderLabel (*this, "channelHeader", "CHANNEL");
    densityHeader = TabHelpers::addHeaderLabel (*this, "densityHeader", "DENSITY");
    chaosHeader = TabHelpers::addHeaderLabel (*this, "chaosHeader", juce::String ("CHAOS ") + (shownChaosType == 1 ? "HW" : "KOVO"));
    blendHeader = TabHelpers::addHeaderLabel (*this, "blendHeader", "BLEND");
    stepsHeader = TabHelpers::addHeaderLabel (*this, "stepsHeader", "STEPS");
    pulsesHeader = TabHelpers::addHeaderLabel (*this, "pulsesHeader", "PULSES");
    startOnHeader = TabHelpers::addHeaderLabel (*this, "startOnHeader", "START ON");
    swingHeader = TabHelpers::addHeaderLabel (*this, "swingHeader", "SWING");
    shiftHeader = TabHelpers::addHeaderLabel (*this, "shiftHeader", "SHIFT");
    humanizeHeader = TabHelpers::addHeaderLabel (*this, "humanizeHeader", "HUMANIZE");
    clockHeader = TabHelpers::addHeaderLabel (*this, "clockHeader", "CLOCK");
    ledHeader = TabHelpers::addHeaderLabel (*this, "ledHeader", TabHelpers::getLastOnomatopoeia());
    chaosHeader->setMinimumHorizontalScale (0.5f);
    swingHeader->setMinimumHorizontalScale (0.5f);

    for (int i = 0; i < numRows; ++i)
        channelColours[(size_t) i] = findColour (KovoColourIds::bdColourId + i);

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const auto colour = channelColours[row];

        rowLabels[row] = TabHelpers::addRowLabel (*this, processor, "rowLabel" + juce::String (r), r, colour);
        leds[row] = TabHelpers::addRowLed (*this, processor, ledHeader.get(), r, colour);

        for (auto* dots : { &dotsAfterDensity, &dotsAfterChaos, &dotsAfterBlend, &dotsAfterPulses, &dotsAfterStart, &resetDots })
            (*dots)[row] = TabHelpers::addRowDot (*this, colour, dots != &resetDots);

        setUpKnob (*(densityKnobs[row] = std::make_unique<juce::Slider>()), densityAttachments, r, densityIds[r], patternKnobLookAndFeel, 0.0, false);
        setUpKnob (*(chaosKnobs[row] = std::make_unique<juce::Slider>()), chaosAttachments, r, parameterIdFor (r, "_chaos"), patternKnobLookAndFeel, 0.0, false);
        setUpKnob (*(blendKnobs[row] = std::make_unique<juce::Slider>()), blendAttachments, r, parameterIdFor (r, "_engine_probability"), bipolarKnobLookAndFeel, 0.0, false);

        auto makeNumberCell = [this, colour] (RowArray<NumberCell>& cells, Attachments& attachments, int rowIndex,
                                              double minimum, const char* suffix, std::function<void()> onClick)
        {
            auto& cell = cells[(size_t) rowIndex];
            cell = NumberCell::make();
            cell->valueSlider.setRange (minimum, 32.0, 1.0);
            cell->textColour = colour;
            cell->onClick = std::move (onClick);
            addAndMakeVisible (*cell);
            attachments[(size_t) rowIndex] = attach (parameterIdFor (rowIndex, suffix), cell->valueSlider);
        };

        makeNumberCell (stepsCells, stepsAttachments, r, 2.0, "_euclidean_steps", [this, r] { openStepsPicker (r); });

        auto& reset = resetSliders[row];
        reset = std::make_unique<juce::Slider>();
        reset->setScrollWheelEnabled (false);
        resetAttachments[row] = attach (parameterIdFor (r, "_euclidean_reset"), *reset);
        reset->onValueChange = [this, r] { updateResetDisplay (r); };
        updateResetDisplay (r);

        makeNumberCell (pulsesCells, pulsesAttachments, r, 0.0, "_euclidean_pulses", [this, r] { openPulsesPicker (r); });
        makeNumberCell (startCells, startAttachments, r, 1.0, "_euclidean_start", [this, r] { openStartPicker (r); });

        setUpKnob (*(swingKnobs[row] = std::make_unique<juce::Slider>()), swingAttachments, r, parameterIdFor (r, "_swing"), bipolarKnobLookAndFeel, 0.0, true);
        setUpKnob (*(shiftKnobs[row] = std::make_unique<juce::Slider>()), shiftAttachments, r, parameterIdFor (r, "_shift"), bipolarKnobLookAndFeel, 63.0, true);
        setUpKnob (*(humanizeKnobs[row] = std::make_unique<juce::Slider>()), humanizeAttachments, r, parameterIdFor (r, "_humanize"), patternKnobLookAndFeel, 0.0, true);

        auto& clock = clockCells[row];
        clock = ChoiceCell::make();
        clock->textColour = colour;
        const auto clockId = parameterIdFor (r, "_clock_ratio");
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter (clockId)))
            clock->setChoiceParameter (choice);
        clock->overrideIndex = neutralClockIndex;
        clock->overrideText = "-";
        clock->onClick = [this, r] { openClockPicker (r); };
        addAndMakeVisible (*clock);
        clockAttachments[row] = attach (clockId, clock->valueSlider);

        stepsCells[row]->valueSlider.addListener (this);
    }

    for (int r = 0; r < numRows; ++r)
        updateRangesFromSteps (r);

    stepsPicker = std::make_unique<TessarinKovo::PatternValuePickerOverlay>();
    pulsesPicker = std::make_unique<TessarinKovo::PatternValuePickerOverlay>();
    startPicker = std::make_unique<TessarinKovo::PatternValuePickerOverlay>();
    clockPicker = std::make_unique<TessarinKovo::ClockPickerOverlay>();
    stepsPicker->setRange (2, false);
    pulsesPicker->setRange (1, true);
    startPicker->setRange (1, false);
    stepsPicker->choiceColumn = true;
    stepsPicker->choiceLabels = { "OFF", "1", "2", "4", "8", "16", "32", "64" };
    stepsPicker->buildChoiceCells();
    for (auto* picker : std::initializer_list<juce::Component*> { stepsPicker.get(), pulsesPicker.get(), startPicker.get(), clockPicker.get() })
        addChildComponent (*picker);

    if (processor.mappingManager != nullptr)
        processor.mappingManager->addInstrumentNameListener (this);

    startTimer (timerIntervalMs);
}

PatternTabComponent::~PatternTabComponent()
{
    stopTimer();
    if (processor.mappingManager != nullptr)
        processor.mappingManager->removeInstrumentNameListener (this);
    for (auto& cell : stepsCells)
        cell->valueSlider.removeListener (this);
    for (auto* knobs : { &densityKnobs, &chaosKnobs, &blendKnobs, &swingKnobs, &shiftKnobs, &humanizeKnobs })
        for (auto& knob : *knobs)
            knob->setLookAndFeel (nullptr);
}

//==============================================================================
juce::RangedAudioParameter* PatternTabComponent::parameter (const juce::String& id) const
{
    return parameters.getParameter (id);
}

float PatternTabComponent::rawValue (const juce::String& id, float fallback) const
{
    if (auto* value = parameters.getRawParameterValue (id))
        return value->load();
    return fallback;
}

juce::String PatternTabComponent::parameterIdFor (int row, const char* suffix) const
{
    return TabHelpers::channelId (row) + suffix;
}

std::unique_ptr<RelayedSliderAttachment> PatternTabComponent::attach (const juce::String& parameterId, juce::Slider& slider)
{
    auto* param = parameter (parameterId);
    if (param == nullptr)
        return nullptr;
    auto attachment = std::make_unique<RelayedSliderAttachment> (*param, slider, nullptr);
    slider.setTitle (param->getName (1024));
    return attachment;
}

void PatternTabComponent::setUpKnob (juce::Slider& knob, Attachments& attachments, int row, const juce::String& parameterId,
                                     juce::LookAndFeel& lookAndFeel, double resetValue, bool longDrag)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, channelColours[(size_t) row]);
    knob.setColour (juce::Slider::thumbColourId, channelColours[(size_t) row]);
    knob.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (knob);
    attachments[(size_t) row] = attach (parameterId, knob);
    // After the attachment, which sets the parameter's default as the double-click value.
    knob.setDoubleClickReturnValue (true, resetValue);
    if (longDrag)
        knob.setMouseDragSensitivity ((int) longDragPixels);
}

juce::String PatternTabComponent::swingGridLabel (int grid)
{
    static const char* const labels[] = { "32NT", "32N", "16NT", "16N", "8NT", "8N" };
    return grid >= 0 && grid < 6 ? labels[grid] : "16N";
}

juce::String PatternTabComponent::resetLabel (int reset)
{
    static const char* const labels[] = { "1", "2", "4", "8", "16", "32", "64" };
    return reset >= 1 && reset <= 7 ? labels[reset - 1] : "";
}

juce::Colour PatternTabComponent::dimColour() const
{
    return findColour (KovoColourIds::fillBrighterColourId, false);
}

//==============================================================================
void PatternTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void PatternTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());

    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);
    juce::Label* headers[] = { channelHeader.get(), densityHeader.get(), chaosHeader.get(), blendHeader.get(),
                               stepsHeader.get(),   pulsesHeader.get(),  startOnHeader.get(), swingHeader.get(),
                               shiftHeader.get(),   humanizeHeader.get(), clockHeader.get(), ledHeader.get() };
    for (int k = 0; k < 12; ++k)
    {
        headers[k]->setBounds (grid.header (k));
        setFontIfDifferent (*headers[k], nameFont);
    }
    ledHeader->setVisible (! ledColumnHidden);

    const int s = std::min (grid.rowH, grid.colW) - 10;
    const int dx = (grid.colW - s) / 2;
    const int dy = (grid.rowH - s) / 2;
    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int y = grid.rowTop (r);
        rowLabels[row]->setBounds (grid.cell (0, r));
        setFontIfDifferent (*rowLabels[row], valueFont);
        leds[row]->setBounds (grid.cell (11, r));
        leds[row]->setVisible (! ledColumnHidden);

        const std::pair<juce::Slider*, int> knobs[] = { { densityKnobs[row].get(), 1 }, { chaosKnobs[row].get(), 2 },
                                                        { blendKnobs[row].get(), 3 },   { swingKnobs[row].get(), 7 },
                                                        { shiftKnobs[row].get(), 8 },   { humanizeKnobs[row].get(), 9 } };
        for (const auto& [knob, k] : knobs)
            knob->setBounds (k * grid.colW + dx, y + dy, s, s);

        const std::pair<TessarinKovo::ValueCellBase*, int> cells[] = { { stepsCells[row].get(), 4 }, { pulsesCells[row].get(), 5 },
                                                                       { startCells[row].get(), 6 }, { clockCells[row].get(), 10 } };
        for (const auto& [cell, k] : cells)
        {
            cell->setBounds (grid.cell (k, r));
            cell->font = valueFont;
            cell->repaint();
        }
    }

    layoutRows();
}

int PatternTabComponent::targetRow (const NumberCell* target, const RowArray<NumberCell>& cells) const
{
    for (int r = 0; r < numRows; ++r)
        if (target != nullptr && cells[(size_t) r].get() == target)
            return r;
    return -1;
}

void PatternTabComponent::layoutRows()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const int dot = std::max (grid.rowH / 6, 4);
    const int S = targetRow (stepsTarget, stepsCells);
    const int P = targetRow (pulsesTarget, pulsesCells);
    const int T = targetRow (startTarget, startCells);

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int top = grid.rowTop (r) + (grid.rowH - dot) / 2 + 1;
        const auto place = [&] (ActivityDot& d, int boundary, bool shifted)
        { d.setBounds (boundary * grid.colW - dot / 2 - 2 - (shifted ? 8 : 0), top, dot, dot); };

        place (*dotsAfterDensity[row], 2, false);
        place (*dotsAfterChaos[row], 3, false);
        place (*dotsAfterBlend[row], 4, S == r);
        place (*resetDots[row], 5, ! ((S < 0 || S == r) && P != r));
        place (*dotsAfterPulses[row], 6, ! ((P < 0 || P == r) && T != r));
        place (*dotsAfterStart[row], 7, ! (T < 0 || T == r));
    }
}

//==============================================================================
void PatternTabComponent::updateResetDisplay (int row)
{
    auto* cell = stepsCells[(size_t) row].get();
    auto* reset = resetSliders[(size_t) row].get();
    if (cell == nullptr || reset == nullptr)
        return;
    const int r = (int) reset->getValue();
    const auto label = resetLabel (r);
    if (label != cell->suffix)
    {
        cell->suffix = label;
        cell->repaint();
    }
    if (auto* dot = resetDots[(size_t) row].get())
        dot->setVisible (r >= 1);
}

void PatternTabComponent::updateRangesFromSteps (int row)
{
    const auto i = (size_t) row;
    const int s = (int) stepsCells[i]->valueSlider.getValue();

    // The clamps are changes of their own parameters: each one a gesture, for hosts recording
    // touch or latch automation.
    auto& pulses = pulsesCells[i]->valueSlider;
    if (pulses.getValue() > s)
        setParameterFromPicker (pulses, parameterIdFor (row, "_euclidean_pulses"), s);
    pulses.setRange (0.0, (double) s, 1.0);

    auto& start = startCells[i]->valueSlider;
    const int c = start.getValue() < 1.0 ? 1 : std::min ((int) start.getValue(), s);
    if ((double) c != start.getValue())
        setParameterFromPicker (start, parameterIdFor (row, "_euclidean_start"), c);
    start.setRange (1.0, (double) s, 1.0);

    if (pulsesPicker != nullptr && pulsesTarget == pulsesCells[i].get())
        pulsesPicker->setMaxValue (s);
    if (startPicker != nullptr && startTarget == startCells[i].get())
        startPicker->setMaxValue (s);
}

void PatternTabComponent::sliderValueChanged (juce::Slider* slider)
{
    for (int r = 0; r < numRows; ++r)
        if (slider == &stepsCells[(size_t) r]->valueSlider)
            updateRangesFromSteps (r);
}

void PatternTabComponent::setParameterFromPicker (juce::Slider& slider, const juce::String& parameterId, int value)
{
    if (auto* param = parameter (parameterId))
    {
        TabHelpers::changeAsGesture (*param, [&] { slider.setValue (value, juce::sendNotificationSync); });
        return;
    }
    slider.setValue (value, juce::sendNotificationSync);
}

//==============================================================================
PatternTabComponent::NumberColumnParts PatternTabComponent::partsOf (NumberColumn column)
{
    switch (column)
    {
        case NumberColumn::steps:  return { *stepsPicker, stepsTarget, stepsCells, "STEPS PER LOOP", "_euclidean_steps", 2 };
        case NumberColumn::pulses: return { *pulsesPicker, pulsesTarget, pulsesCells, "PULSES PER LOOP", "_euclidean_pulses", 0 };
        case NumberColumn::start:  break;
    }
    return { *startPicker, startTarget, startCells, "START ON STEP", "_euclidean_start", 1 };
}

void PatternTabComponent::openStepsPicker (int row) { openNumberPicker (NumberColumn::steps, row); }
void PatternTabComponent::openPulsesPicker (int row) { openNumberPicker (NumberColumn::pulses, row); }
void PatternTabComponent::openStartPicker (int row) { openNumberPicker (NumberColumn::start, row); }

void PatternTabComponent::openNumberPicker (NumberColumn column, int row)
{
    if (row < 0 || row >= numRows)
        return;
    auto parts = partsOf (column);
    auto& picker = parts.picker;
    auto* cell = parts.cells[(size_t) row].get();

    using TessarinKovo::PickerLauncher;
    if (PickerLauncher::closeOnSecondClick (&picker, parts.target == cell))
        return;

    PickerLauncher::moveHighlight (parts.target, cell, [] (NumberCell& c, bool on) { c.setPickHighlight (on); });
    layoutRows();

    juce::Array<juce::Component*> passThrough;
    for (auto& c : parts.cells)
        passThrough.add (c.get());

    const auto suffix = parts.suffix;
    picker.setHeading (parts.title, [this, &cells = parts.cells, suffix, row] { copyToOtherRows (cells, suffix, row); });
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);

    if (column == NumberColumn::steps)
    {
        picker.selectedChoice = (int) resetSliders[(size_t) row]->getValue();
        picker.onChoicePick = [this, row] (int index)
        { setParameterFromPicker (*resetSliders[(size_t) row], parameterIdFor (row, "_euclidean_reset"), index); };
        picker.refreshChoiceCells();
        picker.onChoiceHoldMirror = [this, row]
        {
            const int v = (int) resetSliders[(size_t) row]->getValue();
            for (int q = 0; q < numRows; ++q)
            {
                if (q == row)
                    continue;
                setParameterFromPicker (*resetSliders[(size_t) q], parameterIdFor (q, "_euclidean_reset"), v);
                stepsCells[(size_t) q]->flash.start();
            }
        };
    }

    const int maximum = column == NumberColumn::steps ? std::numeric_limits<int>::max()
                                                      : (int) stepsCells[(size_t) row]->valueSlider.getValue();
    picker.show (cell, parts.cells[0].get(), cell->textColour, (int) cell->valueSlider.getValue(), maximum,
                 [this, column, row] (int v) { numberPicked (column, row, v); }, row == numRows - 1, passThrough,
                 pickerWidthFactor, parts.cells[numRows - 1].get());

    pickerLauncher.follow (picker, parameterIdFor (row, parts.suffix), [&picker] (float value)
    {
        if (! picker.isVisible())
            return;
        const int v = std::min ((int) value, picker.maxValue);
        if (v != picker.selectedValue)
        {
            picker.selectedValue = v;
            picker.refreshValueCells();
        }
    });
}

void PatternTabComponent::numberPicked (NumberColumn column, int row, int value)
{
    auto parts = partsOf (column);
    if (value >= parts.firstValid && value <= 32)
    {
        setParameterFromPicker (parts.cells[(size_t) row]->valueSlider, parameterIdFor (row, parts.suffix), value);
        return;
    }

    if (parts.target != nullptr && parts.target->highlighted)
        parts.target->setPickHighlight (false);
    parts.target = nullptr;
    pickerLauncher.releaseFollows();
    layoutRows();
}

void PatternTabComponent::copyToOtherRows (RowArray<NumberCell>& cells, const char* suffix, int row)
{
    const int v = (int) cells[(size_t) row]->valueSlider.getValue();
    for (int q = 0; q < numRows; ++q)
    {
        if (q == row)
            continue;
        setParameterFromPicker (cells[(size_t) q]->valueSlider, parameterIdFor (q, suffix), v);
        cells[(size_t) q]->flash.start();
    }
}

void PatternTabComponent::openClockPicker (int row)
{
    if (row < 0 || row >= numRows)
        return;
    auto* cell = clockCells[(size_t) row].get();

    using TessarinKovo::PickerLauncher;
    if (PickerLauncher::closeOnSecondClick (clockPicker.get(), clockTarget == cell))
        return;

    PickerLauncher::moveHighlight (clockTarget, cell, [] (ChoiceCell& c, bool on) {
        if (on)
            c.setPickHighlight (true, true);
        else if (c.highlighted)
            c.setPickHighlight (false, false);
    });

    juce::Array<juce::Component*> passThrough;
    for (auto& c : clockCells)
        passThrough.add (c.get());

    clockPicker->onHoldMirror = [this, row]
    {
        const int v = (int) clockCells[(size_t) row]->valueSlider.getValue();
        for (int q = 0; q < numRows; ++q)
        {
            if (q == row)
                continue;
            setParameterFromPicker (clockCells[(size_t) q]->valueSlider, parameterIdFor (q, "_clock_ratio"), v);
            clockCells[(size_t) q]->flash.start();
        }
    };
    clockPicker->onCellClicked = pickerLauncher.closeAfterClickHook (*clockPicker);
    clockPicker->show (cell, clockCells[0].get(), cell->textColour, (int) cell->valueSlider.getValue(),
                       [this, row] (int v) { clockPicked (row, v); }, row == numRows - 1, passThrough,
                       clockCells[numRows - 1].get());

    pickerLauncher.follow (*clockPicker, parameterIdFor (row, "_clock_ratio"), [this] (float v)
    {
        const int value = (int) v;
        if (clockPicker->isVisible() && value != clockPicker->selectedValue)
        {
            clockPicker->selectedValue = value;
            clockPicker->refreshCells();
        }
    });
}

void PatternTabComponent::clockPicked (int row, int value)
{
    if (value >= 0 && value <= 22)
    {
        setParameterFromPicker (clockCells[(size_t) row]->valueSlider, parameterIdFor (row, "_clock_ratio"), value);
        return;
    }
    if (clockTarget != nullptr && clockTarget->highlighted)
        clockTarget->setPickHighlight (false, false);
    clockTarget = nullptr;
    pickerLauncher.releaseFollows();
}

//==============================================================================
void PatternTabComponent::refreshModulation (int row)
{
    using Marks = TabKnobProperties;
    const auto i = (size_t) row;
    juce::Slider* knobs[] = { densityKnobs[i].get(), chaosKnobs[i].get(), blendKnobs[i].get() };
    const float arcs[] = { (float) processor.effectiveDensity (row) / 255.0f, (float) processor.effectiveChaos (row) / 127.0f,
                           processor.effectiveBlend (row) };

    if (processor.masterLimitTick.load() < 0.5f)
    {
        for (int k = 0; k < 3; ++k)
            if (Marks::update (*knobs[k], arcs[k], false, 0.0f))
                knobs[k]->repaint();
        return;
    }

    const float m = rawValue ("master_blend", 0.5f);
    const bool blendLimits = rawValue ("master_blend_mode", 1.0f) >= 0.5f;
    const float limits[3][2] = {
        { rawValue ("master_density_mode", 1.0f) < 0.5f ? 0.0f : rawValue ("master_density", 0.0f) / 255.0f, 1.0f },
        { rawValue ("chaos_mode", 1.0f) < 0.5f ? 0.0f : rawValue ("chaos", 0.0f) / 127.0f, 1.0f },
        { ! blendLimits || m < 0.5f ? 0.0f : 2.0f * m - 1.0f, blendLimits && m < 0.5f ? 2.0f * m : 1.0f },
    };
    for (int k = 0; k < 3; ++k)
    {
        bool changed = Marks::setIfMoved (*knobs[k], Marks::modArcProportion, arcs[k]);
        changed = Marks::setIfMoved (*knobs[k], Marks::masterLimitProportion, limits[k][0]) || changed;
        changed = Marks::setIfMoved (*knobs[k], Marks::masterLimitProportion2, limits[k][1]) || changed;
        if (changed)
            knobs[k]->repaint();
    }
}

void PatternTabComponent::timerCallback()
{
    const int grid = processor.getSwingGrid();
    if (grid != shownSwingGrid)
    {
        shownSwingGrid = grid;
        swingHeader->setText ("SWING " + swingGridLabel (grid), juce::dontSendNotification);
    }

    const int chaosType = processor.getChaosType();
    if (chaosType != shownChaosType)
    {
        shownChaosType = chaosType;
        chaosHeader->setText (juce::String ("CHAOS ") + (chaosType == 1 ? "HW" : "KOVO"), juce::dontSendNotification);
    }

    for (int r = 0; r < numRows; ++r)
        refreshModulation (r);
}

void PatternTabComponent::refreshAppearance()
{
    const auto scheme = processor.getColourScheme();
    applySchemeToLookAndFeel (patternKnobLookAndFeel, scheme);
    applySchemeToLookAndFeel (bipolarKnobLookAndFeel, scheme);

    for (auto* header : { channelHeader.get(), densityHeader.get(), chaosHeader.get(), blendHeader.get(), stepsHeader.get(),
                          pulsesHeader.get(), startOnHeader.get(), swingHeader.get(), shiftHeader.get(),
                          humanizeHeader.get(), clockHeader.get(), ledHeader.get() })
        header->setColour (juce::Label::textColourId, scheme.colour (ColorScheme::TextHeader));

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const auto c = ColorScheme::getChannelColour (scheme, r);
        rowLabels[row]->setColour (juce::Label::textColourId, c);
        leds[row]->colour = c;
        leds[row]->repaint();
        for (auto* dots : { &dotsAfterDensity, &dotsAfterChaos, &dotsAfterBlend, &dotsAfterPulses, &dotsAfterStart, &resetDots })
        {
            (*dots)[row]->colour = c;
            (*dots)[row]->flashColour = c;
        }
        for (auto* knob : { densityKnobs[row].get(), chaosKnobs[row].get() })
        {
            knob->setColour (juce::Slider::rotarySliderFillColourId, c);
            knob->setColour (juce::Slider::thumbColourId, c);
        }
        for (auto* knob : { blendKnobs[row].get(), swingKnobs[row].get(), shiftKnobs[row].get(), humanizeKnobs[row].get() })
            knob->setColour (juce::Slider::rotarySliderFillColourId, c);
        for (auto* cell : { (TessarinKovo::ValueCellBase*) stepsCells[row].get(), (TessarinKovo::ValueCellBase*) pulsesCells[row].get(),
                            (TessarinKovo::ValueCellBase*) startCells[row].get(), (TessarinKovo::ValueCellBase*) clockCells[row].get() })
        {
            cell->textColour = c;
            cell->repaint();
        }
    }
    repaint();
}

void PatternTabComponent::instrumentNamesChanged()
{
    rowNamesPickup.post();
}

void PatternTabComponent::refreshRowNamesNow()
{
    TabHelpers::refreshRowNames (processor, rowLabels);
}

//==============================================================================
void PatternTabComponent::showPatternSources (int channel, bool mapEventA, bool mapEventB, bool mapChosen, bool euclidEvent,
                                              bool euclidChosen, bool euclidCycleStep, double bpm)
{
    if (! activityEnabled || channel < 0 || channel >= numRows)
        return;
    const auto row = (size_t) channel;
    const auto flash = [this, bpm] (ActivityDot& dot, bool bright)
    {
        if (bright)
            dot.flash (bpm);
        else
            dot.flashWithColour (dimColour(), bpm);
    };

    if (mapEventA)
        flash (*dotsAfterDensity[row], mapChosen);
    if (mapEventB)
        flash (*dotsAfterChaos[row], mapChosen);
    if (euclidEvent)
    {
        flash (*dotsAfterPulses[row], euclidChosen);
        if (euclidCycleStep)
            flash (*dotsAfterStart[row], euclidChosen);
    }
    if (((mapEventA || mapEventB) && mapChosen) || (euclidEvent && euclidChosen))
        dotsAfterBlend[row]->flash (bpm);
}

void PatternTabComponent::showEuclidStart (int channel, bool passed, double bpm)
{
    if (! activityEnabled || channel < 0 || channel >= numRows)
        return;
    auto& dot = *resetDots[(size_t) channel];
    if (passed)
        dot.flash (bpm);
    else
        dot.flashWithColour (dimColour(), bpm);
}
