// The generator's UDP self-test on the real loopback ports of the link: with nothing running, with
// a coordinator on 19610, with ports held by foreign sockets and by the generator itself, and
// through the settings page with its report file.
#include "unit/editors/EditorMouse.h"

#include "coordinator/LumoProcessor.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/UdpSelfTest.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/link/UdpMidiSender.h"
#include "link/LinkSocket.h"
#include "support/RunMessagesUntil.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
// Plain sockets bound to link ports, as another program would hold them.
struct ForeignSockets
{
    ForeignSockets (int first, int last)
    {
        for (int port = first; port <= last; ++port)
        {
            auto s = std::make_unique<juce::DatagramSocket> (false);
            EXPECT_TRUE (bindLoopbackSocket (*s, port)) << port;
            sockets.push_back (std::move (s));
        }
    }
    std::vector<std::unique_ptr<juce::DatagramSocket>> sockets;
};

const UdpPortScanEntry& entryFor (const UdpTestResult& r, int port)
{
    return r.scan[(size_t) (port - UdpSelfTest::firstPort)];
}

juce::StringArray probeLines (const juce::String& report)
{
    juce::StringArray lines, probes;
    lines.addLines (report);
    for (const auto& l : lines)
        if (l.startsWith ("  [") && l.contains ("] port "))
            probes.add (l);
    return probes;
}

std::vector<std::pair<juce::String, int>> probed (const UdpTestResult& r)
{
    std::vector<std::pair<juce::String, int>> v;
    for (const auto& p : r.probes)
        v.emplace_back (p.className, p.port);
    return v;
}

} // namespace

TEST (KovoUdpSelfTest, PortClassesFollowThePortPlan)
{
    struct Case { int port; const char* name; };
    const Case cases[] = { { 19610, "LUMO" }, { 19611, "other" }, { 19612, "PEXA-assigned" }, { 19647, "PEXA-assigned" },
                           { 19648, "KOVO-assigned" }, { 19653, "KOVO-assigned" }, { 19654, "PEXA-preassign" },
                           { 19689, "PEXA-preassign" }, { 19690, "KOVO-preassign" }, { 19696, "KOVO-preassign" } };
    for (const auto& c : cases)
        EXPECT_EQ (UdpSelfTest::portClassName (c.port), c.name) << c.port;
}

TEST (KovoUdpSelfTest, NothingRunningEveryPortIsFreeAndAllThreeProbesArrive)
{
    const auto r = UdpSelfTest::run (0, 0);
    ASSERT_EQ (r.scan.size(), 87u);
    for (size_t i = 0; i < r.scan.size(); ++i)
    {
        EXPECT_EQ (r.scan[i].port, 19610 + (int) i);
        EXPECT_EQ (r.scan[i].status, UdpPortScanEntry::bindable) << r.scan[i].port;
        EXPECT_EQ (r.scan[i].className, UdpSelfTest::portClassName (r.scan[i].port));
    }
    EXPECT_EQ (probed (r), (std::vector<std::pair<juce::String, int>> { { "LUMO", 19610 }, { "PEXA-assigned", 19612 }, { "KOVO-assigned", 19648 } }));
    for (const auto& p : r.probes)
    {
        EXPECT_TRUE (p.sent && p.received && p.delivered) << p.port;
        EXPECT_EQ (p.error, 0);
    }
    EXPECT_TRUE (r.passed);
    EXPECT_EQ (r.reason, "Localhost UDP delivery confirmed, and KOVO/PEXA port ranges have free ports.");

    const auto report = UdpSelfTest::buildReport (r, "2.0.0", "VST3");
    EXPECT_TRUE (report.endsWith ("\n"));
    juce::StringArray lines;
    lines.addLines (report.dropLastCharacters (1));
    EXPECT_EQ (lines[0], juce::String::fromUTF8 ("Tessarin Kovo \xe2\x80\x94 UDP Connectivity Diagnostic"));
    EXPECT_EQ (lines[1], juce::String::repeatedString ("=", 42));
    EXPECT_TRUE (lines[2].startsWith ("Generated : "));
    EXPECT_EQ (lines[3], "KOVO version: 2.0.0");
    EXPECT_EQ (lines[4], "Wrapper    : VST3");
    EXPECT_EQ (lines[5], "OS         : " + juce::SystemStats::getOperatingSystemName() + " (Linux (Desktop))");
    EXPECT_FALSE (lines[5].contains ("Windows"));
    EXPECT_EQ (lines[6], "CPU arch   : " + juce::SystemStats::getCpuModel().trim());
    EXPECT_EQ (lines[8], "VERDICT    : OK");
    EXPECT_EQ (lines[9], "Reason     : " + r.reason);
    EXPECT_TRUE (lines[11].startsWith ("IMPORTANT"));
    EXPECT_TRUE (lines.contains ("KOVO's own live ports: assigned=0 preassign=0"));
    EXPECT_EQ (probeLines (report), (juce::StringArray { "  [LUMO] port 19610: DELIVERED", "  [PEXA-assigned] port 19612: DELIVERED",
                                                          "  [KOVO-assigned] port 19648: DELIVERED" }));
    EXPECT_TRUE (lines.contains ("Port scan 19610-19696: 87 bindable, 0 occupied, 0 held by this KOVO"));
    EXPECT_FALSE (report.contains ("Occupied ports"));
    EXPECT_EQ (lines[lines.size() - 2], "Likely cause:");
    EXPECT_TRUE (lines[lines.size() - 1].startsWith ("  No blocking detected."));
}

