#include "generator/editor/SettingsOverlay.h"

#include "core/bindings/filesystem/SafeFileWriter.h"
#include "core/bindings/update/KovoWebAddresses.h"
#include "core/bindings/update/UpdateCheck.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/themes/ThemeList.h"
#include "foundation/widgets/CloseCross.h"
#include "generator/editor/ProductVersion.h"
#include "generator/editor/UdpSelfTest.h"
#include "generator/editor/WebPageOpener.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/ports/SystemMidiDevices.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/link/UdpMidiSender.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <cmath>

using namespace KovoColourIds;

//==============================================================================
// Runs the self-test off the message thread; the overlay joins it before it goes, so no test
// outlives the code it runs in.
class SettingsOverlay::UdpTestThread : public juce::Thread
{
public:
    UdpTestThread (int assigned, int preassign, juce::Component::SafePointer<SettingsOverlay> target)
        : juce::Thread ("UdpSelfTest"), assignedPort (assigned), preassignPort (preassign), overlay (target)
    {
    }

    ~UdpTestThread() override { stopThread (-1); }

    void run() override
    {
        auto result = UdpSelfTest::run (assignedPort, preassignPort, [this] { return threadShouldExit(); });
        if (threadShouldExit())
            return;
        juce::MessageManager::callAsync ([target = overlay, result = std::move (result)] {
            if (auto* o = target.getComponent())
                o->showUdpTestResult (result);
        });
    }

private:
    const int assignedPort, preassignPort;
    juce::Component::SafePointer<SettingsOverlay> overlay;
};

//==============================================================================
void SettingsOverlay::ClickOutsideDetector::mouseDown (const juce::MouseEvent& e)
{
    if (overlay == nullptr || ! overlay->isVisible())
        return;
    if ((juce::uint32) (juce::Time::getMillisecondCounter() - overlay->openedAtMs) < clickOutsideGuardMs)
        return;
    for (auto* c = e.originalComponent; c != nullptr; c = c->getParentComponent())
        if (c == overlay || (overlay->exemptComponent != nullptr && c == overlay->exemptComponent))
            return;
    overlay->dismiss();
}

juce::AttributedString SettingsOverlay::UpdateNoticeText::makeText() const
{
    juce::AttributedString s;
    s.append (text, font, textColour);
    if (linkText.isNotEmpty())
        s.append (linkText, font, linkColour);
    s.setJustification (juce::Justification::topLeft);
    s.setLineSpacing (lineSpacing);
    return s;
}

void SettingsOverlay::UpdateNoticeText::paint (juce::Graphics& g)
{
    juce::TextLayout layout;
    layout.createLayout (makeText(), 100000.0f);
    layout.draw (g, juce::Rectangle<float> (5.0f, (float) topPadding, (float) juce::jmax (getWidth() - 5, 0),
                                            (float) juce::jmax (getHeight() - topPadding, 0)));
}

//==============================================================================
juce::String SettingsOverlay::aboutRowText (const juce::String& version)
{
    return "ABOUT Tessarin Kovo v" + ProductVersion::displayText (version, true);
}

