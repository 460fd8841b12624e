#include "receiver/ReceiverEditor.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "link/LinkHeader.h"
#include "receiver/ReceiverProcessor.h"

#include <cmath>

namespace
{
juce::Font titleFont()  { return makeUnscaledSchemeFont (FontScheme::get().fontTitle); }
juce::Font bodyFont()   { return makeUnscaledSchemeFont (FontScheme::get().fontBody); }

juce::Font monoFont (float height)
{
    return juce::Font (juce::FontOptions (getMonoTypeface()).withHeight (height));
}

int textWidth (const juce::Font& font, const juce::String& text)
{
    return (int) juce::GlyphArrangement::getStringWidth (font, text);
}

juce::String padRight (const juce::String& s, int width)  { return s.paddedRight (' ', width); }
juce::String padLeft (const juce::String& s, int width)   { return s.paddedLeft (' ', width); }

bool isNoteOn (const ReceiverLogEntry& e)
{
    return e.type == (std::uint8_t) LinkMessageType::noteOn && e.velocity != 0;
}
} // namespace

ReceiverEditor::ReceiverEditor (ReceiverProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (getRegularTypeface());
    drained.reserve ((size_t) ReceiverProcessor::logQueueSize);

    noteNames = processor.getDisplayMode() != 0;
    noteDisplayToggle.setText (noteNames ? "NUMBER" : "NAME");
    noteDisplayToggle.setFont (bodyFont());
    noteDisplayToggle.onClick = [this] { toggleNoteDisplay(); };
    addAndMakeVisible (noteDisplayToggle);

    juce::Array<SettingsDropdown::Item> items;
    int selected = -1;
    const auto& themes = processor.getThemeList();

    for (int i = 0; i < (int) themes.size(); ++i)
    {
        items.add ({ i, themes[(size_t) i].name.toUpperCase() });

        if (selected < 0 && themes[(size_t) i].name == processor.getThemeName())
            selected = i;
    }

    // No theme of that name: the first item is shown.
    selected = juce::jmax (0, selected);

    themeDropdown.setItems (items);
    themeDropdown.setSelectedId (selected);
    themeDropdown.setFont (bodyFont());
    themeDropdown.prefix = "THEME";
    themeDropdown.onChange = [this] (int id) { selectTheme (id); };
    addAndMakeVisible (themeDropdown);

    auto& list = logView.getBody();
    list.font = monoFont (16.0f);
    list.rowHeight = juce::jmax (1, juce::roundToInt (list.font.getHeight() * 1.1f));
    addAndMakeVisible (logView);

    patchbayView.getBody().headerFont = bodyFont();
    patchbayView.getBody().labelFont = monoFont (20.0f);
    addChildComponent (patchbayView);

    viewTab.setText ("PATCHBAY");
    viewTab.setFont (bodyFont());
    viewTab.onClick = [this] { toggleView(); };
    addAndMakeVisible (viewTab);

    applyTheme();

    constrainer.setSizeLimits (editorWidth, minHeight, editorWidth, maxHeight);
    setConstrainer (&constrainer);
    setResizable (true, true);
    const int saved = processor.getEditorHeight();
    setSize (editorWidth, saved >= minHeight && saved <= maxHeight ? saved : minHeight);
    constructed = true;

    startTimer (refreshMs);
    cachedPlaying = processor.isPlaying();
    cachedPanicCount = processor.getPanicCount();

    if (! cachedPlaying)
        addRow (EventLogRow::stopMarker, processor.getHostTimeSeconds());

    refreshLogView();
}

ReceiverEditor::~ReceiverEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

juce::String ReceiverEditor::getTitleText() const
{
    switch (processor.getStatus())
    {
        case ReceiverStatus::looking:             return "Tessarin Pexa | LOOKING FOR LUMO";
        case ReceiverStatus::coordinatorMissing:  return "Tessarin Pexa | LUMO IS MISSING";
        case ReceiverStatus::normal:              break;
    }

    const int seq = processor.getSlot();
    return "Tessarin Pexa | " + (seq > 0 ? juce::String (seq) : juce::String ("--"));
}