TEST (KovoUdpSelfTest, ACoordinatorOn19610IsReportedOccupiedAndNotProbed)
{
    LumoProcessor lumo;
    lumo.prepareToPlay (48000.0, 512);
    ASSERT_EQ (lumo.getStatus(), LumoProcessor::statusReady);

    const auto r = UdpSelfTest::run (0, 0);
    EXPECT_EQ (entryFor (r, 19610).status, UdpPortScanEntry::occupied);
    EXPECT_EQ (entryFor (r, 19610).error, EADDRINUSE);
    EXPECT_EQ (probed (r), (std::vector<std::pair<juce::String, int>> { { "PEXA-assigned", 19612 }, { "KOVO-assigned", 19648 } }));
    EXPECT_TRUE (r.passed);

    const auto report = UdpSelfTest::buildReport (r, "2.0.0", "VST3");
    EXPECT_TRUE (report.contains ("Port scan 19610-19696: 86 bindable, 1 occupied, 0 held by this KOVO\n"));
    EXPECT_TRUE (report.contains ("  Occupied ports (unavailable to KOVO):\n    19610 [LUMO] err " + juce::String (EADDRINUSE) + "\n"));
    lumo.releaseResources();
}

TEST (KovoUdpSelfTest, PortsHeldByForeignSocketsAreSkippedAndFullRangesFailTheTest)
{
    {
        ForeignSockets held (19612, 19612);
        const auto r = UdpSelfTest::run (0, 0);
        EXPECT_EQ (entryFor (r, 19612).status, UdpPortScanEntry::occupied);
        EXPECT_EQ (entryFor (r, 19612).error, EADDRINUSE);
        EXPECT_EQ (probed (r)[1], (std::pair<juce::String, int> { "PEXA-assigned", 19613 }));
        EXPECT_TRUE (r.passed);
    }
    {
        ForeignSockets held (19612, 19647);
        const auto r = UdpSelfTest::run (0, 0);
        EXPECT_EQ (probed (r), (std::vector<std::pair<juce::String, int>> { { "LUMO", 19610 }, { "KOVO-assigned", 19648 } }));
        EXPECT_FALSE (r.passed);
        EXPECT_EQ (r.reason, juce::String::fromUTF8 ("Receiver port range (19612-19647) is fully occupied \xe2\x80\x94 no port available for an PEXA."));
        const auto report = UdpSelfTest::buildReport (r, "2.0.0", "VST3");
        EXPECT_TRUE (report.contains ("VERDICT    : NOK\n"));
        EXPECT_TRUE (report.contains ("51 bindable, 36 occupied, 0 held by this KOVO"));
        EXPECT_TRUE (report.contains ("    19647 [PEXA-assigned] err " + juce::String (EADDRINUSE) + "\n"));
        EXPECT_TRUE (report.contains ("  One or more required port ranges are fully occupied/unbindable."));
    }
    {
        ForeignSockets held (19648, 19653);
        const auto r = UdpSelfTest::run (0, 0);
        EXPECT_FALSE (r.passed);
        EXPECT_EQ (r.reason, juce::String::fromUTF8 ("KOVO broadcast port range (19648-19653) is fully occupied \xe2\x80\x94 no port available for KOVO."));
    }
}

