// The settings page on real processors of both kinds: rows, layout, what each row changes and
// which settings-file keys it writes, the click-outside guard, themes, MIDI ports and the notice.
#include "KovoEditorPaint.h"
#include "support/RunMessagesUntil.h"
#include "unit/processor/ProcessorTestHost.h"

#include "core/bindings/update/KovoWebAddresses.h"
#include "core/bindings/update/UpdateCheck.h"
#include "foundation/themes/ThemeList.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/WebPageOpener.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "generator/tabs/xy/XYRipplesAnimation.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using namespace kovo_editor_test;

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

juce::File settingsFile()
{
    return GlobalSettings::makeOptions().getDefaultFile();
}

juce::StringArray settingsKeys()
{
    juce::PropertiesFile file (GlobalSettings::makeOptions());
    return file.getAllProperties().getAllKeys();
}

juce::String settingsValue (const juce::String& key)
{
    juce::PropertiesFile file (GlobalSettings::makeOptions());
    return file.getValue (key, "<missing>");
}

struct Opened
{
    std::vector<juce::StringArray> calls;
    Opened()
    {
        WebPageOpener::setLauncher ([this] (const juce::StringArray& a) {
            calls.push_back (a);
            return true;
        });
    }
    ~Opened() { WebPageOpener::setLauncher (nullptr); }
};

struct SettingsFixture
{
    explicit SettingsFixture (Wrapper type = juce::AudioProcessor::wrapperType_VST3, int width = 1210, int height = 448)
        : processor (processor_test::makeProcessor (type))
    {
        putThemeOnDefaultLookAndFeel (processor->getColourScheme());
        overlay = std::make_unique<SettingsOverlay> (processor->getParameterTree(), *processor);
        root.setSize (width, height);
        root.setComponentID ("kovoGuiRoot");
        root.addAndMakeVisible (outside);
        outside.setBounds (0, 0, 20, 20);
        root.addChildComponent (*overlay);
        overlay->setBounds (root.getLocalBounds());
        overlay->onClose = [this] { ++closes; };
    }

    ~SettingsFixture() { overlay.reset(); }

    void pressOn (juce::Component& c)
    {
        // What the framework delivers to the overlay, a mouse listener of the pressed label.
        const auto e = mouseAt (c, 2.0f, 2.0f);
        overlay->mouseDown (e);
    }

    std::unique_ptr<TessarinKovoProcessor> processor;
    juce::Component root, outside;
    std::unique_ptr<SettingsOverlay> overlay;
    int closes = 0;
};
} // namespace

TEST (KovoEditorSettings, VersionTextOfTheAboutRow)
{
    struct Case { const char* version; const char* row; };
    const Case cases[] = { { "2.0.0", "ABOUT Tessarin Kovo v2.0" }, { "2.0.4", "ABOUT Tessarin Kovo v2.0 (4)" },
                           { "1.9.3", "ABOUT Tessarin Kovo v1.9 (3) BETA" }, { "1.9.0", "ABOUT Tessarin Kovo v1.9 BETA" },
                           { "2.19.0", "ABOUT Tessarin Kovo v2.19" } };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsOverlay::aboutRowText (c.version), c.row);
    SettingsFixture f;
    EXPECT_EQ (f.overlay->aboutLabel->getText(), "ABOUT Tessarin Kovo v2.0");
    EXPECT_EQ (f.overlay->aboutLabel->getName(), "about");
}

