#include "generator/tabs/pickers/NoteSelectorOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"
#include "generator/presets/MidiMappingManager.h"

#include <algorithm>
#include <cmath>

namespace TessarinKovo
{
namespace
{
juce::Colour colourOf (const juce::Component& c, int id)
{
    return PickerOverlay::schemeColour (c, id);
}

juce::Font buttonFont (const juce::Component& c)
{
    return makeSchemeFont (FontScheme::get().fontButton, c);
}

// The square of the octave, NOTE OFF and SHOW cells.
struct SquareCell
{
    juce::Rectangle<float> box, inner;
    juce::Rectangle<int> textArea;

    explicit SquareCell (const juce::Component& c)
    {
        const int w = c.getWidth(), h = c.getHeight();
        const float s = (float) std::max (PickerOverlay::rnd (0.75 * h), 16);
        const float x0 = ((float) w - s) / 2.0f + 2.0f;
        const float y0 = ((float) h - s) / 2.0f + 2.0f;
        const float q = std::max (s - 4.0f, 0.0f);
        box = { x0, y0, q, q };
        inner = { x0 + 1.25f, y0 + 1.25f, std::max (q - 2.5f, 0.0f), std::max (q - 2.5f, 0.0f) };
        textArea = PickerOverlay::rnd (box);
    }
};

// The icon buttons: the square button geometry with the picker's corner unit.
struct IconButtonFrame
{
    IconSquare square;
    juce::Rectangle<float> inner;
    float corner;

    IconButtonFrame (juce::Graphics& g, const juce::Component& c, juce::Colour outline)
        : square (IconSquare::forSize (c.getWidth(), c.getHeight())), corner (getScaledUnit (c))
    {
        inner = square.outlineBox();
        g.setColour (colourOf (c, KovoColourIds::fillColourId));
        g.fillRoundedRectangle (inner, corner);
        g.setColour (outline);
        g.drawRoundedRectangle (inner, corner, 2.5f);
    }

    // A 24-unit grid inset by the fraction of the side.
    juce::Point<float> at (float inset, float gx, float gy) const
    {
        const float m = inset * square.d;
        const float u = (square.d - 2.0f * m) / 24.0f;
        return { square.x0 + m + gx * u, square.y0 + m + gy * u };
    }
    juce::PathStrokeType stroke (float inset) const
    {
        const float u = (square.d - 2.0f * inset * square.d) / 24.0f;
        return juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }
};

bool releasedInside (const juce::Component& c, const juce::MouseEvent& e)
{
    return c.getLocalBounds().contains (e.getPosition());
}
} // namespace

const char* const NoteSelectorOverlay::pitchClassNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

int NoteSelectorOverlay::noteForPitchClass (int currentNote, int pitchClass)
{
    return std::clamp (pitchClass + 12 * (currentNote / 12), 0, 127);
}

int NoteSelectorOverlay::noteForOctave (int currentNote, int octave)
{
    return std::clamp (currentNote % 12 + 12 * (octave + 2), 0, 127);
}

//==============================================================================
NoteSelectorOverlay::NoteValueCell::NoteValueCell() : PickerCell (Behaviour::immediate)
{
    setWantsKeyboardFocus (true);
}

void NoteSelectorOverlay::NoteValueCell::mouseDown (const juce::MouseEvent& e)
{
    if (! inRange || ! getLocalBounds().contains (e.getPosition()))
        return;
    juce::Component::SafePointer<NoteValueCell> alive (this);
    if (onPress)
        onPress (value);
    if (alive != nullptr)
        PickerCell::mouseDown (e);
}

bool NoteSelectorOverlay::NoteValueCell::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::spaceKey)
        return false;
    if (! inRange)
        return true;
    juce::Component::SafePointer<NoteValueCell> alive (this);
    if (onPress)
        onPress (value);
    if (alive != nullptr && ! selected)
        firePick();
    if (alive != nullptr)
        callIfSet (onClicked);
    return true;
}

void NoteSelectorOverlay::NoteValueCell::firePick()
{
    callIfSet (onPick, value);
}

juce::Colour NoteSelectorOverlay::NoteValueCell::outlineColour() const
{
    const auto fill = colourOf (*this, KovoColourIds::fillColourId);
    if (isFlashing())
        return flashOutline (fill);
    if (selected)
        return accentColour;
    if (hasKeyboardFocus (false))
        return accentColour.withMultipliedAlpha (0.5f);
    return juce::Colours::transparentBlack;
}

