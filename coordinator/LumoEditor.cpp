#include "coordinator/LumoEditor.h"

#include "coordinator/LumoProcessor.h"
#include "core/bindings/filesystem/SafeFileWriter.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"

#include <cmath>

namespace
{
const char* const saveCaption = "Save diagnostics to Desktop";
const char* const descriptionText =
    "Orchestrates communication between KOVO and PEXA plugins.\nDo not remove the LUMO plugin from your project.";
constexpr int descriptionRowHeight = 40;

juce::Font titleFont()  { return makeUnscaledSchemeFont (FontScheme::get().fontTitle); }
juce::Font bodyFont()   { return makeUnscaledSchemeFont (FontScheme::get().fontBody); }

int textWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, text));
}
} // namespace

LumoEditor::LumoEditor (LumoProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    startTimer (refreshMs);

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (getRegularTypeface());

    const auto& scheme = processor.getColourScheme();

    auto& list = logView.getBody();
    list.font = juce::Font (juce::FontOptions (getMonoTypeface()).withHeight (16.0f));
    list.rowHeight = juce::jmax (1, (int) std::ceil (list.font.getHeight() * 1.1f));
    list.textColour = scheme.colour (ColorScheme::TextHeader);
    list.backgroundColour = scheme.colour (ColorScheme::Background);
    list.selectionColour = scheme.colour (ColorScheme::FillBrighter);
    logView.setThumbColour (scheme.colour (ColorScheme::Fill));
    logView.followEnd = true;
    addAndMakeVisible (logView);

    auto& patch = patchView.getBody();
    patch.cableColour = scheme.colour (ColorScheme::Accent);
    patch.jackColour = scheme.colour (ColorScheme::Accent);
    patch.textColour = scheme.colour (ColorScheme::TextHeader);
    patch.backgroundColour = scheme.colour (ColorScheme::Background);
    patchView.setThumbColour (scheme.colour (ColorScheme::Fill));
    patch.headerFont = bodyFont();
    patch.labelFont = juce::Font (juce::FontOptions (getMonoTypeface()).withHeight (20.0f));
    patchView.updateBodySize();
    addChildComponent (patchView);

    tabLabel.setText ("PATCHBAY");
    tabLabel.setFont (bodyFont());
    tabLabel.colour = scheme.colour (ColorScheme::Accent);
    tabLabel.onClick = [this] { toggleView(); };
    addAndMakeVisible (tabLabel);

    saveButton.setButtonText (saveCaption);
    saveButton.setColour (juce::TextButton::buttonColourId, scheme.colour (ColorScheme::Fill));
    saveButton.setColour (juce::TextButton::textColourOffId, scheme.colour (ColorScheme::Accent));
    saveButton.setColour (juce::TextButton::textColourOnId, scheme.colour (ColorScheme::Accent));
    saveButton.onClick = [this] { saveDiagnostics(); };
    addChildComponent (saveButton);
    saveButtonWidth = textWidth (getLookAndFeel().getTextButtonFont (saveButton, 28), saveCaption) + 24;

    constrainer.setSizeLimits (editorWidth, minHeight, editorWidth, maxHeight);
    setConstrainer (&constrainer);
    setResizable (true, false);

    const int saved = processor.getEditorHeight();
    setSize (editorWidth, saved >= minHeight && saved <= maxHeight ? saved : defaultHeight);

    constructed = true;
}

LumoEditor::~LumoEditor()
{
    stopTimer();
}

juce::String LumoEditor::getTitleText() const
{
    juce::String state;

    switch (processor.getStatus())
    {
        case LumoProcessor::statusStarting:        state = "STARTING..."; break;
        case LumoProcessor::statusReady:           state = "READY"; break;
        case LumoProcessor::statusSecondInstance:  state = "2ND LUMO, DELETE IT!"; break;
        default: break;
    }

    return "Tessarin Lumo | " + state;
}

juce::Rectangle<int> LumoEditor::getTitleBounds() const
{
    const int d = juce::jmax (0, getWidth() - 40);
    const int t = juce::jmin (juce::jmax (0, getHeight() - 40), 30);
    // The title stops short of the save button while it is shown.
    const int tw = saveButton.isVisible() ? d - juce::jmin (d, saveButtonWidth + 10) : d;
    return { 20, 20, tw, t };
}

void LumoEditor::paint (juce::Graphics& g)
{
    const auto& scheme = processor.getColourScheme();
    const int d = juce::jmax (0, getWidth() - 40);
    int e = juce::jmax (0, getHeight() - 40);

    g.fillAll (scheme.colour (ColorScheme::Background));

    const auto title = getTitleBounds();
    g.setColour (scheme.colour (ColorScheme::Accent));
    g.setFont (titleFont());
    g.drawText (getTitleText(), title, juce::Justification::centredLeft, true);
    const int t = title.getHeight();
    e -= t;

    const int gap = juce::jmin (e, 10);
    e -= gap;

    const int h2 = juce::jmin (e, descriptionRowHeight + getDescriptionOverflow());
    g.setColour (scheme.colour (ColorScheme::TextHeader));
    g.setFont (bodyFont());
    g.drawFittedText (descriptionText, juce::Rectangle<int> (20, 20 + t + gap, d, h2), juce::Justification::topLeft, 6, 1.0f);
    e -= h2;

    const juce::Rectangle<int> counts (20, 20 + t + gap + h2, d, juce::jmin (e, 18));
    g.drawText ("KOVO Instances: " + juce::String (processor.getActiveGeneratorCount()), counts,
                juce::Justification::centredLeft, false);
    g.drawText ("PEXA Instances: " + juce::String (processor.getActiveReceiverCount()), counts,
                juce::Justification::centredRight, false);
}