TEST (KovoEditorSettings, EachBuildShowsItsOwnRows)
{
    SettingsFixture plugin (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *plugin.overlay;
    EXPECT_TRUE (p.udpRowsPresent);
    ASSERT_NE (p.udpTestLabel, nullptr);
    EXPECT_EQ (p.udpTestLabel->getName(), "udpTestLbl");
    EXPECT_EQ (p.udpTestAction->getText(), "RUN");
    EXPECT_EQ (p.udpExportLabel->getName(), "udpExport");
    EXPECT_FALSE (p.udpExportLabel->isVisible());
    for (juce::Component* c : { (juce::Component*) p.midiInLabel.get(), (juce::Component*) p.midiPortDropdown.get(),
                                (juce::Component*) p.midiChannelDropdown.get(), (juce::Component*) p.bpmDisplay.get(),
                                (juce::Component*) p.ownPortsLabel.get() })
        EXPECT_FALSE (c->isVisible());
    p.resized();
    EXPECT_EQ (p.linearGridLabel->getY(), p.getHeaderHeight() + 6); // column 3 starts with LINEAR GRID
    EXPECT_EQ (p.udpTestLabel->getY(), p.getHeaderHeight() + 6 + 4 * p.getRowHeight());

    SettingsFixture standalone (juce::AudioProcessor::wrapperType_Standalone);
    auto& s = *standalone.overlay;
    EXPECT_FALSE (s.udpRowsPresent);
    EXPECT_EQ (s.udpTestLabel, nullptr);
    EXPECT_TRUE (s.midiInLabel->isVisible());
    EXPECT_TRUE (s.bpmDisplay->isVisible());
    EXPECT_EQ (s.midiInLabel->getText(), "MIDI IN:");
    // Here the own ports never open (no sequencer), so KOVO PORTS shows and pushes the tempo down.
    EXPECT_EQ (s.ownPortsLabel->isVisible(), ! standalone.processor->areVirtualPortsReady());
    s.resized();
    const int y0 = s.getHeaderHeight() + 6, r = s.getRowHeight();
    const int bpmRow = s.ownPortsLabel->isVisible() ? 5 : 4;
    EXPECT_EQ (s.bpmDisplay->getY(), y0 + bpmRow * r);
    EXPECT_EQ (s.chaosModeDropdown->getY(), y0 + (bpmRow + 3) * r);
    EXPECT_TRUE (s.ownPortsStatus->getText() == "UNAVAILABLE" || s.ownPortsStatus->getText() == "SERVICE STUCK");
}

TEST (KovoEditorSettings, HeaderAndRowHeightsFollowTheWidth)
{
    struct Case { int width; int header; int row; };
    // Body font 16 at 1210; rows max(22, 1.5 x font).
    const Case cases[] = { { 1210, 64, 24 }, { 946, 50, 22 }, { 945, 49, 22 }, { 605, 49, 22 }, { 1513, 80, 30 } };
    for (const auto& c : cases)
    {
        SettingsFixture f (juce::AudioProcessor::wrapperType_VST3, c.width, 600);
        EXPECT_EQ (f.overlay->getHeaderHeight(), c.header) << c.width;
        EXPECT_EQ (f.overlay->getRowHeight(), c.row) << c.width;
        f.overlay->headerHeight = 70;
        EXPECT_EQ (f.overlay->getHeaderHeight(), 70);
        f.overlay->resized();
        EXPECT_EQ (f.overlay->closeButton.getBounds(), juce::Rectangle<int> (c.width - 47, (70 - 39) / 2, 39, 39));
        const int cw = c.width / 3, lw = c.width / 6;
        EXPECT_EQ (f.overlay->themeLabel->getBounds(), juce::Rectangle<int> (cw + 12, 76, lw, c.row));
        EXPECT_EQ (f.overlay->themeDropdown->getBounds(), juce::Rectangle<int> (cw + 12 + lw, 76, lw - 12, c.row));
        EXPECT_EQ (f.overlay->masterSliderLabel->getY(), 76 + 7 * c.row);
        EXPECT_EQ (f.overlay->aboutLabel->getBounds(), juce::Rectangle<int> (12, 76, cw - 24, c.row));
        EXPECT_EQ (f.overlay->tutorialLabel->getY(), 70 + 2 * c.row + 6);
        EXPECT_EQ (f.overlay->manualLabel->getY(), 70 + 3 * c.row + 6);
    }
}

TEST (KovoEditorSettings, TogglesChangeTheProcessorAndOnlyTheStandaloneWritesTheFile)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        const bool standalone = type == juce::AudioProcessor::wrapperType_Standalone;
        settingsFile().deleteFile();
        SettingsFixture f (type);
        auto& o = *f.overlay;
        auto& p = *f.processor;
        std::vector<bool> beatReports;
        p.onBeatMonitorChanged = [&] (bool on) { beatReports.push_back (on); };

        o.refreshFromProcessor();
        EXPECT_EQ (o.beatMonitorRow.value->getText(), p.beatMonitor.load() >= 0.5f ? "ON" : "OFF");
        p.beatMonitor.store (1.0f);
        p.masterLimitTick.store (1.0f);
        p.popupOnClickClose.store (0);
        o.refreshFromProcessor();

        f.pressOn (*o.beatMonitorRow.value);
        EXPECT_EQ (p.beatMonitor.load(), 0.0f);
        EXPECT_EQ (o.beatMonitorRow.value->getText(), "OFF");
        EXPECT_TRUE (beatReports.empty()); // posted, not called
        EXPECT_TRUE (runMessagesUntil ([&] { return ! beatReports.empty(); }));
        EXPECT_EQ (beatReports, std::vector<bool> { false });

        f.pressOn (*o.limitTickRow.value);
        EXPECT_EQ (p.masterLimitTick.load(), 0.0f);
        EXPECT_EQ (o.limitTickRow.value->getText(), "OFF");
        f.pressOn (*o.overlayCloseRow.value);
        EXPECT_EQ (p.popupOnClickClose.load(), 1);
        EXPECT_EQ (o.overlayCloseRow.value->getText(), "ON");
        o.animationDropdown->onChange (1);
        EXPECT_EQ (p.xyMapAnimationMode.load(), 1);

        if (standalone)
        {
            EXPECT_EQ (settingsValue ("beat_monitor"), "0");
            EXPECT_EQ (settingsValue ("master_limit_tick"), "0");
            EXPECT_EQ (settingsValue ("popup_on_click_close"), "1");
            EXPECT_EQ (settingsValue ("xy_map_animation_mode"), "1");
        }
        else
        {
            for (const auto& key : settingsKeys())
                EXPECT_TRUE (key == "load_arp_enabled" || key == "load_sequence_enabled") << key.toStdString();
        }
        p.onBeatMonitorChanged = nullptr;
    }
}