NoteSelectorOverlay::KeyCircle::KeyCircle (int pitchClass)
{
    value = pitchClass;
    pitchClassName = pitchClassNames[std::clamp (pitchClass, 0, 11)];
    setTitle ("NOTE " + pitchClassName);
}

void NoteSelectorOverlay::KeyCircle::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float r = std::min (w, h) / 2.0f - 1.0f;
    const juce::Point<float> centre (w / 2.0f, h / 2.0f);
    const auto fill = colourOf (*this, KovoColourIds::fillColourId);
    const auto header = colourOf (*this, KovoColourIds::textHeaderColourId);

    if (r > 0.0f)
    {
        g.setColour (inRange ? fill : fill.withAlpha (0.4f));
        g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
        const float ring = r - 1.25f;
        if (ring > 0.0f)
        {
            g.setColour (outlineColour());
            g.drawEllipse (centre.x - ring, centre.y - ring, 2.0f * ring, 2.0f * ring, 2.5f);
        }
    }
    g.setColour (selected ? accentColour : (inRange ? header : header.withAlpha (0.35f)));
    g.setFont (buttonFont (*this));
    g.drawFittedText (pitchClassName, getLocalBounds(), juce::Justification::centred, 1);
}

NoteSelectorOverlay::OctaveCell::OctaveCell (int octave)
{
    value = octave;
    setTitle ("OCTAVE " + juce::String (octave));
}

void NoteSelectorOverlay::OctaveCell::paint (juce::Graphics& g)
{
    const SquareCell sq (*this);
    const float unit = getScaledUnit (*this);
    const auto fill = colourOf (*this, KovoColourIds::fillColourId);
    const auto header = colourOf (*this, KovoColourIds::textHeaderColourId);
    g.setColour (fill.withAlpha (inRange ? 1.0f : 0.4f));
    g.fillRoundedRectangle (sq.box, unit + 1.25f);
    g.setColour (outlineColour());
    g.drawRoundedRectangle (sq.inner, unit, 2.5f);
    g.setColour (selected ? accentColour : (inRange ? header : header.withAlpha (0.35f)));
    g.setFont (buttonFont (*this));
    g.drawText (juce::String (value), sq.textArea, juce::Justification::centred, true);
}

//==============================================================================
NoteSelectorOverlay::NoteOffCell::NoteOffCell()
{
    setTitle ("NOTE OFF");
}

void NoteSelectorOverlay::NoteOffCell::mouseUp (const juce::MouseEvent& e)
{
    if (releasedInside (*this, e) && onToggle)
        onToggle (! selected);
}

void NoteSelectorOverlay::NoteOffCell::paint (juce::Graphics& g)
{
    const SquareCell sq (*this);
    const float unit = getScaledUnit (*this);
    const auto fill = colourOf (*this, KovoColourIds::fillColourId);
    g.setColour (fill);
    g.fillRoundedRectangle (sq.inner, unit);
    g.setColour (selected ? accentColour : fill);
    g.drawRoundedRectangle (sq.inner, unit, 2.5f);
    g.setColour (selected ? accentColour : colourOf (*this, KovoColourIds::textHeaderColourId));
    g.setFont (buttonFont (*this));
    g.drawText ("OFF", sq.textArea, juce::Justification::centred, true);
}

NoteSelectorOverlay::AuditionButton::AuditionButton() = default;

void NoteSelectorOverlay::AuditionButton::mouseUp (const juce::MouseEvent& e)
{
    if (releasedInside (*this, e) && onClick)
        onClick();
}

void NoteSelectorOverlay::AuditionButton::paint (juce::Graphics& g)
{
    const IconButtonFrame frame (g, *this, auditionOn ? accentColour : colourOf (*this, KovoColourIds::fillColourId));
    g.setColour (auditionOn ? accentColour : colourOf (*this, KovoColourIds::textHeaderColourId));
    const float inset = 0.22f;
    const auto at = [&frame, inset] (float x, float y) { return frame.at (inset, x, y); };

    juce::Path speaker;
    speaker.startNewSubPath (at (11, 5));
    for (const auto& p : { at (6, 9), at (2, 9), at (2, 15), at (6, 15), at (11, 19) })
        speaker.lineTo (p);
    speaker.closeSubPath();
    juce::Path small;
    small.startNewSubPath (at (15.54f, 8.46f));
    small.cubicTo (at (17.49f, 10.41f), at (17.49f, 13.58f), at (15.54f, 15.53f));
    juce::Path large;
    large.startNewSubPath (at (19.07f, 4.93f));
    large.cubicTo (at (22.97f, 8.835f), at (22.97f, 15.17f), at (19.07f, 19.07f));
    for (auto* path : { &speaker, &small, &large })
        g.strokePath (*path, frame.stroke (inset));
}

