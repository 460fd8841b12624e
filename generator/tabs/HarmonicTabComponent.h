#pragma once

#include "foundation/threading/MessageThreadPickup.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/processor/routing/OutputRoutingStatus.h"
#include "generator/tabs/cells/LengthCellDisplay.h"
#include "generator/tabs/cells/LockCellDisplay.h"
#include "generator/tabs/cells/OctaveCellDisplay.h"
#include "generator/tabs/cells/OutputCellDisplay.h"
#include "generator/tabs/cells/ShapeCellDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class TessarinKovoProcessor;

// The HARMONIC tab: per drum channel the harmonic shape, lock, drumming matrix, octave range and
// transpose, note length and output, a drum-hit light and a button that plays the row's harmonic
// once. Presses on the cells go to the editor through the on...CellClicked callables; the editor
// opens the pickers. A 66 ms timer keeps the matrix, the lock cells, the held-note header and the
// output routing in step with the processor.
class HarmonicTabComponent : public juce::Component,
                             public MidiMappingManager::InstrumentNameListener,
                             public juce::Timer
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;
    static constexpr int numSlots = 6;

    // Turns presses and drags over the matrix lights into bit changes: a press toggles a cell, a
    // drag paints that cell's new state into every further cell it enters. Paints nothing.
    class HarmonicMatrixOverlay : public juce::Component
    {
    public:
        HarmonicMatrixOverlay() = default;

        std::function<void (int row, int column)> onCellPressed;
        std::function<void (int row, int column, bool value)> onCellDragged;
        int rows = 0;
        int columns = 0;
        int matrixWidth = 0;
        int rowHeight = 0;
        int lastRow = -1;
        int lastColumn = -1;
        bool dragValue = true;

        // The cell under a position in overlay pixels; false outside the grid or before a layout.
        bool cellAt (juce::Point<int> position, int& row, int& column) const;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        JUCE_DECLARE_NON_COPYABLE (HarmonicMatrixOverlay)
    };

    HarmonicTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& processor);
    ~HarmonicTabComponent() override;

    // Installed by the editor; empty ones are skipped.
    std::function<void (int channel, ShapeCellDisplay*)> onShapeCellClicked;
    std::function<void (int channel, LockCellDisplay*)> onLockCellClicked;
    std::function<void (int channel, LengthCellDisplay*)> onLengthCellClicked;
    std::function<void (int channel, OctaveCellDisplay*)> onOctaveCellClicked;
    std::function<void (int channel, OutputCellDisplay*)> onOutputCellClicked;
    std::function<void (const juce::String& status, bool warning, const juce::String& detail)> onRoutingStatus;
    std::function<void (int channel)> onOutputPortChanged;

    juce::AudioProcessorValueTreeState& parameters;
    TessarinKovoProcessor& processor;

    std::array<juce::Colour, numRows> channelColours;

    std::unique_ptr<juce::Label> channelHeader, shapeHeader, lockHeader, harmonicHeader;
    std::array<std::unique_ptr<juce::Label>, numSlots> slotLabels;
    juce::int64 headerFadeStartMs = 0; // a 32-bit millisecond counter value
    float headerAlpha = 1.0f;
    bool notesWereHeld = false;
    std::unique_ptr<juce::Label> octaveHeader, lengthHeader, outputHeader, drumHeader, ledHeader;

    std::array<std::unique_ptr<juce::Label>, numRows> rowLabels;

    std::array<juce::String, numRows> matrixIds, lengthIds, shapeIds, octaveIds, transposeIds, lockIds;

    std::array<std::array<std::unique_ptr<PriorityLEDButton>, numSlots>, numRows> matrixLeds;
    std::array<std::unique_ptr<PriorityLEDButton>, numRows> triggerLeds;
    std::array<std::unique_ptr<PatternLED>, numRows> drumBeatLeds;
    std::array<std::unique_ptr<ActivityDot>, numRows> outputActivityDots;

    int activeOutputRow = -1;
    bool beatMonitorEnabled = true;

    std::array<std::unique_ptr<ShapeCellDisplay>, numRows> shapeCells;
    std::array<std::unique_ptr<RelayedSliderAttachment>, numRows> shapeAttachments;
    std::array<std::unique_ptr<OctaveCellDisplay>, numRows> octaveCells;
    std::array<std::unique_ptr<RelayedSliderAttachment>, numRows> octavesAttachments, transposeAttachments;
    std::array<std::unique_ptr<LengthCellDisplay>, numRows> lengthCells;
    std::array<std::unique_ptr<RelayedSliderAttachment>, numRows> lengthAttachments;
    std::array<std::unique_ptr<OutputCellDisplay>, numRows> outputCells;

    std::unique_ptr<OutputRoutingStatus> routingStatus;

    std::array<std::unique_ptr<LockCellDisplay>, numRows> lockCells;
    std::array<std::unique_ptr<RelayedSliderAttachment>, numRows> lockAttachments;

    HarmonicMatrixOverlay matrixOverlay;

    std::array<int, numRows> lastShapes {};

    // Scat syllables shown above the trigger buttons.
    static const juce::StringArray& syllables();
    static juce::String randomSyllable();
    // The syllable last chosen in this process (a random one until the first trigger press).
    static juce::String& getLastSyllable();

    static std::unique_ptr<ShapeCellDisplay> makeShapeCell();
    static std::unique_ptr<LockCellDisplay> makeLockCell();
    static std::unique_ptr<LengthCellDisplay> makeLengthCell();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void instrumentNamesChanged() override;

    void layoutActivityDots();
    void refreshAppearance();

    // Standalone: the output's MIDI channel 1..16; plug-ins: its receiver route 0..36.
    int getOutputRouteValue (int channel) const;
    // Standalone only: the OUTPUT cell's port text ("-", "D|1", "3|2", "EX|5").
    juce::String getOutputCellText (int channel) const;
    // Standalone only: a port is chosen but nothing is open for it.
    bool isOutputUnrouted (int channel) const;
    bool isOutputOff (int channel) const;

    // The processor's reports, as the editor hands them on. The drum light and the output dot
    // flash only while beatMonitorEnabled; a matrix hit flashes whatever the flag says.
    void showDrumBeat (int channel, double bpm);
    void showMatrixHit (int row, int column, double bpm);
    void showHarmonicOutput (int channel, bool played, double bpm);
    // Whether a played harmonic output reaches anything: an open port, or a receiver the
    // routing status has not ruled out.
    bool isOutputUsable (int channel) const;

    // The header band from the held notes: header hidden while notes are held, faded back in
    // over the third second after the release.
    void refreshHeldNoteHeader();
    void refreshMatrixLeds();

private:
    bool isStandaloneProgram() const;
    juce::Colour schemeChannelColour (int row) const;
    void refreshOutputCell (int row);
    void harmonicRouteChanged (int channel);
    void harmonicOutputChanged (int channel);
    void matrixCellPressed (int row, int column);
    void matrixCellDragged (int row, int column, bool value);
    int matrixBits (int row) const;
    void writeMatrix (int row, int bits);
    int currentShape (int row) const;
    static juce::uint32 millisecondCounter();

    void refreshRowNamesNow();
    juce::Component::SafePointer<HarmonicTabComponent> weakSelf { this };
    // Row names re-read once for any number of name changes meanwhile.
    MessageThreadPickup rowNamesPickup { [this] { refreshRowNamesNow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicTabComponent)
};