TEST (KovoEditorSettings, DropDownsCallTheNamedSetters)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        settingsFile().deleteFile();
        SettingsFixture f (type);
        auto& o = *f.overlay;
        auto& p = *f.processor;

        EXPECT_EQ (o.linearGridDropdown->getItems()[0].id, 5); // "MIN" listed first
        EXPECT_EQ (o.linearGridDropdown->getItems()[0].text, "MIN");
        o.linearGridDropdown->onChange (5);
        EXPECT_EQ (p.getLinearGrid(), 5);
        o.swingGridDropdown->onChange (1);
        EXPECT_EQ (p.getSwingGrid(), 1);
        o.chaosModeDropdown->onChange (1);
        EXPECT_EQ (p.getChaosType(), 1);
        EXPECT_EQ (o.chaosModeDropdown->getTitle(), "CHAOS MODE");
        o.masterSliderDropdown->onChange (4);
        EXPECT_EQ (p.getMasterSliderSelect(), 4);
        o.dualPanelDropdown->onChange (3);
        EXPECT_EQ (p.getSecondPanelTabState(), 3);
        o.midiChannelDropdown->onChange (10);
        EXPECT_EQ (p.getMidiInputChannel(), 10);
        o.midiChannelDropdown->onChange (0);
        EXPECT_EQ (p.getMidiInputChannel(), 0);
        o.bpmDisplay->onBpmChanged (97);
        EXPECT_EQ (p.getInternalClockBpm(), 97.0f);
        EXPECT_TRUE (p.isEngineRefreshRequested());

        // Reading back shows what the processor holds.
        p.setLinearGrid (0);
        p.setChaosType (0);
        o.refreshFromProcessor();
        EXPECT_EQ (o.linearGridDropdown->getSelectedId(), 0);
        EXPECT_EQ (o.chaosModeDropdown->getSelectedId(), 0);
        EXPECT_EQ (o.dualPanelDropdown->getSelectedId(), 3);
        if (type == juce::AudioProcessor::wrapperType_Standalone)
        {
            EXPECT_EQ (settingsValue ("second_panel_tab_state"), "3");
            EXPECT_EQ ((int) o.bpmDisplay->slider.getValue(), 97);
        }
        else
        {
            EXPECT_FALSE (settingsKeys().contains ("second_panel_tab_state"));
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the setters' posted reports
    }
}