SettingsOverlay::SettingsOverlay (juce::AudioProcessorValueTreeState& tree, TessarinKovoProcessor& owner)
    : processor (owner), parameters (tree)
{
    const bool standalone = processor.isStandalone();

    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { dismiss(); };

    auto& about = makeLabel (aboutLabel, "about", aboutRowText (ProductVersion::current), true);
    about.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    about.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    makeLabel (tutorialLabel, "tutorial", "BUILT-IN TUTORIAL", true);
    makeLabel (manualLabel, "manual", "ONLINE MANUAL", true);

    updateNotice = std::make_unique<UpdateNoticeText>();
    updateNotice->setInterceptsMouseClicks (true, false);
    updateNotice->addMouseListener (this, false);
    updateNotice->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addChildComponent (*updateNotice);

    if (! standalone)
    {
        makeLabel (udpTestLabel, "udpTestLbl", "UDP TEST", false);
        makeLabel (udpTestAction, "udpTestAct", "RUN", true);
        makeLabel (udpExportLabel, "udpExport", "SEND DIAGNOSTIC TO SUPPORT", true).setVisible (false);
        udpRowsPresent = true;
    }

    addToggleRow (beatMonitorRow, "BEAT MONITOR");
    addToggleRow (limitTickRow, "LIMIT TICK");

    makeLabel (animationLabel, {}, "ANIMATION", false);
    makeDropdown (animationDropdown, { { 0, "OFF" }, { 1, "RIPPLES" }, { 2, "SPHERES" } }, [this] (int id) {
        processor.xyMapAnimationMode.store (id);
        writeSetting ("xy_map_animation_mode", id);
        if (xyPad != nullptr)
            xyPad->setAnimationMode (id);
    });

    addToggleRow (overlayCloseRow, "OVERLAY CLOSE");

    makeLabel (themeLabel, {}, "THEME", false);
    makeDropdown (themeDropdown, {}, [this] (int id) { selectTheme (id); });

    makeLabel (windowSizeLabel, {}, "WINDOW SIZE", false);
    makeLabel (defaultSizeLabel, {}, "DEFAULT", true);

    makeLabel (masterSliderLabel, {}, "MASTER SLIDER", false);
    makeDropdown (masterSliderDropdown,
                  { { 0, "DENSITY" }, { 1, "CHAOS" }, { 2, "BLEND" }, { 3, "PROB PRE" }, { 4, "PROB POST" }, { 5, "LEVEL" } },
                  [this] (int id) { processor.setMasterSliderSelection (id); });

    makeLabel (dualPanelLabel, {}, "DUAL PANEL", false);
    makeDropdown (dualPanelDropdown,
                  { { 0, "OFF" }, { 1, "PATTERN" }, { 2, "LINEAR" }, { 3, "VELOCITY" }, { 4, "KIT" }, { 5, "HARMONIC" } },
                  [this] (int id) { processor.setSecondPanelTabState (id); });

    makeLabel (linearGridLabel, {}, "LINEAR GRID", false);
    makeDropdown (linearGridDropdown, { { 5, "MIN" }, { 0, "64N" }, { 1, "32N" }, { 2, "16N" }, { 3, "8N" }, { 4, "4N" } },
                  [this] (int id) { processor.setLinearGrid (id); });

    makeLabel (swingGridLabel, {}, "SWING GRID", false);
    makeDropdown (swingGridDropdown, { { 0, "32NT" }, { 1, "32N" }, { 2, "16NT" }, { 3, "16N" }, { 4, "8NT" }, { 5, "8N" } },
                  [this] (int id) { processor.setSwingGrid (id); });

    makeLabel (chaosModeLabel, {}, "CHAOS MODE", false);
    makeDropdown (chaosModeDropdown, { { 0, "KOVO" }, { 1, "HARDWARE" } }, [this] (int id) { processor.setChaosType (id); })
        .setTitle ("CHAOS MODE");

    // The standalone rows exist in every build; only the standalone program shows them.
    makeLabel (midiInLabel, {}, "MIDI IN:", false);
    makeLabel (midiPortLabel, {}, "PORT", false);
    makeDropdown (midiPortDropdown, {}, [this] (int id) { selectMidiPort (id); });
    makeLabel (midiChannelLabel, {}, "CHANNEL", false);
    juce::Array<SettingsDropdown::Item> channels { { 0, "ALL" } };
    for (int i = 1; i <= 16; ++i)
        channels.add ({ i, juce::String (i) });
    makeDropdown (midiChannelDropdown, {}, [this] (int id) { processor.setMidiInputChannel (juce::jlimit (0, 16, id)); })
        .setItems (channels);
    makeLabel (ownPortsLabel, {}, "KOVO PORTS", false);
    auto* ports = processor.getVirtualPorts();
    makeLabel (ownPortsStatus, {}, ports != nullptr && ports->hasFailed() ? "SERVICE STUCK" : "UNAVAILABLE", false);
    makeLabel (bpmLabel, {}, "BPM", false);
    bpmDisplay = std::make_unique<ScrollableBPMDisplay>();
    bpmDisplay->onBpmChanged = [this] (int bpm) { processor.setInternalClockBpm ((float) juce::jlimit (40, 240, bpm)); };
    addAndMakeVisible (*bpmDisplay);

    const bool showOwnPorts = standalone && ! processor.areVirtualPortsReady();
    for (juce::Component* c : { (juce::Component*) midiInLabel.get(), (juce::Component*) midiPortLabel.get(),
                                (juce::Component*) midiPortDropdown.get(), (juce::Component*) midiChannelLabel.get(),
                                (juce::Component*) midiChannelDropdown.get(), (juce::Component*) bpmLabel.get(),
                                (juce::Component*) bpmDisplay.get() })
        c->setVisible (standalone);
    ownPortsLabel->setVisible (showOwnPorts);
    ownPortsStatus->setVisible (showOwnPorts);

    refreshThemeList();
    refreshMidiInputDevices();
    midiChannelDropdown->setSelectedId (processor.getMidiInputChannel());
    bpmDisplay->setBpm (processor.getInternalClock() != nullptr ? (int) processor.getInternalClockBpm() : 120);
    if (standalone)
        processor.onMidiInputChanged = [safe = juce::Component::SafePointer<SettingsOverlay> (this)] {
            if (safe != nullptr && safe->isVisible())
                safe->refreshMidiInputDevices();
        };

    setInterceptsMouseClicks (true, true);
    applyColours();
    setVisible (false);
}

