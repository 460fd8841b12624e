#include "generator/editor/MasterSlidersPanel.h"

#include "generator/editor/MasterSliderTable.h"
#include "generator/processor/TessarinKovoProcessor.h"

MasterSlidersPanel::MasterSlidersPanel (juce::AudioProcessorValueTreeState& tree, TessarinKovoProcessor& owner,
                                        int mainSliderIndex)
    : parameters (tree), processor (owner), mainIndex (mainSliderIndex)
{
    rebuild();
}

MasterSlidersPanel::~MasterSlidersPanel()
{
    clearRows();
}

void MasterSlidersPanel::clearRows()
{
    // Attachments first: their callbacks reach into the rows.
    for (auto& a : modeAttachments)
        a.reset();
    for (auto& s : sliders)
        s.reset();
    for (auto& b : modeButtons)
        b.reset();
}

void MasterSlidersPanel::rebuild()
{
    clearRows();

    rowCount = 0;
    for (int e = 0; e < MasterSliderTable::size; ++e)
        if (e != mainIndex)
            rowOrder[(size_t) rowCount++] = e;

    for (int i = 0; i < rowCount; ++i)
    {
        const int e = rowOrder[(size_t) i];
        const auto& spec = MasterSliderTable::get()[(size_t) e];
        auto& slider = sliders[(size_t) i];
        auto& button = modeButtons[(size_t) i];
        auto& modeAttachment = modeAttachments[(size_t) i];

        if (auto* parameter = parameters.getParameter (spec.parameterId))
        {
            slider = std::make_unique<MasterSliderComponent> (*parameter, spec.minimum, spec.maximum, spec.bipolar,
                                                              spec.centre, spec.defaultValue);
            addAndMakeVisible (*slider);
        }

        button = std::make_unique<ChaosModeButton>();
        addAndMakeVisible (*button);

        if (auto* mode = parameters.getParameter (spec.modeParameterId))
        {
            button->setTitle (mode->getName (1024));
            auto* b = button.get();
            auto* attachment = &modeAttachment;
            button->onChange = [attachment] (bool on) {
                if (*attachment != nullptr)
                    (*attachment)->setValueAsCompleteGesture (on ? 1.0f : 0.0f);
            };
            modeAttachment = std::make_unique<RelayedParameterAttachment> (*mode, [b] (float v) { b->setState (v >= 0.5f); });
            modeAttachment->sendInitialUpdate();
        }

        if (slider != nullptr)
        {
            auto* b = button.get();
            auto* attachment = &modeAttachment;
            slider->onReset = [attachment, b] {
                if (*attachment != nullptr)
                    (*attachment)->setValueAsCompleteGesture (1.0f);
                b->setState (true);
            };
            slider->onValueChanged = [this, e] (float v) {
                if (processor.isMasterBypassed (e))
                    processor.setMasterSliderValue (e, v);
            };
        }
    }
    resized();
}

void MasterSlidersPanel::resized()
{
    const int rowHeight = getHeight() / juce::jmax (rowCount, 1);
    const int b = buttonSizeOverride >= 1 ? buttonSizeOverride : juce::jmax (16, (int) (rowHeight * 0.7));
    for (int i = 0; i < rowCount; ++i)
    {
        if (auto& button = modeButtons[(size_t) i])
            button->setBounds (0, i * rowHeight + (rowHeight - b) / 2, b, b);
        if (auto& slider = sliders[(size_t) i])
        {
            slider->setBounds (b + 18, i * rowHeight, getWidth() - (b + 18), rowHeight);
            slider->thumbRadius = juce::jmax ((float) rowHeight * 0.168f, 4.0f);
            slider->repaint();
        }
    }
}
