// The update check against a local HTTP server on 127.0.0.1 named in "update-check-url.txt".
#include "support/Eventually.h"
#include "support/RunMessagesUntil.h"
#include "support/LocalHttpServer.h"
#include "unit/editors/EditorMouse.h"
#include "unit/processor/ProcessorTestHost.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/update/ManifestRequest.h"
#include "core/bindings/update/UpdateCheck.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/WebPageOpener.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace core::bindings::update;

namespace
{
juce::String manifestJson (const juce::String& version, const juce::String& url = "https://downloads.test/kovo",
                           bool critical = false)
{
    return "{\"version\": \"" + version + "\", \"url\": \"" + url + "\", \"enabled\": true, \"critical\": "
           + (critical ? "true" : "false") + ", \"min_version\": \"\"}";
}

struct ServerFixture
{
    ServerFixture()
    {
        EXPECT_TRUE (server.start());
        folder = dir.getFile().getChildFile ("Config");
        folder.createDirectory();
        folder.getChildFile ("update-check-url.txt").replaceWithText (server.urlFor ("/manifest.json") + "\n");
    }

    UpdateCheckConfig config() const
    {
        UpdateCheckConfig c;
        c.wrapperType = juce::AudioProcessor::wrapperType_VST3;
        c.configFolder = folder;
        return c;
    }

    std::unique_ptr<UpdateCheck> makeCheck()
    {
        auto check = std::make_unique<UpdateCheck> (config());
        check->onResult = [this] (const UpdateCheckResult& r) { results.push_back (r); };
        return check;
    }

