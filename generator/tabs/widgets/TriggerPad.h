#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One of the KIT tab's six pads: a press plays the channel's drum (the tab turns the press position
// into a velocity) and lights the pad; the editor flashes its outline when the channel plays.
class TriggerPad : public juce::Component, private juce::Timer
{
public:
    struct Flash
    {
        float level = 0.0f;
        double startMs = 0.0;
        double holdMs = 60.0;

        // Full for the hold, then falling by 0.78 every 16 ms; 0 below 0.01.
        float levelAt (double nowMs) const;
    };

    TriggerPad();
    ~TriggerPad() override;

    // The press position, each axis 0..1 of the pad (0.5 on an axis of no size).
    std::function<void (juce::Point<float>)> onHit;
    juce::Colour padColour { 0xff008000 };
    juce::String label;
    bool showNote = false;
    bool showNames = true;
    int note = 0;
    bool noteOff = false;
    float cornerRadius = 6.0f;
    Flash press;
    Flash noteFlash;

    static constexpr int tickMs = 16;
    static constexpr double holdMs = 60.0;

    float getPressLevel() const { return press.level; }
    float getNoteLevel() const { return noteFlash.level; }
    bool isFlashing() const { return isTimerRunning(); }

    void setLabel (const juce::String& text);
    // Stores the four note fields; true (and a repaint) when one changed.
    bool setNoteDisplay (bool shouldShowNote, bool shouldShowNames, int newNote, bool isNoteOff);
    void flashNote();
    juce::String getNoteText() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void startFlash (Flash& flash);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerPad)
};