NoteSelectorOverlay::DrumNoteDisplayButton::DrumNoteDisplayButton() = default;

NoteSelectorOverlay::DrumNoteDisplayButton::~DrumNoteDisplayButton()
{
    stopTimer();
}

juce::String NoteSelectorOverlay::DrumNoteDisplayButton::getText() const
{
    return showNoteNames ? juce::String (previewNote) : MidiMappingManager::midiNoteToName (previewNote);
}

void NoteSelectorOverlay::DrumNoteDisplayButton::mouseDown (const juce::MouseEvent& e)
{
    if (! releasedInside (*this, e))
        return;
    showNoteNames = ! showNoteNames;
    clickFlash = true;
    repaint();
    startTimer (buttonFlashMs);
    if (onToggle)
        onToggle (showNoteNames);
}

void NoteSelectorOverlay::DrumNoteDisplayButton::timerCallback()
{
    clickFlash = false;
    stopTimer();
    repaint();
}

void NoteSelectorOverlay::DrumNoteDisplayButton::paint (juce::Graphics& g)
{
    const SquareCell sq (*this);
    const float unit = getScaledUnit (*this);
    const auto fill = colourOf (*this, KovoColourIds::fillColourId);
    g.setColour (fill);
    g.fillRoundedRectangle (sq.inner, unit);
    g.setColour (clickFlash ? colourOf (*this, KovoColourIds::accentColourId) : fill);
    g.drawRoundedRectangle (sq.inner, unit, 2.5f);
    g.setColour (colourOf (*this, KovoColourIds::textHeaderColourId));
    g.setFont (buttonFont (*this));
    g.drawFittedText (getText(), sq.textArea, juce::Justification::centred, 1);
}

NoteSelectorOverlay::ChannelNameSaveButton::ChannelNameSaveButton() = default;

NoteSelectorOverlay::ChannelNameSaveButton::~ChannelNameSaveButton()
{
    stopTimer();
}

void NoteSelectorOverlay::ChannelNameSaveButton::mouseUp (const juce::MouseEvent& e)
{
    if (! releasedInside (*this, e))
        return;
    clickFlash = true;
    repaint();
    startTimer (buttonFlashMs);
    if (onClick)
        onClick();
}

void NoteSelectorOverlay::ChannelNameSaveButton::timerCallback()
{
    clickFlash = false;
    stopTimer();
    repaint();
}

void NoteSelectorOverlay::ChannelNameSaveButton::paint (juce::Graphics& g)
{
    const IconButtonFrame frame (g, *this, clickFlash ? accentColour : colourOf (*this, KovoColourIds::fillColourId));
    g.setColour (colourOf (*this, KovoColourIds::textHeaderColourId));
    const float inset = 0.24f;
    juce::Path arrow;
    arrow.startNewSubPath (frame.at (inset, 12, 17));
    arrow.lineTo (frame.at (inset, 12, 3));
    arrow.startNewSubPath (frame.at (inset, 7, 12));
    arrow.lineTo (frame.at (inset, 12, 17));
    arrow.lineTo (frame.at (inset, 17, 12));
    arrow.startNewSubPath (frame.at (inset, 5, 21));
    arrow.lineTo (frame.at (inset, 19, 21));
    g.strokePath (arrow, frame.stroke (inset));
}

void NoteSelectorOverlay::ContentComponent::paint (juce::Graphics& g)
{
    g.setFont (makeSchemeFont (FontScheme::get().fontParameterName, *this));
    if (owner.nameEditorArea.getWidth() > 0 && owner.nameEditorArea.getHeight() > 0)
    {
        g.setColour (colourOf (*this, KovoColourIds::fillColourId));
        g.fillRoundedRectangle (owner.nameEditorArea.toFloat(), 0.2f * (float) owner.nameEditorArea.getHeight());
    }
    if (owner.labelRowY < 0)
        return;
    g.setColour (colourOf (*this, KovoColourIds::textHeaderColourId));
    g.drawText ("SHOW", juce::Rectangle<int> (0, owner.labelRowY, (int) owner.cellWidth, (int) owner.headerHeight),
                juce::Justification::centred, true);
    if (owner.channelNameLabelArea.getWidth() > 0)
        g.drawText ("CHANNEL NAME", owner.channelNameLabelArea, juce::Justification::centred, true);
}