void ReceiverEditor::paint (juce::Graphics& g)
{
    const auto scheme = processor.getColourScheme();
    const int w = juce::jmax (0, getWidth() - 40);
    const int inner = juce::jmax (0, getHeight() - 40);
    const int t = juce::jmin (inner, 30);
    const int rest = inner - t;
    const int gap = juce::jmin (rest, 10);

    g.fillAll (scheme.colour (ColorScheme::Background));

    g.setColour (scheme.colour (ColorScheme::Accent));
    g.setFont (titleFont());
    g.drawText (getTitleText(), juce::Rectangle<int> (20, 20, w, t), juce::Justification::centredLeft, true);

    g.setColour (scheme.colour (ColorScheme::TextHeader));
    g.setFont (bodyFont());
    g.drawFittedText ("Receives MIDI notes from Tessarin Kovo.", juce::Rectangle<int> (20, 20 + t + gap, w, juce::jmin (rest - gap, 40)),
                      juce::Justification::topLeft, 2);
}

void ReceiverEditor::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const auto font = bodyFont();
    const int a = textWidth (font, "  ");
    const int e = juce::jmax (textWidth (font, "PATCHBAY"), textWidth (font, "EVENT LOG"));
    const int n = textWidth (font, "NUMBER");

    viewTab.setBounds (20, 128, e + 2, 26);
    noteDisplayToggle.setBounds (e + a + 22, 128, n + 2, 26);
    const int x = e + 2 * a + n + 24;
    themeDropdown.setBounds (x, 128, juce::jmax (50, juce::jmax (0, width - 40) - x + 20), 26);

    const juce::Rectangle<int> views (juce::jmin (width - 2, 20), 162, width < 22 ? 0 : width - 22, juce::jmax (0, height - 182));
    logView.setBounds (views);
    patchbayView.setBounds (views);

    if (constructed)
        processor.setEditorHeight (height);
}

void ReceiverEditor::addRow (std::uint8_t kind, double time, std::uint8_t controllerNumber, std::uint8_t controllerValue)
{
    EventLogRow row;
    row.kind = kind;
    row.time = time;
    row.controllerNumber = controllerNumber;
    row.controllerValue = controllerValue;
    rows.push_back (row);
}

void ReceiverEditor::timerCallback()
{
    const int seq = processor.getSlot();
    const int status = (int) processor.getStatus();

    if (seq != lastSeq || status != lastStatus)
    {
        lastSeq = seq;
        lastStatus = status;
        repaint();
    }

    bool changed = false;
    const double hostTime = processor.getHostTimeSeconds();

    if (processor.takeTransportStarted())
    {
        rows.clear();
        addRow (EventLogRow::stopMarker, hostTime);
        addRow (EventLogRow::transportStart, hostTime);
        changed = true;
    }

    drained.clear();

    if (processor.drainLog (drained) > 0)
    {
        const auto seqs = processor.copySlotGeneratorSeq();
        const double now = juce::Time::getMillisecondCounterHiRes();

        for (const auto& entry : drained)
        {
            EventLogRow row;
            row.kind = EventLogRow::note;
            row.time = entry.hostTime;
            row.entry = entry;
            rows.push_back (row);

            if (isNoteOn (entry) && entry.slot < 6 && entry.channel < 6)
            {
                const int generator = seqs[entry.slot];

                if (generator >= 1 && generator <= 6)
                    flashUntil[cableKey ((char) ('A' + generator - 1), entry.lane == 255 ? 'K' : 'H', entry.channel + 1)] = now + flashMs;
            }
        }

        changed = true;
    }

    while (! rows.empty() && rows.front().time < processor.getHostTimeSeconds() - keepSeconds)
    {
        rows.pop_front();
        changed = true;
    }

    const int panics = processor.getPanicCount();
    const bool playing = processor.isPlaying();

    if (panics != cachedPanicCount)
    {
        cachedPanicCount = panics;
        const double when = processor.getPanicTimeSeconds();
        const auto reason = processor.getPanicReason();
        addRow (reason == PanicReason::coordinatorLost ? EventLogRow::lumoLost
                : reason == PanicReason::hostStalled   ? EventLogRow::resume
                                                       : EventLogRow::transportStop,
                when);
        addRow (EventLogRow::controller, when, 120, 0);
        addRow (EventLogRow::controller, when, 123, 0);
        refreshLogView();
    }
    else if (playing != cachedPlaying || changed)
    {
        refreshLogView();
    }

    cachedPlaying = playing;

    if (showingPatchbay)
    {
        auto snapshot = processor.makePatchbaySnapshot();
        const double now = juce::Time::getMillisecondCounterHiRes();

        for (auto& cable : snapshot.cables)
        {
            const auto found = flashUntil.find (cableKey (cable.letter, cable.lane, cable.channel));
            cable.active = found != flashUntil.end() && found->second > now;
        }

        patchbayView.setSnapshot (snapshot);
    }
}