SettingsOverlay::~SettingsOverlay()
{
    if (processor.isStandalone())
        processor.onMidiInputChanged = nullptr;
    if (auto* parent = getParentComponent())
        parent->removeMouseListener (&clickOutsideDetector);
    udpThread.reset(); // joins a running self-test
}

//==============================================================================
juce::Font SettingsOverlay::bodyFont() const
{
    return makeSchemeFont (FontScheme::get().fontBody, *this);
}

juce::Label& SettingsOverlay::makeLabel (std::unique_ptr<juce::Label>& slot, const juce::String& name, const juce::String& text,
                                         bool clickable)
{
    slot = std::make_unique<juce::Label> (name, text);
    slot->setJustificationType (juce::Justification::centredLeft);
    slot->setFont (bodyFont());
    if (clickable)
    {
        slot->setInterceptsMouseClicks (true, false);
        slot->addMouseListener (this, false);
    }
    addAndMakeVisible (*slot);
    return *slot;
}

void SettingsOverlay::addToggleRow (ToggleRow& row, const juce::String& text)
{
    makeLabel (row.label, {}, text, false);
    auto& value = makeLabel (row.value, {}, "ON", true);
    value.setBorderSize (juce::BorderSize<int> (0, 2, 0, 0));
}

SettingsDropdown& SettingsOverlay::makeDropdown (std::unique_ptr<SettingsDropdown>& slot,
                                                 std::initializer_list<SettingsDropdown::Item> items,
                                                 std::function<void (int)> onChange)
{
    slot = std::make_unique<SettingsDropdown>();
    juce::Array<SettingsDropdown::Item> list;
    for (const auto& item : items)
        list.add (item);
    slot->setItems (list);
    slot->setFont (bodyFont());
    slot->onChange = std::move (onChange);
    addAndMakeVisible (*slot);
    return *slot;
}

void SettingsOverlay::writeSetting (const juce::String& key, const juce::var& value)
{
    if (processor.isStandalone())
        processor.getGlobalSettings().write (key, value);
}

bool SettingsOverlay::isStandaloneLayout() const
{
    return processor.isStandalone();
}

//==============================================================================
void SettingsOverlay::open()
{
    refreshFromProcessor();
    refreshUpdateNotice();
    setVisible (true);
    toFront (true);
    openedAtMs = juce::Time::getMillisecondCounter();
    if (auto* parent = getParentComponent())
        parent->addMouseListener (&clickOutsideDetector, true);
}