TEST (KovoUdpSelfTest, TheGeneratorsOwnPortIsHeldNotBoundAndNotProbed)
{
    auto r = UdpSelfTest::run (19648, 19690);
    EXPECT_EQ (entryFor (r, 19648).status, UdpPortScanEntry::heldByThisGenerator);
    EXPECT_EQ (entryFor (r, 19690).status, UdpPortScanEntry::bindable);
    EXPECT_EQ (probed (r)[2], (std::pair<juce::String, int> { "KOVO-assigned", 19649 }));
    auto report = UdpSelfTest::buildReport (r, "2.0.0", "VST3");
    EXPECT_TRUE (report.contains ("KOVO's own live ports: assigned=19648 preassign=19690\n"));
    EXPECT_TRUE (report.contains ("86 bindable, 0 occupied, 1 held by this KOVO"));

    r = UdpSelfTest::run (0, 19690); // not yet assigned: the pre-assignment port is the own one
    EXPECT_EQ (entryFor (r, 19690).status, UdpPortScanEntry::heldByThisGenerator);
    EXPECT_EQ (probed (r)[2], (std::pair<juce::String, int> { "KOVO-assigned", 19648 }));
}

TEST (KovoUdpSelfTest, ProbeOfAPortInUseReportsTheBindErrorAndSendsNothing)
{
    ForeignSockets held (19620, 19620);
    const auto p = UdpSelfTest::probe (19620, "PEXA-assigned");
    EXPECT_FALSE (p.sent);
    EXPECT_FALSE (p.delivered);
    EXPECT_EQ (p.error, EADDRINUSE);
    UdpTestResult r;
    r.probes = { p };
    EXPECT_EQ (probeLines (UdpSelfTest::buildReport (r, "2.0.0", "VST3")),
               juce::StringArray { "  [PEXA-assigned] port 19620: SEND-FAILED (err " + juce::String (EADDRINUSE) + ")" });
    // Nothing read back from a sent datagram is "sent but not received".
    r.probes[0].sent = true;
    r.probes[0].error = 0;
    EXPECT_EQ (probeLines (UdpSelfTest::buildReport (r, "2.0.0", "VST3")), juce::StringArray { "  [PEXA-assigned] port 19620: SENT-BUT-NOT-RECEIVED" });
    EXPECT_TRUE (UdpSelfTest::buildReport (r, "2.0.0", "VST3").contains ("  Localhost UDP delivery failed even though binding may have succeeded."));
}

