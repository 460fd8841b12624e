#pragma once

#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/MasterSliderComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class TessarinKovoProcessor;

// The master controls other than the one the editor shows itself: one row each of a mode button
// and a slider, in table order.
class MasterSlidersPanel : public juce::Component
{
public:
    static constexpr int maxRows = 6;

    MasterSlidersPanel (juce::AudioProcessorValueTreeState& parameters, TessarinKovoProcessor& processor, int mainIndex);
    ~MasterSlidersPanel() override;

    juce::AudioProcessorValueTreeState& parameters;
    TessarinKovoProcessor& processor;
    int buttonSizeOverride = 0;
    int mainIndex = 2;
    int rowCount = 0;
    std::array<int, maxRows> rowOrder {};
    std::array<std::unique_ptr<MasterSliderComponent>, maxRows> sliders;
    std::array<std::unique_ptr<ChaosModeButton>, maxRows> modeButtons;
    std::array<std::unique_ptr<RelayedParameterAttachment>, maxRows> modeAttachments;

    // Discards every row and builds them again for the current mainIndex.
    void rebuild();

    void resized() override;

private:
    void clearRows();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSlidersPanel)
};