TEST (KovoEditorSettings, ThemeChoiceRecoloursAndReportsItself)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        settingsFile().deleteFile();
        SettingsFixture f (type);
        auto& o = *f.overlay;
        auto& p = *f.processor;
        ASSERT_NE (p.getThemeList(), nullptr);
        const auto& items = o.themeDropdown->getItems();
        ASSERT_GE (items.size(), 2);
        EXPECT_EQ (items[0].text, "Dark");
        EXPECT_EQ (items[1].text, "Light");
        EXPECT_EQ (o.themeDropdown->getSelectedId(), 0);

        juce::StringArray changed;
        int selected = 0;
        p.onThemeChanged = [&] (const juce::String& name) { changed.add (name); };
        o.onThemeSelected = [&] { ++selected; };
        o.themeDropdown->onChange (1);
        EXPECT_EQ (p.getThemeName(), "Light");
        EXPECT_TRUE (p.getColourScheme() == ColorScheme::builtInLight());
        EXPECT_EQ (changed, juce::StringArray { "Light" });
        EXPECT_EQ (selected, 1);
        if (type == juce::AudioProcessor::wrapperType_Standalone)
            EXPECT_EQ (settingsValue ("theme_name"), "Light");
        else
            EXPECT_FALSE (settingsKeys().contains ("theme_name"));

        o.themeDropdown->onChange (items.size()); // outside the list
        o.themeDropdown->onChange (-1);
        EXPECT_EQ (selected, 1);
        EXPECT_EQ (p.getThemeName(), "Light");

        p.setThemeName ("No Such Theme");
        o.refreshThemeList();
        EXPECT_EQ (o.themeDropdown->getSelectedId(), 0);
        p.onThemeChanged = nullptr;
    }
}

TEST (KovoEditorSettings, ClickOutsideClosesOnlyAfterTheGuardAndNeverOnTheExemptPage)
{
    SettingsFixture f;
    juce::Component about;
    f.root.addAndMakeVisible (about);
    about.setBounds (100, 100, 50, 50);
    f.overlay->exemptComponent = &about;
    f.overlay->open();
    ASSERT_TRUE (f.overlay->isVisible());
    auto& detector = f.overlay->clickOutsideDetector;

    detector.mouseDown (mouseAt (f.outside, 1.0f, 1.0f)); // at once: the press that opened it
    EXPECT_TRUE (f.overlay->isVisible());

    f.overlay->openedAtMs = juce::Time::getMillisecondCounter() - 100;
    detector.mouseDown (mouseAt (about, 1.0f, 1.0f));
    detector.mouseDown (mouseAt (*f.overlay->themeLabel, 1.0f, 1.0f));
    detector.mouseDown (mouseAt (*f.overlay, 500.0f, 300.0f));
    EXPECT_TRUE (f.overlay->isVisible());
    EXPECT_EQ (f.closes, 0);

    detector.mouseDown (mouseAt (f.outside, 1.0f, 1.0f));
    EXPECT_FALSE (f.overlay->isVisible());
    EXPECT_EQ (f.closes, 1);
    detector.mouseDown (mouseAt (f.outside, 1.0f, 1.0f)); // hidden: nothing more
    EXPECT_EQ (f.closes, 1);

    f.overlay->open();
    f.overlay->closeButton.onClick();
    EXPECT_FALSE (f.overlay->isVisible());
    EXPECT_EQ (f.closes, 2);
}