std::vector<juce::String> ReceiverEditor::buildLines() const
{
    const auto seqs = processor.copySlotGeneratorSeq();
    std::vector<juce::String> lines;
    lines.reserve (rows.size());

    for (const auto& row : rows)
    {
        switch (row.kind)
        {
            case EventLogRow::note:           lines.push_back (formatNoteRow (row.entry, seqs, noteNames)); break;
            case EventLogRow::stopMarker:     lines.push_back (formatEventLine (row.time, true, "TRANSPORT STOP", -1, -1)); break;
            case EventLogRow::transportStart: lines.push_back (formatEventLine (0.0, false, "TRANSPORT START", -1, -1)); break;
            case EventLogRow::transportStop:  lines.push_back (formatEventLine (row.time, false, "TRANSPORT STOP", -1, -1)); break;
            case EventLogRow::lumoLost:       lines.push_back (formatEventLine (row.time, false, "LUMO LOST", -1, -1)); break;
            case EventLogRow::resume:         lines.push_back (formatEventLine (row.time, false, "RESUME", -1, -1)); break;
            case EventLogRow::controller:
            default:
                lines.push_back (formatEventLine (row.time, false, "CC", row.controllerNumber, row.controllerValue));
                break;
        }
    }

    return lines;
}

void ReceiverEditor::refreshLogView()
{
    const auto lines = buildLines();
    logView.followEnd = processor.isPlaying();
    logView.setRows (lines);
}

juce::String ReceiverEditor::formatEventLine (double time, bool dashes, const juce::String& text, int controller, int value) const
{
    return formatEventLine (processor.getSlot(), time, dashes, text, controller, value);
}

juce::String ReceiverEditor::formatEventLine (int ownSeq, double time, bool dashes, const juce::String& text,
                                              int controller, int value)
{
    auto line = (dashes ? juce::String::repeatedString ("-", 11) : padLeft (formatHostTime (time), 11))
              + "  " + padRight ("PEXA", 3)
              + "  " + padRight (ownSeq >= 1 ? juce::String (ownSeq) : juce::String ("--"), 9)
              + "  " + padRight (text, 8);

    if (controller >= 0)
        line << "  " << padLeft (juce::String (controller), 4);

    if (value >= 0)
        line << "  " << padLeft (juce::String (value), 3);

    return line;
}

juce::String ReceiverEditor::formatNoteRow (const ReceiverLogEntry& e, const std::array<int, 6>& slotGeneratorSeq, bool names)
{
    const int seq = e.slot <= 5 ? slotGeneratorSeq[e.slot] : 0;
    const auto letter = seq >= 1 && seq <= 6 ? juce::String::charToString ((juce::juce_wchar) ('A' + seq - 1)) : juce::String ("?");
    const auto route = letter + ":" + (e.lane == 255 ? "K" : "H") + ":" + channelName (e.channel);

    return padLeft (formatHostTime (e.hostTime), 11)
         + "  " + padRight ("KOVO", 3)
         + "  " + padRight (route, 9)
         + "  " + padRight (isNoteOn (e) ? "NOTE ON" : "NOTE OFF", 8)
         + "  " + padLeft (names ? noteName (e.note) : juce::String (e.note), 4)
         + "  " + padLeft (juce::String (e.velocity), 3);
}