    // Runs one check and pumps the message loop until its thread ended and its posts ran.
    void runCheck (UpdateCheck& check, int maxMs = 5000)
    {
        check.timerCallback();
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
        while (check.isThreadRunning() && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    void writeLastCheck (juce::int64 ms, const juce::String& version = "2.0.0")
    {
        folder.getChildFile ("update-check.json")
            .replaceWithText ("{\"last_check_ms\": " + juce::String (ms) + ", \"version\": \"" + version
                              + "\", \"url\": \"https://downloads.test/kovo\", \"enabled\": true}");
    }

    juce::var marker() const { return juce::JSON::parse (folder.getChildFile ("install-marker.json").loadFileAsString()); }

    LocalHttpServer server;
    juce::TemporaryFile dir;
    juce::File folder;
    std::vector<UpdateCheckResult> results;
};

double millisecondsToDestroy (std::unique_ptr<UpdateCheck>& check)
{
    const auto start = std::chrono::steady_clock::now();
    check.reset();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (KovoUpdateServer, NewerVersionIsReportedStoredAndTheFirstRunFlagSentOnce)
{
    ServerFixture f;
    f.server.body = manifestJson ("2.1.0");
    auto check = f.makeCheck();
    f.runCheck (*check);

    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_TRUE (f.results[0].updateAvailable);
    EXPECT_EQ (f.results[0].version, "2.1");
    EXPECT_TRUE (check->shouldShowIndicator());
    ASSERT_EQ (f.server.requests().size(), 1);
    EXPECT_EQ (f.server.requests()[0], "GET /manifest.json?v=2.0&os=linux&p=vst3&f=1 HTTP/1.1");
    EXPECT_TRUE ((bool) f.marker().getProperty ("install_flag_sent", false));
    EXPECT_FALSE (check->installFlagPending);
    EXPECT_FALSE (check->installFlagClaimed);
    const auto state = juce::JSON::parse (f.folder.getChildFile ("update-check.json").loadFileAsString());
    EXPECT_EQ (state.getProperty ("version", {}).toString(), "2.1.0");
    EXPECT_NEAR ((double) (juce::int64) state.getProperty ("last_check_ms", 0), (double) juce::Time::currentTimeMillis(), 10000.0);

    // An update is known, so the next tick asks again at once, now without the flag.
    f.runCheck (*check);
    ASSERT_EQ (f.server.requests().size(), 2);
    EXPECT_EQ (f.server.requests()[1], "GET /manifest.json?v=2.0&os=linux&p=vst3 HTTP/1.1");
}

TEST (KovoUpdateServer, EqualOrOlderVersionsShowNothing)
{
    for (const char* version : { "2.0.0", "2.0.9", "1.9.9" })
    {
        ServerFixture f;
        f.server.body = manifestJson (version);
        auto check = f.makeCheck();
        f.runCheck (*check);
        ASSERT_EQ (f.results.size(), 1u) << version;
        EXPECT_FALSE (f.results[0].updateAvailable) << version;
        EXPECT_FALSE (check->shouldShowIndicator()) << version;
    }
}

TEST (KovoUpdateServer, CriticalAcknowledgementReachesEveryCheckOfTheProcess)
{
    ServerFixture f;
    f.server.body = manifestJson ("2.2.0", "https://downloads.test/kovo", true);
    auto first = f.makeCheck();
    auto second = f.makeCheck();
    f.runCheck (*first);
    f.runCheck (*second);
    EXPECT_TRUE (first->shouldShowIndicator());
    EXPECT_TRUE (second->shouldShowIndicator());
    f.results.clear();

    first->acknowledgeUpdate();
    EXPECT_TRUE (runMessagesUntil ([&] { return f.results.size() >= 2; }));
    EXPECT_FALSE (first->shouldShowIndicator());
    EXPECT_FALSE (second->shouldShowIndicator());
    EXPECT_EQ (f.results.size(), 2u); // each check reported the change
}

TEST (KovoUpdateServer, BrokenRepliesChangeNothingAndReleaseTheFirstRunClaim)
{
    struct Case { const char* what; int status; juce::String body; };
    juce::String huge = "{\"version\": \"9.0\", \"url\": \"https://downloads.test/kovo\", \"enabled\": true, \"pad\": \"";
    huge << juce::String::repeatedString ("x", 70000) << "\"}";
    const Case cases[] = {
        { "not json", 200, "<html>update</html>" },
        { "no version", 200, "{\"url\": \"https://downloads.test/kovo\", \"enabled\": true}" },
        { "empty body", 200, "" },
        { "error status", 500, manifestJson ("2.5.0") },
        { "larger than 64 KiB", 200, huge },
    };
    for (const auto& c : cases)
    {
        ServerFixture f;
        f.server.status = c.status;
        f.server.body = c.body;
        auto check = f.makeCheck();
        f.runCheck (*check);
        EXPECT_EQ (f.server.requests().size(), 1) << c.what;
        EXPECT_TRUE (f.results.empty()) << c.what;
        EXPECT_FALSE (check->manifest.has_value()) << c.what;
        EXPECT_EQ (check->lastCheckMs, 0) << c.what;
        EXPECT_FALSE (f.folder.getChildFile ("update-check.json").exists()) << c.what;
        EXPECT_TRUE (check->installFlagPending) << c.what;
        EXPECT_FALSE (check->installFlagClaimed) << c.what;
        EXPECT_FALSE ((bool) f.marker().getProperty ("install_flag_sent", true)) << c.what;

        // A failed check leaves the time alone, so the next tick asks again, again with the flag.
        f.server.status = 200;
        f.server.body = manifestJson ("2.1.0");
        f.runCheck (*check);
        EXPECT_TRUE (f.server.requests()[1].contains ("&f=1")) << c.what;
        EXPECT_TRUE (check->getResult().updateAvailable) << c.what;
    }
}

TEST (KovoUpdateServer, AWeekBetweenChecksUnlessAnUpdateIsKnownOrTheClockWentBack)
{
    const juce::int64 day = 24LL * 60 * 60 * 1000;
    struct Case { juce::int64 ago; const char* storedVersion; bool asks; const char* why; };
    const Case cases[] = {
        { 6 * day, "2.0.0", false, "6 days, nothing new" },
        { 8 * day, "2.0.0", true, "8 days" },
        { -day, "2.0.0", true, "stored time in the future" },
        { day, "2.4.0", true, "an update is known" },
    };
    for (const auto& c : cases)
    {
        ServerFixture f;
        f.server.body = manifestJson ("2.0.0");
        f.writeLastCheck (juce::Time::currentTimeMillis() - c.ago, c.storedVersion);
        auto check = f.makeCheck();
        f.runCheck (*check);
        EXPECT_EQ (f.server.requests().size(), c.asks ? 1 : 0) << c.why;
    }
}

TEST (KovoUpdateServer, TwoInstancesInOneProcessSendTheFirstRunFlagOnce)
{
    ServerFixture f;
    f.server.mode = LocalHttpServer::Mode::slowBody; // keeps the first request open
    f.server.slowStepMs = 5;
    f.server.body = manifestJson ("2.0.0");
    auto first = f.makeCheck();
    auto second = f.makeCheck();
    first->timerCallback();
    second->timerCallback();
    EXPECT_TRUE (first->installFlagClaimed);
    EXPECT_FALSE (second->installFlagClaimed);
    f.runCheck (*first);
    f.runCheck (*second);
    const auto requests = f.server.requests();
    ASSERT_EQ (requests.size(), 2);
    EXPECT_TRUE (requests[0].contains ("&f=1") != requests[1].contains ("&f=1")) << requests.joinIntoString ("\n");
    EXPECT_TRUE ((bool) f.marker().getProperty ("install_flag_sent", false));
}

TEST (KovoUpdateServer, NoEndpointOrAnOutsideEndpointAsksNothing)
{
    // Servers listen where the refused addresses point (127.0.0.2, and localhost, which names
    // 127.0.0.1), so a request the rule let through would arrive there.
    LocalHttpServer elsewhere, localhost;
    elsewhere.body = localhost.body = manifestJson ("2.5.0");
    ASSERT_TRUE (elsewhere.start ("127.0.0.2"));
    ASSERT_TRUE (localhost.start ("127.0.0.1"));
    struct Case { juce::String endpoint; const char* why; };
    const Case cases[] = {
        { "", "no endpoint" },
        { elsewhere.urlFor ("/manifest.json"), "plain http to another address than 127.0.0.1" },
        { "file:///etc/hostname", "not a web address" },
        { "http://localhost:" + juce::String (localhost.getPort()) + "/m", "plain http to a host name" },
    };
    for (const auto& c : cases)
    {
        ServerFixture f;
        f.server.body = manifestJson ("2.5.0");
        f.folder.getChildFile ("update-check-url.txt").replaceWithText (c.endpoint);
        auto check = f.makeCheck();
        f.runCheck (*check);
        EXPECT_EQ (f.server.connectionCount(), 0) << c.why;
        EXPECT_EQ (elsewhere.connectionCount(), 0) << c.why;
        EXPECT_EQ (localhost.connectionCount(), 0) << c.why;
        EXPECT_TRUE (f.results.empty()) << c.why;
        EXPECT_FALSE (check->installFlagClaimed) << c.why;
    }

    // Both listen: a connection made to them arrives.
    for (auto* server : { &elsewhere, &localhost })
    {
        juce::StreamingSocket client;
        ASSERT_TRUE (client.connect (server == &elsewhere ? "127.0.0.2" : "localhost", server->getPort(), 2000));
        EXPECT_TRUE (eventually ([server] { return server->connectionCount() == 1; }));
    }
}

// A silent server never answers, so a request that was not aborted would hold its thread until the
// request's own connection timeout; an owner that waited for it would take that long to go.
constexpr double heldUpMs = ManifestRequest::connectionTimeoutMs / 2.0;

TEST (KovoUpdateServer, SilentOrSlowServersNeverHoldUpTheCheckOwner)
{
    struct Case { const char* what; LocalHttpServer::Mode mode; };
    const Case cases[] = { { "never answers", LocalHttpServer::Mode::silent }, { "trickles", LocalHttpServer::Mode::slowBody } };
    for (const auto& c : cases)
    {
        ServerFixture f;
        f.server.mode = c.mode;
        f.server.slowStepMs = 300;
        f.server.body = manifestJson ("2.5.0");
        auto check = f.makeCheck();
        check->timerCallback();
        // The server holds the request: its body, if any, comes a byte per 300 ms.
        ASSERT_TRUE (eventually ([&] { return f.server.requests().size() == 1; })) << c.what;
        EXPECT_TRUE (check->isThreadRunning()) << c.what;
        EXPECT_LT (millisecondsToDestroy (check), heldUpMs) << c.what;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_TRUE (f.results.empty()) << c.what;
    }
}

TEST (KovoUpdateServer, BadgeAndNoticeFollowTheCheckAsTheEditorShowsThem)
{
    struct Case { const char* manifest; bool shown; const char* why; };
    const Case cases[] = {
        { "{\"version\": \"2.4.0\", \"url\": \"https://downloads.test/kovo\", \"enabled\": true}", true, "newer" },
        { "{\"version\": \"2.0.3\", \"url\": \"https://downloads.test/kovo\", \"enabled\": true}", false, "same" },
        { "{\"version\": \"2.4.0\", \"url\": \"https://downloads.test/$(id)\", \"enabled\": true}", false, "unsafe page" },
        { "{\"version\": \"2.4.0\", \"url\": \"https://downloads.test/kovo\", \"enabled\": true, \"critical\": true}", true, "critical" },
    };
    for (const auto& c : cases)
    {
        std::vector<juce::StringArray> opened;
        WebPageOpener::setLauncher ([&] (const juce::StringArray& a) {
            opened.push_back (a);
            return true;
        });
        LocalHttpServer server;
        server.body = c.manifest;
        ASSERT_TRUE (server.start());
        const auto config = core::bindings::filesystem::getDataRootFolder().getChildFile ("Config");
        config.deleteRecursively();
        config.createDirectory();
        config.getChildFile ("update-check-url.txt").replaceWithText (server.urlFor ("/manifest.json"));

        auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        SettingsButton gear;
        SettingsOverlay overlay (processor->getParameterTree(), *processor);
        overlay.setBounds (0, 0, 1210, 448);
        auto* check = processor->checkForUpdates();
        // The editor's wiring: the badge from the indicator, the notice refreshed on each report.
        check->onResult = [&] (const UpdateCheckResult&) {
            gear.setUpdateAvailable (check->shouldShowIndicator());
            overlay.refreshUpdateNotice();
        };
        overlay.onUpdateNoticeClicked = [&] { gear.setUpdateAvailable (check->shouldShowIndicator()); };
        gear.setUpdateAvailable (check->shouldShowIndicator());
        EXPECT_FALSE (gear.updateAvailable) << c.why;

        check->timerCallback();
        const auto until = juce::Time::getMillisecondCounter() + 5000;
        while ((check->isThreadRunning() || ! check->manifest.has_value()) && juce::Time::getMillisecondCounter() < until)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_EQ (gear.updateAvailable, c.shown) << c.why;
        EXPECT_EQ (overlay.updateNotice->isVisible(), c.shown) << c.why;

        if (c.shown)
        {
            overlay.mouseDown (editors_test::mouseAt (*overlay.updateNotice, 3.0f, 3.0f));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (opened.size(), 1u) << c.why;
            EXPECT_FALSE (gear.updateAvailable) << c.why; // acknowledged (the critical one in this process)
        }
        else
        {
            EXPECT_TRUE (opened.empty()) << c.why;
        }
        check->onResult = nullptr;
        WebPageOpener::setLauncher (nullptr);
    }
}

TEST (KovoUpdateServer, RedirectsAreFollowedOnlyToAddressesTheEndpointRuleAllows)
{
    // The target server listens where each refused address leads.
    struct Case { const char* what; const char* targetAddress; juce::String (*location) (const LocalHttpServer& target); bool followed; };
    const Case cases[] = {
        { "127.0.0.1", "127.0.0.1", [] (const LocalHttpServer& t) { return t.urlFor ("/moved.json"); }, true },
        { "another loopback address", "127.0.0.2", [] (const LocalHttpServer& t) { return t.urlFor ("/moved.json"); }, false },
        { "a host name", "127.0.0.1", [] (const LocalHttpServer& t) { return "http://localhost:" + juce::String (t.getPort()) + "/moved.json"; }, false },
        { "a user part", "127.0.0.1", [] (const LocalHttpServer& t) { return "http://kovo@127.0.0.1:" + juce::String (t.getPort()) + "/moved.json"; }, false },
        { "a relative path", "127.0.0.1", [] (const LocalHttpServer&) { return juce::String ("moved.json"); }, false },
    };
    for (const auto& c : cases)
    {
        ServerFixture f;
        LocalHttpServer target;
        target.body = manifestJson ("2.1.0");
        ASSERT_TRUE (target.start (c.targetAddress)) << c.what;
        f.server.status = 302;
        f.server.location = c.location (target);
        auto check = f.makeCheck();
        f.runCheck (*check);

        EXPECT_EQ (f.server.requests().size(), 1) << c.what;
        EXPECT_EQ (target.connectionCount(), c.followed ? 1 : 0) << c.what;
        EXPECT_EQ (f.results.size(), c.followed ? 1u : 0u) << c.what;
        if (c.followed && f.results.size() == 1)
        {
            EXPECT_TRUE (target.requests()[0].startsWith ("GET /moved.json HTTP/1.1")) << c.what;
            EXPECT_TRUE (f.results[0].updateAvailable) << c.what;
        }
    }
}

TEST (KovoUpdateServer, AtMostFiveRedirectsAreFollowed)
{
    ServerFixture f;
    f.server.status = 302;
    f.server.location = "/manifest.json?again=1"; // the same server, by an absolute path
    auto check = f.makeCheck();
    f.runCheck (*check);
    EXPECT_EQ (f.server.requests().size(), 1 + ManifestRequest::maxRedirects);
    EXPECT_EQ (f.server.requests()[ManifestRequest::maxRedirects], "GET /manifest.json?again=1 HTTP/1.1");
    EXPECT_TRUE (f.results.empty());
    EXPECT_EQ (check->lastCheckMs, 0);
}
