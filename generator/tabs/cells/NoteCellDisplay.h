#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

#include <functional>
#include <memory>

// A KIT note cell: one channel's MIDI note in one kit, as a name ("C3") or a number ("60"), or
// "-" while the note is switched off. No attachment binds its slider: the tab writes it silently,
// and a note picked in the note picker arrives with a notification and is reported through
// onNoteChanged.
class NoteCellDisplay : public TessarinKovo::ValueCellBase
{
public:
    static std::unique_ptr<NoteCellDisplay> make();
    ~NoteCellDisplay() override;

    std::function<void (int note)> onNoteChanged;
    juce::Slider valueSlider;
    bool openLeft = false;
    juce::Colour bracketColour { 0xffffffff };
    // 1: note names; any other value: numbers.
    int showNames = 1;
    bool noteOff = false;

    void setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft);
    void setNoteOff (bool off);
    int getNote() const { return (int) valueSlider.getValue(); }
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    NoteCellDisplay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteCellDisplay)
};