TEST (KovoEditorSettings, AccentRowsCallTheirHooksAndTheManualOpensOnlyAnHttpsPage)
{
    Opened opened;
    SettingsFixture f;
    int about = 0, tutorial = 0, size = 0;
    f.overlay->onAboutClicked = [&] { ++about; };
    f.overlay->onTutorialClicked = [&] { ++tutorial; };
    f.overlay->onDefaultWindowSize = [&] { ++size; };
    f.pressOn (*f.overlay->aboutLabel);
    f.pressOn (*f.overlay->tutorialLabel);
    f.pressOn (*f.overlay->defaultSizeLabel);
    f.pressOn (*f.overlay->themeLabel); // any other component: nothing
    EXPECT_EQ (about, 1);
    EXPECT_EQ (tutorial, 1);
    EXPECT_EQ (size, 1);

    f.pressOn (*f.overlay->manualLabel);
    // The site is a setting of the build; without one there is nothing to open.
    const auto manual = KovoWebAddresses::onlineManual();
    if (manual.isEmpty())
        EXPECT_TRUE (opened.calls.empty());
    else
        EXPECT_EQ (opened.calls, (std::vector<juce::StringArray> { { "xdg-open", manual } }));
}

TEST (KovoEditorSettings, UpdateNoticeShowsANewVersionOpensItsPageAndAcknowledges)
{
    Opened opened;
    SettingsFixture f;
    auto* check = f.processor->checkForUpdates();
    check->manifest = core::bindings::update::parseManifest (
        "{\"version\": \"2.3.0\", \"url\": \"https://downloads.test/kovo/get\", \"enabled\": true}");
    int noticeClicks = 0;
    f.overlay->onUpdateNoticeClicked = [&] { ++noticeClicks; };

    f.overlay->refreshUpdateNotice();
    auto& notice = *f.overlay->updateNotice;
    ASSERT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.text, "NEW VERSION 2.3 IS OUT\nDOWNLOAD IT FREE AT\n");
    EXPECT_EQ (notice.linkText, "downloads.test");
    const int r = f.overlay->getRowHeight();
    EXPECT_EQ (notice.getY(), f.overlay->getHeaderHeight() + 2 * r + 6);
    EXPECT_EQ (f.overlay->tutorialLabel->getY(), notice.getBottom() + r);
    EXPECT_GT (notice.getHeight(), 2 * r); // three lines

    EXPECT_TRUE (check->shouldShowIndicator());
    f.pressOn (notice);
    ASSERT_EQ (opened.calls.size(), 1u);
    EXPECT_EQ (opened.calls[0], (juce::StringArray { "xdg-open", "https://downloads.test/kovo/get" }));
    EXPECT_FALSE (check->shouldShowIndicator());
    EXPECT_EQ (noticeClicks, 1);

    // An unsafe page is no update: no notice, nothing opened.
    for (const char* url : { "https://downloads.test/$(id)", "https://downloads.test/a b", "http://downloads.test/",
                             "https://downloads.test/`x`", "https://downloads.test/\"q\"" })
    {
        check->manifest->url = url;
        check->manifest->version = "2.9.0";
        f.overlay->refreshUpdateNotice();
        EXPECT_FALSE (notice.isVisible()) << url;
        f.pressOn (notice);
        EXPECT_EQ (opened.calls.size(), 1u) << url;
    }
}

TEST (KovoEditorSettings, AnUnpluggedInputStaysListedLastSelectedAndGreyed)
{
    SettingsFixture f (juce::AudioProcessor::wrapperType_Standalone);
    auto& input = f.processor->getStandaloneMidiInput();
    input.setVirtualInputAvailable (true);
    input.selectDevice (juce::MidiDeviceInfo ("Gone Keyboard", "gone-id"));
    f.overlay->refreshMidiInputDevices();

    const auto& items = f.overlay->midiPortDropdown->getItems();
    ASSERT_GE (items.size(), 2);
    EXPECT_EQ (items[0].text, "KOVO Input");
    EXPECT_EQ (items.getLast().text, "Gone Keyboard");
    EXPECT_EQ (items.getLast().id, items.size() - 1);
    EXPECT_EQ (f.overlay->midiPortDropdown->getSelectedId(), items.getLast().id);
    EXPECT_EQ (f.overlay->midiPortDropdown->getTextColour(), juce::Colour (f.processor->getColourScheme()[ColorScheme::TextInactive]));

    f.overlay->midiPortDropdown->onChange (items.getLast().id); // the greyed item does nothing
    EXPECT_EQ (input.getSelectedName(), "Gone Keyboard");

    f.overlay->midiPortDropdown->onChange (0); // the own input port
    EXPECT_TRUE (input.isVirtualInputSelected());
    EXPECT_EQ (f.overlay->midiPortDropdown->getSelectedId(), 0);
    EXPECT_EQ (f.overlay->midiPortDropdown->getTextColour(), juce::Colour (f.processor->getColourScheme()[ColorScheme::Accent]));
}