void SettingsOverlay::dismiss()
{
    setVisible (false);
    if (onClose)
        onClose();
}

void SettingsOverlay::visibilityChanged()
{
    if (! isVisible())
        if (auto* parent = getParentComponent())
            parent->removeMouseListener (&clickOutsideDetector);
}

void SettingsOverlay::refreshFromProcessor()
{
    beatMonitorRow.value->setText (processor.beatMonitor.load() >= 0.5f ? "ON" : "OFF", juce::dontSendNotification);
    limitTickRow.value->setText (processor.masterLimitTick.load() >= 0.5f ? "ON" : "OFF", juce::dontSendNotification);
    overlayCloseRow.value->setText (processor.popupOnClickClose.load() != 0 ? "ON" : "OFF", juce::dontSendNotification);
    animationDropdown->setSelectedId (processor.xyMapAnimationMode.load());
    masterSliderDropdown->setSelectedId (processor.getMasterSliderSelect());
    dualPanelDropdown->setSelectedId (processor.getSecondPanelTabState());
    refreshThemeList();
    linearGridDropdown->setSelectedId (processor.getLinearGrid());
    swingGridDropdown->setSelectedId (processor.getSwingGrid());
    chaosModeDropdown->setSelectedId (processor.getChaosType());
    refreshMidiInputDevices();
    midiChannelDropdown->setSelectedId (processor.getMidiInputChannel());
    if (processor.isStandalone())
        bpmDisplay->setBpm ((int) processor.getInternalClockBpm());
}

void SettingsOverlay::refreshUpdateNotice()
{
    if (updateNotice == nullptr)
        return;
    auto* check = processor.checkForUpdates();
    const auto result = check != nullptr ? check->getResult() : core::bindings::update::UpdateCheckResult();
    if (result.updateAvailable)
    {
        updateNotice->text = "NEW VERSION " + result.version + " IS OUT\n" + "DOWNLOAD IT FREE AT\n";
        updateNotice->linkText = KovoWebAddresses::siteName (result.url);
        updateNotice->repaint();
    }
    updateNotice->setVisible (result.updateAvailable);
    resized();
}

void SettingsOverlay::refreshThemeList()
{
    auto* list = processor.getThemeList();
    if (list == nullptr || themeDropdown == nullptr)
        return;
    juce::Array<SettingsDropdown::Item> items;
    for (size_t i = 0; i < list->size(); ++i)
        items.add ({ (int) i, (*list)[i].name });
    themeDropdown->setItems (items);
    selectCurrentTheme();
}

void SettingsOverlay::selectCurrentTheme()
{
    auto* list = processor.getThemeList();
    if (list == nullptr || themeDropdown == nullptr)
        return;
    int id = 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].name == processor.getThemeName())
        {
            id = (int) i;
            break;
        }
    themeDropdown->setSelectedId (id);
}

void SettingsOverlay::selectTheme (int itemId)
{
    auto* list = processor.getThemeList();
    if (list == nullptr)
        return;
    const auto name = itemId >= 0 && itemId < (int) list->size() ? (*list)[(size_t) itemId].name : juce::String();
    if (name.isEmpty())
        return;
    auto scheme = processor.getColourScheme();
    selectThemeByName (*list, name, scheme);
    processor.setColourScheme (scheme);
    processor.setThemeName (name);
    writeSetting ("theme_name", name);
    if (processor.onThemeChanged)
        processor.onThemeChanged (name);
    processor.pushChannelColoursToLink();
    applyColours();
    if (onThemeSelected)
        onThemeSelected();
}