//==============================================================================
NoteSelectorOverlay::NoteSelectorOverlay()
{
    widthFactor = 6.0f;
    selectedValue = 0;
    setWantsKeyboardFocus (true);
    // Tab walks the picker's cells and its name editor, not the editor behind it.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    viewport.setScrollBarsShown (false, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    viewport.setViewedComponent (&content, false);

    buildKeyCircles();
    buildOctaveCells();

    auditionButton.auditionOn = auditionEnabled;
    auditionButton.onClick = [this]
    {
        auditionEnabled = ! auditionEnabled;
        if (auditionButton.auditionOn != auditionEnabled)
        {
            auditionButton.auditionOn = auditionEnabled;
            auditionButton.repaint();
        }
    };
    content.addAndMakeVisible (auditionButton);

    noteOffCell.onToggle = [this] (bool off)
    {
        noteOff = off;
        refreshSelection();
        if (onNoteOffChanged)
            onNoteOffChanged (off);
    };
    content.addAndMakeVisible (noteOffCell);

    drumNoteDisplayButton.onToggle = [this] (bool names)
    {
        showNoteNames = names;
        content.repaint();
        if (onDrumNoteDisplayChanged)
            onDrumNoteDisplayChanged (names);
    };
    content.addAndMakeVisible (drumNoteDisplayButton);

    buildChannelNameEditor();
}

NoteSelectorOverlay::~NoteSelectorOverlay()
{
    closeTimer.stopTimer();
    onAuditionNote = nullptr;
    onNoteOffChanged = nullptr;
    onDrumNoteDisplayChanged = nullptr;
    onChannelNameSaved = nullptr;
    nameEditor.onTextChange = nullptr;
    nameEditor.onReturnKey = nullptr;
    keyCircles.clear();
    octaveCells.clear();
    viewport.setViewedComponent (nullptr, false);
}

void NoteSelectorOverlay::buildKeyCircles()
{
    for (auto& circle : keyCircles)
        content.removeChildComponent (circle.get());
    keyCircles.clear();
    for (int v = 0; v < 12; ++v)
    {
        auto circle = std::make_unique<KeyCircle> (v);
        // Tab walks the pitch classes in order, then the octaves.
        circle->setExplicitFocusOrder (1 + v);
        circle->onPick = [this] (int pitchClass) { pickNote (noteForPitchClass (selectedValue, pitchClass)); };
        circle->onPress = [this] (int pitchClass) { audition (noteForPitchClass (selectedValue, pitchClass)); };
        wireCell (*circle);
        content.addAndMakeVisible (*circle);
        keyCircles.push_back (std::move (circle));
    }
}

void NoteSelectorOverlay::buildOctaveCells()
{
    for (auto& cell : octaveCells)
        content.removeChildComponent (cell.get());
    octaveCells.clear();
    for (int i = 0; i < numOctaves; ++i)
    {
        auto cell = std::make_unique<OctaveCell> (lowestOctave + i);
        cell->setExplicitFocusOrder (13 + i);
        cell->onPick = [this] (int octave) { pickNote (noteForOctave (selectedValue, octave)); };
        cell->onPress = [this] (int octave) { audition (noteForOctave (selectedValue, octave)); };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
        octaveCells.push_back (std::move (cell));
    }
}

void NoteSelectorOverlay::buildChannelNameEditor()
{
    nameEditor.setText ({}, false);
    nameEditor.setInputRestrictions (maxNameLength);
    nameEditor.setMultiLine (false);
    nameEditor.setReturnKeyStartsNewLine (false);
    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setBorder ({});
    nameEditor.setIndents (4, 0);
    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setExplicitFocusOrder (13 + numOctaves);
    // Escape closes the picker from the name editor too; Return still saves.
    nameEditor.setEscapeAndReturnKeysConsumed (false);
    nameEditor.onTextChange = [this] { upperCaseName(); };
    nameEditor.onReturnKey = [this] { saveChannelName(); };
    content.addAndMakeVisible (nameEditor);

    saveButton.onClick = [this] { saveChannelName(); };
    content.addAndMakeVisible (saveButton);
}

void NoteSelectorOverlay::upperCaseName()
{
    const auto text = nameEditor.getText();
    const auto upper = text.toUpperCase();
    if (upper == text)
        return;
    const int caret = nameEditor.getCaretPosition();
    nameEditor.setText (upper, false);
    nameEditor.setCaretPosition (caret);
}