int LumoEditor::getDescriptionOverflow() const
{
    // Laid out as painting lays it out, in a box tall enough for every line it may use.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (bodyFont(), descriptionText, 0.0f, 0.0f, (float) juce::jmax (0, getWidth() - 40), 10000.0f,
                          juce::Justification::topLeft, 6, 1.0f);
    const int needed = (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getBottom());
    return juce::jmax (0, needed - descriptionRowHeight);
}

void LumoEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto font = bodyFont();
    // A description that wraps into more lines than its row holds pushes the rows below it down.
    const int shift = getDescriptionOverflow();

    tabLabel.setBounds (20, 128 + shift, juce::jmax (textWidth (font, "EVENT LOG"), textWidth (font, "PATCHBAY")) + 6, 26);

    const juce::Rectangle<int> viewArea (juce::jmin (20, w - 2), 162 + shift, w - 2 < 20 ? 0 : w - 22,
                                         juce::jmax (0, h - 182 - shift));
    logView.setBounds (viewArea);
    patchView.setBounds (viewArea);

    const int d = juce::jmax (0, w - 40);
    const int bw = juce::jmin (d, saveButtonWidth);
    const int x = (w > 40 ? w - 20 - bw : 20 - bw) + (bw - saveButtonWidth) / 2;
    const int y = 20 + (juce::jmin (juce::jmax (0, h - 40), 30) - 28) / 2;
    saveButton.setBounds (x, y, saveButtonWidth, 28);

    if (constructed)
        processor.setEditorHeight (h);
}

void LumoEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int w = getWidth();
    const int rowBottom = 20 + juce::jmin (juce::jmax (0, getHeight() - 40), 30);

    if (e.x >= 20 && e.x < juce::jmax (20, w - 20) && e.y >= 20 && e.y < rowBottom)
    {
        saveButton.setVisible (! saveButton.isVisible());
        repaint();
    }
}

void LumoEditor::timerCallback()
{
    const int version = processor.getEventVersion();

    if (version != lastEventVersion)
    {
        lastEventVersion = version;
        eventRowsCopy = processor.copyEventRows();
        logView.setRows (eventRowsCopy);
    }

    if (showPatchbay)
        patchView.setSnapshot (processor.makePatchbaySnapshot());

    repaint();
}

void LumoEditor::toggleView()
{
    showPatchbay = ! showPatchbay;
    logView.setVisible (! showPatchbay);
    patchView.setVisible (showPatchbay);
    tabLabel.setText (showPatchbay ? "EVENT LOG" : "PATCHBAY");

    if (showPatchbay)
        patchView.setSnapshot (processor.makePatchbaySnapshot());

    repaint();
}

juce::String LumoEditor::makeDiagnosticsFileName (const juce::Time& when)
{
    return "tessarin-lumo-diagnostics-" + when.formatted ("%Y-%m-%d-%H%M%S") + ".txt";
}

bool LumoEditor::writeDiagnosticsFile (const juce::File& file, const juce::String& text)
{
    return core::bindings::filesystem::SafeFileWriter::replaceWithText (file, text);
}

void LumoEditor::saveDiagnostics()
{
    auto text = processor.getDiagnosticsText();

    if (text.isEmpty())
        text = "(empty log)\n";

    const auto name = makeDiagnosticsFileName (juce::Time::getCurrentTime());
    auto folder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

    // Never a path relative to wherever the host runs.
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    const auto start = folder == juce::File() ? juce::File() : folder.getChildFile (name);

    auto onChosen = [safe = juce::Component::SafePointer<LumoEditor> (this), text] (const juce::File& chosen)
    {
        if (auto* editor = safe.getComponent())
            editor->finishSave (chosen, text);
    };

    if (saveDialogLauncher)
    {
        saveDialogLauncher (start, std::move (onChosen));
        return;
    }

    fileChooser = std::make_unique<juce::FileChooser> ("Save LUMO diagnostics", start, "*.txt");
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
}

void LumoEditor::finishSave (const juce::File& chosen, const juce::String& text)
{
    if (chosen == juce::File())
    {
        saveButton.setButtonText (saveCaption);
        return;
    }

    saveButton.setButtonText (writeDiagnosticsFile (chosen, text) ? "Saved" : "Save failed");

    juce::Timer::callAfterDelay (savedCaptionMs, [safe = juce::Component::SafePointer<LumoEditor> (this)]
    {
        if (auto* editor = safe.getComponent())
        {
            editor->saveButton.setButtonText (saveCaption);
            editor->saveButton.setVisible (false);
            editor->repaint();
        }
    });
}