void SettingsOverlay::refreshMidiInputDevices()
{
    if (midiPortDropdown == nullptr)
        return;
    auto& input = processor.getStandaloneMidiInput();
    juce::Array<juce::MidiDeviceInfo> entries;
    if (input.isVirtualInputAvailable())
        entries.add (juce::MidiDeviceInfo ("KOVO Input", {}));
    const auto own = TessarinKovoProcessor::getOwnPortNames();
    for (const auto& device : SystemMidiDevices::platform().getInputDevices())
        if (! own.contains (device.name))
            entries.add (device);
    midiInputDevices = entries;

    juce::Array<SettingsDropdown::Item> items;
    for (int i = 0; i < entries.size(); ++i)
        items.add ({ i, entries[i].name });

    // The chosen device is "missing" while it is not open.
    const bool missing = input.hasSelection() && ! input.isDeviceOpen();
    const auto current = input.getSelectedName();
    int selected = -1;
    if (! missing && current.isNotEmpty())
    {
        for (int i = entries.size(); --i >= 0;)
            if (entries[i].name == current)
            {
                selected = i;
                break;
            }
    }
    else if (missing)
    {
        items.add ({ entries.size(), current });
        selected = entries.size();
    }
    midiPortDropdown->setItems (items);
    midiPortDropdown->setSelectedId (selected);
    midiPortDropdown->setTextColour (juce::Colour (processor.getColourScheme()[missing ? ColorScheme::TextInactive : ColorScheme::Accent]));
}

void SettingsOverlay::selectMidiPort (int itemId)
{
    if (itemId < 0 || itemId >= midiInputDevices.size())
        return;
    const auto entry = midiInputDevices[itemId];
    processor.getStandaloneMidiInput().selectDevice (entry.identifier.isNotEmpty() ? entry : juce::MidiDeviceInfo());
    refreshMidiInputDevices();
}

void SettingsOverlay::applyColours()
{
    const auto primary = findColour (textPrimaryColourId);
    const auto accent = findColour (accentColourId);
    for (auto* label : { beatMonitorRow.label.get(), limitTickRow.label.get(), overlayCloseRow.label.get(), animationLabel.get(),
                         themeLabel.get(), windowSizeLabel.get(), masterSliderLabel.get(), dualPanelLabel.get(),
                         linearGridLabel.get(), swingGridLabel.get(), chaosModeLabel.get(), midiInLabel.get(),
                         midiPortLabel.get(), midiChannelLabel.get(), ownPortsLabel.get(), ownPortsStatus.get(),
                         bpmLabel.get(), udpTestLabel.get() })
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, primary);
    for (auto* label : { beatMonitorRow.value.get(), limitTickRow.value.get(), overlayCloseRow.value.get(), aboutLabel.get(),
                         tutorialLabel.get(), manualLabel.get(), defaultSizeLabel.get(), udpTestAction.get(),
                         udpExportLabel.get() })
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, accent);
    for (auto* dropdown : { animationDropdown.get(), themeDropdown.get(), masterSliderDropdown.get(), dualPanelDropdown.get(),
                            linearGridDropdown.get(), swingGridDropdown.get(), chaosModeDropdown.get(),
                            midiChannelDropdown.get() })
        dropdown->setTextColour (accent);
    const bool missing = processor.getStandaloneMidiInput().hasSelection() && ! processor.getStandaloneMidiInput().isDeviceOpen();
    midiPortDropdown->setTextColour (juce::Colour (processor.getColourScheme()[missing ? ColorScheme::TextInactive : ColorScheme::Accent]));
    bpmDisplay->textColour = accent;
    updateNotice->textColour = primary;
    updateNotice->linkColour = accent;
    repaint();
}

//==============================================================================
void SettingsOverlay::toggleBeatMonitor()
{
    const bool on = ! (processor.beatMonitor.load() >= 0.5f);
    processor.beatMonitor.store (on ? 1.0f : 0.0f);
    writeSetting ("beat_monitor", on);
    TessarinKovoProcessor::postCopy (processor.onBeatMonitorChanged, on);
    beatMonitorRow.value->setText (on ? "ON" : "OFF", juce::dontSendNotification);
}

void SettingsOverlay::toggleLimitTick()
{
    const bool on = ! (processor.masterLimitTick.load() >= 0.5f);
    processor.masterLimitTick.store (on ? 1.0f : 0.0f);
    writeSetting ("master_limit_tick", on);
    limitTickRow.value->setText (on ? "ON" : "OFF", juce::dontSendNotification);
}