TEST (KovoUdpSelfTest, SettingsPageRunsTheTestOnTheLiveGeneratorAndExportsTheReportAfterAFailure)
{
    LumoProcessor lumo;
    lumo.prepareToPlay (48000.0, 512);
    ASSERT_EQ (lumo.getStatus(), LumoProcessor::statusReady);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto generator = std::make_unique<TessarinKovoProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto* sender = generator->getLinkSender();
    ASSERT_NE (sender, nullptr);
    generator->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    ASSERT_TRUE (runMessagesUntil ([&] {
        generator->processBlock (audio, midi);
        return sender->assignedPort.load() != 0;
    }, 10000));
    ASSERT_EQ (sender->assignedPort.load(), 19648);
    const int preassign = sender->initialPort;

    auto overlay = std::make_unique<SettingsOverlay> (generator->getParameterTree(), *generator);
    overlay->setBounds (0, 0, 1210, 448);
    overlay->setVisible (true);
    auto press = [&] (juce::Label& l) { overlay->mouseDown (editors_test::mouseAt (l, 2.0f, 2.0f)); };

    press (*overlay->udpExportLabel); // no result yet: nothing
    EXPECT_FALSE (overlay->udpResultAvailable);

    press (*overlay->udpTestAction);
    EXPECT_TRUE (overlay->udpTestRunning);
    EXPECT_EQ (overlay->udpTestAction->getText(), "TESTING...");
    press (*overlay->udpTestAction); // ignored while running
    ASSERT_TRUE (runMessagesUntil ([&] { return ! overlay->udpTestRunning; }, 10000));
    EXPECT_EQ (overlay->udpTestAction->getText(), "PASSED");
    EXPECT_FALSE (overlay->udpExportLabel->isVisible());
    const auto& r = overlay->lastUdpTestResult;
    EXPECT_EQ (r.assignedPort, 19648);
    EXPECT_EQ (r.preassignPort, preassign);
    EXPECT_EQ (entryFor (r, 19648).status, UdpPortScanEntry::heldByThisGenerator);
    EXPECT_EQ (entryFor (r, 19610).status, UdpPortScanEntry::occupied);
    EXPECT_NE (entryFor (r, preassign).status, UdpPortScanEntry::heldByThisGenerator); // scanned like any other

    {
        ForeignSockets held (19612, 19647);
        press (*overlay->udpTestAction);
        ASSERT_TRUE (runMessagesUntil ([&] { return ! overlay->udpTestRunning; }, 10000));
    }
    EXPECT_EQ (overlay->udpTestAction->getText(), "FAILED");
    ASSERT_TRUE (overlay->udpExportLabel->isVisible());
    EXPECT_EQ (overlay->udpExportLabel->getY(), overlay->getHeaderHeight() + 6 + 5 * overlay->getRowHeight());

    // No Desktop folder here: the report goes to Documents, then to the Desktop once it exists.
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    desktop.deleteRecursively();
    press (*overlay->udpExportLabel);
    EXPECT_EQ (overlay->udpExportLabel->getText(), "SAVED TO DOCUMENTS");
    auto reports = documents.findChildFiles (juce::File::findFiles, false, "tessarin-kovo-udptest-*.txt");
    ASSERT_EQ (reports.size(), 1);
    EXPECT_TRUE (reports[0].getFileName().matchesWildcard ("tessarin-kovo-udptest-20??-??-??-??????.txt", false));
    juce::MemoryBlock bytes;
    reports[0].loadFileAsData (bytes);
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("Tessarin Kovo ")); // no byte-order mark
    EXPECT_TRUE (text.contains ("VERDICT    : NOK\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").contains ("\n"));
    EXPECT_TRUE (text.contains ("Wrapper    : VST3\r\n"));
    EXPECT_TRUE (text.contains ("KOVO's own live ports: assigned=19648 preassign=" + juce::String (preassign) + "\r\n"));

    desktop.createDirectory();
    press (*overlay->udpExportLabel);
    EXPECT_EQ (overlay->udpExportLabel->getText(), "SAVED TO DESKTOP");
    EXPECT_EQ (desktop.findChildFiles (juce::File::findFiles, false, "tessarin-kovo-udptest-*.txt").size(), 1);
    EXPECT_TRUE (runMessagesUntil ([&] { return overlay->udpExportLabel->getText() == "SEND DIAGNOSTIC TO SUPPORT"; }, 10000));
    EXPECT_EQ (overlay->udpExportLabel->getText(), "SEND DIAGNOSTIC TO SUPPORT");

    // A new run hides the export row until its result arrives; closing the page mid-test is safe.
    press (*overlay->udpTestAction);
    EXPECT_FALSE (overlay->udpExportLabel->isVisible());
    overlay.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    generator.reset();
    lumo.releaseResources();
}