void NoteSelectorOverlay::saveChannelName()
{
    const auto name = nameEditor.getText().trim().toUpperCase();
    if (name.isNotEmpty() && onChannelNameSaved)
        onChannelNameSaved (name);
}

//==============================================================================
NoteSelectorOverlay::KeyCircle* NoteSelectorOverlay::findKeyCircle (int pitchClass) const
{
    for (auto& circle : keyCircles)
        if (circle->value == pitchClass)
            return circle.get();
    return nullptr;
}

NoteSelectorOverlay::OctaveCell* NoteSelectorOverlay::findOctaveCell (int octave) const
{
    for (auto& cell : octaveCells)
        if (cell->value == octave)
            return cell.get();
    return nullptr;
}

void NoteSelectorOverlay::audition (int note)
{
    if (auditionEnabled && onAuditionNote)
        onAuditionNote (note);
}

void NoteSelectorOverlay::pickNote (int note)
{
    const bool wasOff = noteOff;
    noteOff = false;
    selectedValue = note;
    refreshSelection();
    juce::Component::SafePointer<NoteSelectorOverlay> alive (this);
    if (wasOff && onNoteOffChanged)
        onNoteOffChanged (false);
    if (alive != nullptr)
        callIfSet (onPick, note);
}

void NoteSelectorOverlay::refreshSelection()
{
    const int n = selectedValue;
    const int o = n / 12;
    const int p = n - 12 * o;
    const auto update = [] (NoteValueCell& cell, bool inRange, bool selected)
    {
        const bool changed = cell.inRange != inRange || cell.selected != selected;
        cell.inRange = inRange;
        cell.selected = selected;
        if (changed)
            cell.repaint();
    };
    for (auto& circle : keyCircles)
        update (*circle, circle->value + 12 * o < 128, ! noteOff && circle->value == p);
    for (auto& cell : octaveCells)
        update (*cell, p + 12 * (cell->value + 2) < 128, ! noteOff && cell->value == o - 2);

    if (noteOffCell.selected != noteOff)
    {
        noteOffCell.selected = noteOff;
        noteOffCell.repaint();
    }
    const int preview = std::clamp (n, 0, 127);
    if (drumNoteDisplayButton.previewNote != preview)
    {
        drumNoteDisplayButton.previewNote = preview;
        drumNoteDisplayButton.repaint();
    }
}

void NoteSelectorOverlay::applyAccentColour()
{
    for (auto& circle : keyCircles)
    {
        circle->accentColour = accentColour;
        circle->repaint();
    }
    for (auto& cell : octaveCells)
    {
        cell->accentColour = accentColour;
        cell->repaint();
    }
    auditionButton.accentColour = accentColour;
    auditionButton.repaint();
    noteOffCell.accentColour = accentColour;
    noteOffCell.repaint();
    saveButton.accentColour = accentColour;
    if (saveButton.clickFlash)
        saveButton.repaint();
}

void NoteSelectorOverlay::setOnNoteOffChanged (std::function<void (bool)> callback)
{
    onNoteOffChanged = std::move (callback);
}

void NoteSelectorOverlay::setShowNoteNames (bool names)
{
    showNoteNames = names;
    if (drumNoteDisplayButton.showNoteNames != names)
    {
        drumNoteDisplayButton.showNoteNames = names;
        drumNoteDisplayButton.repaint();
    }
    content.repaint();
}

void NoteSelectorOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentNote,
                                std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough,
                                juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    widthFactor = 6.0f;
    selectedValue = std::clamp (currentNote, 0, 127);
    openAtAnchor (passThrough, [this]
    {
        applyAccentColour();
        refreshSelection();
    });
}

//==============================================================================
bool NoteSelectorOverlay::updateBoundsFromParent()
{
    const auto a = anchorInParent();
    if (a.isEmpty())
        return false;
    const int h = a.getHeight();
    setCommonMetrics (h, 0.24);
    padTop = (float) (rnd (0.24 * h) + 5);

    const int w = rnd (widthFactor * a.getWidth());
    // Its viewport never shows a scroll bar, so none is reserved.
    const double room = w - padLeft - 10.0 - 4.0 - 7.0 * cellGap;
    cellWidth = (float) std::max (20, rnd (room / 8.0));

    const int top = frameTop (a);
    const int bottom = frameBottom();
    const int x = openX (OpenSide::rightElseMirroredLeft, a, w);
    applyFrameBounds (x, top, w, bottom - top, a);
    return true;
}