void SettingsOverlay::toggleOverlayClose()
{
    const bool on = processor.popupOnClickClose.load() == 0;
    processor.popupOnClickClose.store (on ? 1 : 0);
    writeSetting ("popup_on_click_close", on);
    overlayCloseRow.value->setText (on ? "ON" : "OFF", juce::dontSendNotification);
}

void SettingsOverlay::openUpdatePage()
{
    auto* check = processor.checkForUpdates();
    if (check == nullptr)
        return;
    const auto result = check->getResult();
    if (result.url.isNotEmpty())
        WebPageOpener::open (result.url);
    check->acknowledgeUpdate();
    if (onUpdateNoticeClicked)
        onUpdateNoticeClicked();
}

void SettingsOverlay::mouseDown (const juce::MouseEvent& e)
{
    auto* pressed = e.originalComponent;
    if (pressed == beatMonitorRow.value.get())
        toggleBeatMonitor();
    else if (pressed == limitTickRow.value.get())
        toggleLimitTick();
    else if (pressed == overlayCloseRow.value.get())
        toggleOverlayClose();
    else if (pressed == defaultSizeLabel.get())
    {
        if (onDefaultWindowSize)
            onDefaultWindowSize();
    }
    else if (pressed == manualLabel.get())
        WebPageOpener::open (KovoWebAddresses::onlineManual());
    else if (pressed == updateNotice.get())
        openUpdatePage();
    else if (pressed == tutorialLabel.get())
    {
        if (onTutorialClicked)
            onTutorialClicked();
    }
    else if (pressed == aboutLabel.get())
    {
        if (onAboutClicked)
            onAboutClicked();
    }
    else if (udpRowsPresent && pressed == udpTestAction.get())
        startUdpSelfTest();
    else if (udpRowsPresent && pressed == udpExportLabel.get())
        exportUdpDiagnostic();
}

//==============================================================================
void SettingsOverlay::startUdpSelfTest()
{
    if (udpTestRunning)
        return;
    udpTestRunning = true;
    udpTestAction->setText ("TESTING...", juce::dontSendNotification);
    udpTestAction->setColour (juce::Label::textColourId, findColour (accentColourId));
    if (udpExportLabel->isVisible())
    {
        udpExportLabel->setVisible (false);
        resized();
    }

    int assigned = 0, preassign = 0;
    if (auto* sender = processor.getLinkSender())
    {
        assigned = sender->assignedPort.load();
        preassign = sender->initialPort;
    }
    udpThread.reset(); // a finished earlier test
    udpThread = std::make_unique<UdpTestThread> (assigned, preassign, juce::Component::SafePointer<SettingsOverlay> (this));
    udpThread->startThread();
}

bool SettingsOverlay::isUdpTestThreadRunning() const
{
    return udpThread != nullptr && udpThread->isThreadRunning();
}

void SettingsOverlay::showUdpTestResult (const UdpTestResult& result)
{
    udpTestRunning = false;
    lastUdpTestResult = result;
    udpResultAvailable = true;
    udpTestAction->setText (result.passed ? "PASSED" : "FAILED", juce::dontSendNotification);
    udpTestAction->setColour (juce::Label::textColourId, findColour (accentColourId));
    udpExportLabel->setText ("SEND DIAGNOSTIC TO SUPPORT", juce::dontSendNotification);
    udpExportLabel->setColour (juce::Label::textColourId, findColour (accentColourId));
    udpExportLabel->setVisible (! result.passed);
    resized();
    repaint();
}

juce::String SettingsOverlay::udpReportFileName (juce::Time time)
{
    return "tessarin-kovo-udptest-" + time.formatted ("%Y-%m-%d-%H%M%S") + ".txt";
}