TEST (KovoEditorSettings, PaintsTitleCrossLinesAndFrameInTheSchemeColours)
{
    SettingsFixture f;
    PaintLookAndFeel laf;
    f.overlay->setVisible (true);
    f.overlay->resized();
    const auto image = renderWith (*f.overlay, laf);
    const int H = f.overlay->getHeaderHeight(), cw = 1210 / 3;
    EXPECT_GT (countNear (image.getClippedImage ({ 0, 0, 200, H }), Ink::accent, 90), 30); // "SETTINGS"
    EXPECT_EQ (image.getPixelAt (cw, H + 200), Ink::fill);      // column separator
    EXPECT_EQ (image.getPixelAt (cw + 3, H - 1), Ink::fill);    // line under the header
    EXPECT_GT (countNear (image.getClippedImage (f.overlay->closeButton.getBounds()), Ink::textPrimary, 90), 10);
    EXPECT_EQ (image.getPixelAt (600, 0).getGreen(), Ink::border.getGreen()); // frame along the top
}

TEST (KovoEditorSettings, ReportExportFailsVisiblyWhenNeitherFolderCanBeWrittenAndOnlyAfterAResult)
{
    SettingsFixture f;
    auto& o = *f.overlay;
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    desktop.deleteRecursively();
    documents.deleteRecursively();
    documents.replaceWithText ("a file where the folder should be");

    f.pressOn (*o.udpExportLabel); // no result yet: nothing
    EXPECT_EQ (o.udpExportLabel->getText(), "SEND DIAGNOSTIC TO SUPPORT");

    UdpTestResult failed;
    failed.reason = "Localhost UDP delivery failed on every probed port (transport blocked).";
    o.showUdpTestResult (failed);
    EXPECT_EQ (o.udpTestAction->getText(), "FAILED");
    EXPECT_TRUE (o.udpExportLabel->isVisible());
    f.pressOn (*o.udpExportLabel);
    EXPECT_EQ (o.udpExportLabel->getText(), "EXPORT FAILED");

    documents.deleteFile();
    documents.createDirectory();
    EXPECT_EQ (SettingsOverlay::writeUdpReport ("x\n", "tessarin-kovo-udptest-test.txt"), "DOCUMENTS");
    EXPECT_EQ (SettingsOverlay::udpReportFileName (juce::Time (2026, 0, 5, 7, 8, 9)), "tessarin-kovo-udptest-2026-01-05-070809.txt");

    UdpTestResult passed;
    passed.passed = true;
    o.showUdpTestResult (passed);
    EXPECT_EQ (o.udpTestAction->getText(), "PASSED");
    EXPECT_FALSE (o.udpExportLabel->isVisible());
}

TEST (KovoEditorSettings, AnimationChoiceIsStoredAndReachesThePad)
{
    SettingsFixture f;
    auto& tree = f.processor->getParameterTree();
    XYPadComponent pad (*tree.getParameter ("topographic_x"), *tree.getParameter ("topographic_y"), tree);
    pad.setSize (200, 200);
    f.overlay->animationDropdown->onChange (0); // no pad yet: only the processor
    EXPECT_EQ (f.processor->xyMapAnimationMode.load(), 0);

    f.overlay->xyPad = &pad;
    f.overlay->animationDropdown->onChange (1);
    EXPECT_EQ (f.processor->xyMapAnimationMode.load(), 1);
    EXPECT_TRUE (pad.ripples->enabled);
    EXPECT_FALSE (pad.spheresWanted);
    f.overlay->animationDropdown->onChange (2);
    EXPECT_EQ (f.processor->xyMapAnimationMode.load(), 2);
    EXPECT_TRUE (pad.spheresWanted);
    f.overlay->animationDropdown->onChange (0);
    EXPECT_FALSE (pad.spheresWanted);
    EXPECT_FALSE (pad.ripples->enabled);
    f.overlay->xyPad = nullptr;
}