void NoteSelectorOverlay::resized()
{
    const int vx = (int) padLeft + (mirrored ? 0 : 8);
    const int vw = std::max (0, getWidth() - (int) padLeft - 12);
    const int vh = std::max (0, getHeight() - (int) padBottom - (int) padTop);
    viewport.setBounds (vx, (int) padTop, vw, vh);

    const int G = (int) cellGap, K = (int) cellWidth, H = (int) rowHeight, S = (int) sectionGap, T = (int) headerHeight;
    keySize = (float) std::max (rnd ((vw - 10 - 6 * G) / 7.0), 8);
    const int k = (int) keySize;
    const int twoKeys = (int) (2.0f * keySize);
    const int step = G + k;

    content.setBounds (content.getX(), content.getY(), vw, 3 * G + 8 + twoKeys + T + 2 * S + 3 * H);

    static const int whiteKeys[] = { 0, 2, 4, 5, 7, 9, 11 };
    for (int i = 0; i < 7; ++i)
        if (auto* circle = findKeyCircle (whiteKeys[i]))
            circle->setBounds (i * step, k, k, k);
    const std::pair<int, int> blackKeys[] = { { 1, step / 2 }, { 3, step + step / 2 }, { 6, step / 2 + 3 * step },
                                              { 8, step / 2 + 4 * step }, { 10, step / 2 + 5 * step } };
    for (const auto& [pitchClass, x] : blackKeys)
        if (auto* circle = findKeyCircle (pitchClass))
            circle->setBounds (x, 0, k, k);
    for (auto& circle : keyCircles)
        circle->accentColour = accentColour;

    const int btn = std::max (rnd (0.75 * H), 16);
    const int off = std::max ((H - btn) / 2, 0);
    const int base = twoKeys - off + S;
    for (int i = 0; i < (int) octaveCells.size(); ++i)
    {
        auto& cell = *octaveCells[(size_t) i];
        const int column = i <= 7 ? i : i - 8;
        const int y = i <= 7 ? base + G + 4 : base + 2 * G + K + 4;
        cell.setBounds (column * (G + K), y, K, H);
        cell.accentColour = accentColour;
    }

    const int row2 = base + 2 * G + K + 4;
    noteOffCell.setBounds (6 * (G + K), row2, K, H);
    noteOffCell.accentColour = accentColour;
    auditionButton.setBounds (7 * (G + K) + (K - btn) / 2, row2 + (H - btn) / 2, btn, btn);
    auditionButton.accentColour = accentColour;
    auditionButton.repaint();

    labelRowY = 3 * G + twoKeys + 2 * S + K + btn + 4;
    const int bottomRow = labelRowY + T + 4 - off;
    drumNoteDisplayButton.setBounds (0, bottomRow, K, H);

    const int edX = G + 2 + (K - btn) / 2 + K;
    const int edW = K - 4 + btn + G;
    const int edH = std::max (btn - 4, 12);
    const int saveX = (K - btn) / 2 + 3 * (G + K);
    const int saveY = bottomRow + (H - btn) / 2;

    const auto transparent = juce::Colours::transparentBlack;
    nameEditor.setColour (juce::TextEditor::backgroundColourId, transparent);
    nameEditor.setColour (juce::TextEditor::outlineColourId, transparent);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    nameEditor.setColour (juce::TextEditor::textColourId, schemeColour (KovoColourIds::textHeaderColourId));
    nameEditor.applyFontToAllText (buttonFont (*this));
    nameEditor.setBounds (edX, saveY + 2, edW, edH);

    saveButton.accentColour = accentColour;
    if (saveButton.clickFlash)
        saveButton.repaint();
    saveButton.setBounds (saveX, saveY, btn, btn);

    nameEditorArea = { edX, saveY + 2, edW, edH };
    channelNameLabelArea = { edX, labelRowY, saveX + btn - edX, T };
    content.repaint();
}

bool NoteSelectorOverlay::keyPressed (const juce::KeyPress& key)
{
    // The content never scrolls, so only Escape means something here, and Tab while the picker
    // itself has the focus: it enters the cells at the first or, backwards, the last one.
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        inputAttemptWhenModal();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::tabKey && hasKeyboardFocus (false))
    {
        juce::Component* target = key.getModifiers().isShiftDown() ? (juce::Component*) findOctaveCell (lowestOctave + numOctaves - 1)
                                                                    : (juce::Component*) findKeyCircle (0);
        if (target != nullptr)
            target->grabKeyboardFocus();
        return true;
    }
    return false;
}
} // namespace TessarinKovo