juce::String ReceiverEditor::formatHostTime (double seconds)
{
    const auto ms = (juce::int64) (juce::jmax (0.0, seconds) * 1000.0);
    return juce::String (ms / 3600000) + ":" + juce::String ((ms / 60000) % 60).paddedLeft ('0', 2) + ":"
         + juce::String ((ms / 1000) % 60).paddedLeft ('0', 2) + ":" + juce::String (ms % 1000).paddedLeft ('0', 3);
}

juce::String ReceiverEditor::noteName (int number)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    if (number > 127)
        return "C0";

    // Below 0 cannot come from a 7-bit note; kept in range rather than indexing outside the table.
    const int n = juce::jmax (0, number);
    return juce::String (names[n % 12]) + juce::String (n / 12 - 2);
}

juce::String ReceiverEditor::channelName (int index)
{
    static const char* const names[] = { "BD ", "SN ", "HH ", "BD'", "SN'", "HH'" };
    return index >= 0 && index <= 5 ? juce::String (names[index]) : juce::String ("?");
}

std::int32_t ReceiverEditor::cableKey (char letter, char lane, int channel) noexcept
{
    return (std::int32_t) ((unsigned char) letter) << 16 | (std::int32_t) ((unsigned char) lane) << 8 | channel;
}

void ReceiverEditor::applyTheme()
{
    const auto scheme = processor.getColourScheme();
    applySchemeToLookAndFeel (lookAndFeel, scheme);

    themeDropdown.setTextColour (lookAndFeel.findColour (KovoColourIds::accentColourId));
    themeDropdown.repaint();

    auto& list = logView.getBody();
    list.backgroundColour = scheme.colour (ColorScheme::Background);
    list.textColour = scheme.colour (ColorScheme::TextHeader);
    list.selectionColour = scheme.colour (ColorScheme::FillBrighter);
    logView.setThumbColour (scheme.colour (ColorScheme::Fill));
    logView.repaint();
    list.repaint();

    auto& patch = patchbayView.getBody();
    patch.cableColour = scheme.colour (ColorScheme::Accent);
    patch.jackColour = scheme.colour (ColorScheme::Accent);
    patch.textColour = scheme.colour (ColorScheme::TextHeader);
    patch.backgroundColour = scheme.colour (ColorScheme::Background);
    patchbayView.setThumbColour (scheme.colour (ColorScheme::Fill));
    patchbayView.repaint();
    patch.repaint();

    viewTab.colour = scheme.colour (ColorScheme::Accent);
    noteDisplayToggle.colour = scheme.colour (ColorScheme::Accent);
    viewTab.repaint();
    noteDisplayToggle.repaint();
    repaint();
}

void ReceiverEditor::toggleView()
{
    showingPatchbay = ! showingPatchbay;
    logView.setVisible (! showingPatchbay);
    patchbayView.setVisible (showingPatchbay);
    viewTab.setText (showingPatchbay ? "EVENT LOG" : "PATCHBAY");

    if (showingPatchbay)
        patchbayView.setSnapshot (processor.makePatchbaySnapshot());
}

void ReceiverEditor::toggleNoteDisplay()
{
    noteNames = ! noteNames;
    processor.setDisplayMode (noteNames ? 1 : 0);
    noteDisplayToggle.setText (noteNames ? "NUMBER" : "NAME");
    noteDisplayToggle.repaint();
    refreshLogView();
}

void ReceiverEditor::selectTheme (int id)
{
    const auto& themes = processor.getThemeList();
    processor.selectTheme (id >= 0 && id < (int) themes.size() ? themes[(size_t) id].name : juce::String());
    applyTheme();
}