juce::String SettingsOverlay::writeUdpReport (const juce::String& report, const juce::String& fileName)
{
    const std::pair<juce::File::SpecialLocationType, const char*> places[] = {
        { juce::File::userDesktopDirectory, "DESKTOP" },
        { juce::File::userDocumentsDirectory, "DOCUMENTS" },
    };
    for (const auto& [location, name] : places)
    {
        const auto folder = juce::File::getSpecialLocation (location);
        if (folder.getFullPathName().isNotEmpty()
            && core::bindings::filesystem::SafeFileWriter::replaceWithText (folder.getChildFile (fileName), report, "\r\n"))
            return name;
    }
    return {};
}

void SettingsOverlay::exportUdpDiagnostic()
{
    if (! udpResultAvailable)
        return;
    const auto wrapper = processor.isClapBuild() ? juce::String ("CLAP")
                                                 : juce::String (juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType));
    const auto report = UdpSelfTest::buildReport (lastUdpTestResult, ProductVersion::current, wrapper);
    const auto place = writeUdpReport (report, udpReportFileName (juce::Time::getCurrentTime()));
    udpExportLabel->setText (place.isNotEmpty() ? "SAVED TO " + place : juce::String ("EXPORT FAILED"), juce::dontSendNotification);
    juce::Timer::callAfterDelay (exportMessageMs, [safe = juce::Component::SafePointer<SettingsOverlay> (this)] {
        if (safe != nullptr)
            safe->udpExportLabel->setText ("SEND DIAGNOSTIC TO SUPPORT", juce::dontSendNotification);
    });
}

//==============================================================================
int SettingsOverlay::getHeaderHeight() const
{
    if (headerHeight >= 1)
        return headerHeight;
    return juce::jmax (49, (int) (juce::jmax ((float) getWidth() / 1210.0f, 0.5f) * 64.0f));
}

int SettingsOverlay::getRowHeight() const
{
    return juce::jmax (22, (int) (bodyFont().getHeight() * 1.5f));
}

void SettingsOverlay::layoutRow (juce::Component* label, juce::Component* control, int column, int row)
{
    const int cw = getWidth() / 3, lw = getWidth() / 6, r = getRowHeight();
    const int x = column * cw + 12, y = getHeaderHeight() + 6 + row * r;
    if (label != nullptr)
        label->setBounds (x, y, lw, r);
    if (control != nullptr)
        control->setBounds (x + lw, y, lw - 12, r);
}

void SettingsOverlay::layoutFull (juce::Component* item, int column, int y)
{
    const int cw = getWidth() / 3;
    item->setBounds (column * cw + 12, y, cw - 24, getRowHeight());
}

