#pragma once

#include "coordinator/ClickableLabel.h"
#include "coordinator/LumoConnectionView.h"
#include "coordinator/PexaLogView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class LumoProcessor;

// The coordinator's window: status, what it is for, the active counts, and either the event log
// or the patchbay. Double-clicking the title row reveals a button that saves the diagnostics log.
// It only reads the processor, apart from the editor height it keeps there.
class LumoEditor : public juce::AudioProcessorEditor,
                   public juce::Timer
{
public:
    static constexpr int editorWidth = 440;
    static constexpr int minHeight = 400;
    static constexpr int maxHeight = 1400;
    static constexpr int defaultHeight = 560;
    static constexpr int refreshMs = 250;
    static constexpr int savedCaptionMs = 3000;

    // Opens a save dialog at `start` and reports the chosen file (an empty File when cancelled).
    using SaveDialogLauncher = std::function<void (const juce::File& start, std::function<void (const juce::File&)> onChosen)>;

    explicit LumoEditor (LumoProcessor&);
    ~LumoEditor() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    void toggleView();
    void saveDiagnostics();

    juce::String getTitleText() const;
    juce::Rectangle<int> getTitleBounds() const;
    // How far the description's lines reach below its 40-pixel row at the current width (0 when they fit).
    int getDescriptionOverflow() const;
    // "tessarin-lumo-diagnostics-<local time>.txt"
    static juce::String makeDiagnosticsFileName (const juce::Time& when);
    // Replaces the file's content with the text as UTF-8; false when it cannot be written whole.
    static bool writeDiagnosticsFile (const juce::File& file, const juce::String& text);

    bool isShowingPatchbay() const noexcept           { return showPatchbay; }
    juce::TextButton& getSaveButton() noexcept        { return saveButton; }
    PexaLogView& getLogView() noexcept                { return logView; }
    LumoConnectionView& getPatchView() noexcept       { return patchView; }
    ClickableLabel& getTabLabel() noexcept            { return tabLabel; }
    int getSaveButtonWidth() const noexcept           { return saveButtonWidth; }

    // The native dialog unless replaced (tests replace it so no dialog opens).
    SaveDialogLauncher saveDialogLauncher;

private:
    void finishSave (const juce::File& chosen, const juce::String& text);

    LumoProcessor& processor;
    juce::TextButton saveButton;
    std::unique_ptr<juce::FileChooser> fileChooser;
    int saveButtonWidth = 0;
    PexaLogView logView;
    LumoConnectionView patchView;
    ClickableLabel tabLabel;
    bool showPatchbay = false;
    juce::ComponentBoundsConstrainer constrainer;
    std::vector<juce::String> eventRowsCopy;
    int lastEventVersion = -1;
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoEditor)
};
