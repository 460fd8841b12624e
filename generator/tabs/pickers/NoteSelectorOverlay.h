#pragma once

#include "generator/tabs/pickers/PickerCell.h"
#include "generator/tabs/pickers/PickerOverlay.h"

#include <functional>
#include <memory>
#include <vector>

namespace TessarinKovo
{
// Picks the MIDI note of one drum channel in one kit: twelve pitch-class circles laid out like a
// piano octave, the eleven octaves -2..8, NOTE OFF, an audition switch, the name-or-number switch
// of the KIT tab ("SHOW") and the channel's six-character name. Picking a pitch class keeps the
// octave and the reverse; notes above 127 are dimmed and inert.
class NoteSelectorOverlay : public PickerOverlay
{
public:
    static const char* const pitchClassNames[12];
    static constexpr int lowestOctave = -2;
    static constexpr int numOctaves = 11;
    static constexpr int maxNameLength = 6;
    static constexpr int buttonFlashMs = 100;

    // The note a pitch class or an octave gives with the current note's other half, clamped to 0..127.
    static int noteForPitchClass (int currentNote, int pitchClass);
    static int noteForOctave (int currentNote, int octave);

    // Circles and octave cells: a press auditions, picks and arms the hold; the release reports a click.
    // A focused cell takes Return or Space as a press and release.
    class NoteValueCell : public PickerCell
    {
    public:
        NoteValueCell();

        bool inRange = true;
        std::function<void (int)> onPick;
        std::function<void (int)> onPress;

        void mouseDown (const juce::MouseEvent& e) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void focusGained (FocusChangeType) override { repaint(); }
        void focusLost (FocusChangeType) override { repaint(); }

    protected:
        bool acceptsInput() const override { return inRange; }
        void firePick() override;
        // The outline colour while selected, blinking or focused; transparent otherwise.
        juce::Colour outlineColour() const;
    };

    class KeyCircle : public NoteValueCell
    {
    public:
        explicit KeyCircle (int pitchClass);
        juce::String pitchClassName;
        void paint (juce::Graphics& g) override;
    };

    class OctaveCell : public NoteValueCell
    {
    public:
        explicit OctaveCell (int octave);
        void paint (juce::Graphics& g) override;
    };

    class NoteOffCell : public juce::Component
    {
    public:
        NoteOffCell();
        bool selected = false;
        juce::Colour accentColour { 0xffffffff };
        std::function<void (bool)> onToggle;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
    };

    class AuditionButton : public juce::Component
    {
    public:
        AuditionButton();
        bool auditionOn = true;
        juce::Colour accentColour { 0xffffffff };
        std::function<void()> onClick;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
    };

    class DrumNoteDisplayButton : public juce::Component, private juce::Timer
    {
    public:
        DrumNoteDisplayButton();
        ~DrumNoteDisplayButton() override;
        bool showNoteNames = true;
        int previewNote = 60;
        std::function<void (bool)> onToggle;
        bool clickFlash = false;
        // The other form than the one the tab shows.
        juce::String getText() const;
        void mouseDown (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void timerCallback() override;
    };

    class ChannelNameSaveButton : public juce::Component, private juce::Timer
    {
    public:
        ChannelNameSaveButton();
        ~ChannelNameSaveButton() override;
        std::function<void()> onClick;
        juce::Colour accentColour { 0xffffffff };
        bool clickFlash = false;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void timerCallback() override;
    };

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (NoteSelectorOverlay& ownerOverlay) : owner (ownerOverlay) {}
        void paint (juce::Graphics& g) override;

    private:
        NoteSelectorOverlay& owner;
    };

    NoteSelectorOverlay();
    ~NoteSelectorOverlay() override;

    float keySize = 24.0f;
    bool auditionEnabled = true;
    std::function<void (int note)> onAuditionNote;
    AuditionButton auditionButton;
    int labelRowY = -1;
    NoteOffCell noteOffCell;
    bool noteOff = false;
    std::function<void (bool)> onNoteOffChanged;
    DrumNoteDisplayButton drumNoteDisplayButton;
    bool showNoteNames = true;
    std::function<void (bool showNames)> onDrumNoteDisplayChanged;
    juce::TextEditor nameEditor;
    ChannelNameSaveButton saveButton;
    std::function<void (juce::String)> onChannelNameSaved;
    juce::Rectangle<int> channelNameLabelArea;
    juce::Rectangle<int> nameEditorArea;
    ContentComponent content { *this };
    std::vector<std::unique_ptr<KeyCircle>> keyCircles;
    std::vector<std::unique_ptr<OctaveCell>> octaveCells;

    void buildKeyCircles();
    void buildOctaveCells();
    void buildChannelNameEditor();

    void show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentNote,
               std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, juce::Component* bottomRef);
    void setOnNoteOffChanged (std::function<void (bool)> callback);
    // The KIT tab's display form, on the overlay and its SHOW button.
    void setShowNoteNames (bool names);
    void refreshSelection();
    void applyAccentColour();
    void saveChannelName();

    KeyCircle* findKeyCircle (int pitchClass) const;
    OctaveCell* findOctaveCell (int octave) const;

    bool updateBoundsFromParent() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void pickNote (int note);
    void audition (int note);
    void upperCaseName();

    JUCE_DECLARE_NON_COPYABLE (NoteSelectorOverlay)
};
} // namespace TessarinKovo