void SettingsOverlay::resized()
{
    const int H = getHeaderHeight();
    const auto font = bodyFont();
    const float fh = font.getHeight();
    const int r = getRowHeight();
    const int cw = getWidth() / 3;
    auto rowY = [H, r] (int n) { return H + 6 + n * r; };

    closeButton.setBounds (getWidth() - 47, (H - 39) / 2, 39, 39);

    layoutFull (aboutLabel.get(), 0, rowY (0));
    int y = H + 2 * r + 6;
    if (updateNotice->isVisible())
    {
        updateNotice->font = font;
        updateNotice->lineSpacing = (float) r - fh;
        updateNotice->topPadding = juce::jmax (0, 1 + (int) (0.5f * ((float) r - 1.0f - fh)));
        juce::TextLayout layout;
        layout.createLayout (updateNotice->makeText(), 100000.0f, 10000000.0f);
        const int h = updateNotice->topPadding + (int) std::ceil (layout.getHeight());
        updateNotice->setBounds (12, y, cw - 24, h);
        y += h + r;
    }
    layoutFull (tutorialLabel.get(), 0, y);
    layoutFull (manualLabel.get(), 0, y + r);

    layoutRow (themeLabel.get(), themeDropdown.get(), 1, 0);
    layoutRow (beatMonitorRow.label.get(), beatMonitorRow.value.get(), 1, 1);
    layoutRow (limitTickRow.label.get(), limitTickRow.value.get(), 1, 2);
    layoutRow (animationLabel.get(), animationDropdown.get(), 1, 3);
    layoutRow (overlayCloseRow.label.get(), overlayCloseRow.value.get(), 1, 4);
    layoutRow (dualPanelLabel.get(), dualPanelDropdown.get(), 1, 5);
    layoutRow (windowSizeLabel.get(), defaultSizeLabel.get(), 1, 6);
    layoutRow (masterSliderLabel.get(), masterSliderDropdown.get(), 1, 7);

    int gridRow = 0;
    if (isStandaloneLayout())
    {
        layoutFull (midiInLabel.get(), 2, rowY (0));
        layoutRow (midiPortLabel.get(), midiPortDropdown.get(), 2, 1);
        layoutRow (midiChannelLabel.get(), midiChannelDropdown.get(), 2, 2);
        int next = 3;
        if (ownPortsLabel->isVisible())
            layoutRow (ownPortsLabel.get(), ownPortsStatus.get(), 2, next++);
        ++next; // one row left empty
        layoutRow (bpmLabel.get(), bpmDisplay.get(), 2, next++);
        gridRow = next;
    }
    layoutRow (linearGridLabel.get(), linearGridDropdown.get(), 2, gridRow);
    layoutRow (swingGridLabel.get(), swingGridDropdown.get(), 2, gridRow + 1);
    layoutRow (chaosModeLabel.get(), chaosModeDropdown.get(), 2, gridRow + 2);
    if (udpRowsPresent)
    {
        layoutRow (udpTestLabel.get(), udpTestAction.get(), 2, 4);
        if (udpExportLabel->isVisible())
            layoutFull (udpExportLabel.get(), 2, rowY (5));
    }

    for (auto* label : { aboutLabel.get(), tutorialLabel.get(), manualLabel.get(), udpTestLabel.get(), udpTestAction.get(),
                         udpExportLabel.get(), beatMonitorRow.label.get(), beatMonitorRow.value.get(), limitTickRow.label.get(),
                         limitTickRow.value.get(), overlayCloseRow.label.get(), overlayCloseRow.value.get(), animationLabel.get(),
                         themeLabel.get(), windowSizeLabel.get(), defaultSizeLabel.get(), masterSliderLabel.get(),
                         dualPanelLabel.get(), linearGridLabel.get(), swingGridLabel.get(), chaosModeLabel.get(),
                         midiInLabel.get(), midiPortLabel.get(), midiChannelLabel.get(), ownPortsLabel.get(),
                         ownPortsStatus.get(), bpmLabel.get() })
        if (label != nullptr && label->getFont() != font)
            label->setFont (font);
    for (auto* dropdown : { animationDropdown.get(), themeDropdown.get(), masterSliderDropdown.get(), dualPanelDropdown.get(),
                            linearGridDropdown.get(), swingGridDropdown.get(), chaosModeDropdown.get(),
                            midiPortDropdown.get(), midiChannelDropdown.get() })
        dropdown->setFont (font);
    bpmDisplay->font = font;
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    const float R = getScaledUnit (*this);
    const int H = getHeaderHeight();
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (bounds, R);

    const auto titleFont = makeSchemeFont (FontScheme::get().fontTitle, *this);
    g.setFont (titleFont);
    g.setColour (findColour (accentColourId));
    const int titleWidth = (int) std::ceil (juce::GlyphArrangement::getStringWidth (titleFont, "SETTINGS")) + 8;
    g.drawText ("SETTINGS", 12, 0, titleWidth, H, juce::Justification::centredLeft, true);

    g.setColour (findColour (textPrimaryColourId));
    drawCloseCross (g, closeButton.getBounds().toFloat());

    g.setColour (findColour (fillColourId));
    g.fillRect (0, H - 1, getWidth(), 1);
    if (H < getHeight())
    {
        const int cw = getWidth() / 3;
        g.fillRect (cw, H, 1, getHeight() - H);
        g.fillRect (2 * cw, H, 1, getHeight() - H);
    }

    g.setColour (findColour (borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f), juce::jmax (bounds.getHeight() - 1.0f, 0.0f),
                            R, 1.0f);
}
