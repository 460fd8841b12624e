// Update check without the network: version rules, manifests, results, badge rules, state files,
// request addresses and which addresses may be asked or opened.
#include "core/bindings/update/InstallFlagGuard.h"
#include "support/RunMessagesUntil.h"
#include "core/bindings/update/ManifestRequest.h"
#include "core/bindings/update/UpdateCheck.h"
#include "core/bindings/update/VersionNumbers.h"
#include "core/bindings/update/WebAddressRules.h"

#include <gtest/gtest.h>

using namespace core::bindings::update;

namespace
{
struct ConfigFolder
{
    juce::TemporaryFile dir;
    juce::File folder() const { return dir.getFile().getChildFile ("Config"); }

    UpdateCheckConfig config (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3) const
    {
        UpdateCheckConfig c;
        c.currentVersion = "2.0.0";
        c.wrapperType = type;
        c.configFolder = folder();
        return c;
    }

    void write (const juce::String& name, const juce::String& text) const
    {
        folder().createDirectory();
        folder().getChildFile (name).replaceWithText (text);
    }
    juce::var read (const juce::String& name) const { return juce::JSON::parse (folder().getChildFile (name).loadFileAsString()); }
};

juce::String manifestJson (const juce::String& version, const juce::String& url, bool enabled, bool critical = false,
                           const juce::String& minVersion = {})
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("version", version);
    o->setProperty ("url", url);
    o->setProperty ("enabled", enabled);
    o->setProperty ("critical", critical);
    o->setProperty ("min_version", minVersion);
    return juce::JSON::toString (juce::var (o));
}

UpdateManifest manifest (const juce::String& version, const juce::String& url = "https://downloads.test/kovo", bool enabled = true,
                         bool critical = false, const juce::String& minVersion = {})
{
    return *parseManifest (manifestJson (version, url, enabled, critical, minVersion));
}
} // namespace

TEST (KovoUpdateRules, VersionsCompareByMajorAndMinorOnly)
{
    struct Case { const char* a; const char* b; int order; };
    const Case cases[] = { { "2.1.0", "2.0.0", 1 }, { "2.0.5", "2.0.0", 0 }, { "2.1.9", "2.1.0", 0 }, { "1.9", "2.0", -1 },
                           { " 3 ", "2.99", 1 }, { "10.0", "9.9", 1 }, { "2.x", "2.0", 0 }, { "", "0.0", 0 }, { "2.1beta", "2.1", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (compareVersions (c.a, c.b), c.order) << c.a << " vs " << c.b;

    EXPECT_EQ (formatMajorMinor ("2.0.0"), "2.0");
    EXPECT_EQ (formatMajorMinor ("3"), "3.0");
    EXPECT_EQ (formatMajorMinor ("v2.1"), "0.1");
    EXPECT_EQ (parseMajorMinor ("  12.34.56 "), std::make_pair (12, 34));
}

TEST (KovoUpdateRules, ManifestNeedsAnObjectWithAVersion)
{
    EXPECT_FALSE (parseManifest ("").has_value());
    EXPECT_FALSE (parseManifest ("not json").has_value());
    EXPECT_FALSE (parseManifest ("[1, 2]").has_value());
    EXPECT_FALSE (parseManifest ("{\"version\": \"  \"}").has_value());
    EXPECT_FALSE (parseManifest ("{\"url\": \"https://a.test\"}").has_value());

    const auto m = parseManifest ("{\"version\": \" 2.1.0 \"}");
    ASSERT_TRUE (m.has_value());
    EXPECT_EQ (m->version, "2.1.0");
    EXPECT_EQ (m->url, "");
    EXPECT_FALSE (m->enabled);
    EXPECT_FALSE (m->critical);
    EXPECT_EQ (m->min_version, "");
}

TEST (KovoUpdateRules, ResultOffersOnlyEnabledNewerVersionsWithAnOpenablePage)
{
    struct Case { UpdateManifest m; bool available; const char* why; };
    const Case cases[] = {
        { manifest ("2.1.0"), true, "newer minor" },
        { manifest ("2.1.0", "https://downloads.test/kovo", false), false, "not enabled" },
        { manifest ("2.1.0", ""), false, "no page" },
        { manifest ("2.0.5"), false, "same major and minor" },
        { manifest ("1.9.0"), false, "older" },
        { manifest ("3.0"), true, "newer major" },
        { manifest ("2.1.0", "https://downloads.test/kovo", true, false, "2.0"), false, "running min_version" },
        { manifest ("2.1.0", "https://downloads.test/kovo", true, false, "2.1"), true, "below min_version" },
        { manifest ("2.1.0", "http://downloads.test/kovo"), false, "page not https" },
        { manifest ("2.1.0", "https://downloads.test/$(touch x)"), false, "page with $(...)" },
        { manifest ("2.1.0", "https://downloads.test/a b"), false, "page with a space" },
    };
    for (const auto& c : cases)
    {
        ConfigFolder dir;
        UpdateCheck check (dir.config());
        check.manifest = c.m;
        const auto r = check.getResult();
        EXPECT_EQ (r.updateAvailable, c.available) << c.why;
        EXPECT_EQ (check.shouldShowIndicator(), c.available) << c.why;
        EXPECT_EQ (r.version, formatMajorMinor (c.m.version));
        EXPECT_EQ (r.url, c.m.url);
    }
    ConfigFolder dir;
    UpdateCheck check (dir.config());
    const auto none = check.getResult();
    EXPECT_FALSE (none.updateAvailable);
    EXPECT_EQ (none.version, "");
}

TEST (KovoUpdateRules, AcknowledgedNoticeStaysHiddenAcrossRestartsUntilANewerOne)
{
    ConfigFolder dir;
    {
        UpdateCheck check (dir.config());
        check.manifest = manifest ("2.1.3");
        check.saveState();
        EXPECT_TRUE (check.shouldShowIndicator());
        check.acknowledgeUpdate();
        EXPECT_FALSE (check.shouldShowIndicator());
    }
    EXPECT_EQ (dir.read ("update-check.json").getProperty ("acknowledged_version", {}).toString(), "2.1");
    {
        UpdateCheck restarted (dir.config());
        EXPECT_EQ (restarted.acknowledgedVersion, "2.1");
        EXPECT_FALSE (restarted.shouldShowIndicator());
        restarted.manifest = manifest ("2.2.0");
        EXPECT_TRUE (restarted.shouldShowIndicator());
    }
}

TEST (KovoUpdateRules, AcknowledgedCriticalNoticeIsHiddenInThisProcessOnlyAndEverywhereInIt)
{
    ConfigFolder dir;
    int otherResults = 0;
    {
        UpdateCheck first (dir.config());
        UpdateCheck second (dir.config());
        second.onResult = [&] (const UpdateCheckResult& r) { otherResults += r.updateAvailable ? 1 : 0; };
        first.manifest = second.manifest = manifest ("2.1.0", "https://downloads.test/kovo", true, true);
        first.saveState();
        first.acknowledgeUpdate();
        EXPECT_FALSE (first.shouldShowIndicator());
        EXPECT_FALSE (second.shouldShowIndicator()); // same folder, same process
        EXPECT_TRUE (runMessagesUntil ([&] { return otherResults > 0; }));
        EXPECT_EQ (otherResults, 1);

        ConfigFolder elsewhere;
        UpdateCheck other (elsewhere.config());
        other.manifest = first.manifest;
        EXPECT_TRUE (other.shouldShowIndicator()); // acknowledgements are per folder
    }
    // Every check gone: the next one starts a fresh process-wide record, as after a restart. The
    // stored acknowledgement does not hide a critical notice.
    UpdateCheck restarted (dir.config());
    EXPECT_TRUE (restarted.shouldShowIndicator());
}

TEST (KovoUpdateRules, InstallMarkerIsWrittenOnFirstRunAndReadAfterwards)
{
    ConfigFolder dir;
    {
        UpdateCheck check (dir.config());
        EXPECT_TRUE (check.installFlagPending);
        EXPECT_FALSE (check.installFlagClaimed);
        EXPECT_FALSE (check.manifest.has_value());
    }
    const auto marker = dir.read ("install-marker.json");
    ASSERT_NE (marker.getDynamicObject(), nullptr);
    EXPECT_FALSE ((bool) marker.getProperty ("install_flag_sent", true));

    dir.write ("install-marker.json", "{\"install_flag_sent\": true}");
    const auto before = dir.folder().getChildFile ("install-marker.json").getLastModificationTime();
    {
        UpdateCheck check (dir.config());
        EXPECT_FALSE (check.installFlagPending);
    }
    EXPECT_EQ (dir.folder().getChildFile ("install-marker.json").getLastModificationTime(), before);
    EXPECT_TRUE ((bool) dir.read ("install-marker.json").getProperty ("install_flag_sent", false));

    for (const char* broken : { "garbage", "[true]", "" })
    {
        dir.write ("install-marker.json", broken);
        UpdateCheck check (dir.config());
        EXPECT_TRUE (check.installFlagPending) << broken;
        EXPECT_FALSE ((bool) dir.read ("install-marker.json").getProperty ("install_flag_sent", true)) << broken;
    }
}

TEST (KovoUpdateRules, StateFileIsRestoredOnlyWithAVersion)
{
    ConfigFolder dir;
    dir.write ("update-check.json", "{\"last_check_ms\": 1234, \"version\": \"\", \"url\": \"https://d.test\", "
                                    "\"enabled\": true, \"acknowledged_version\": \"2.1\"}");
    {
        UpdateCheck check (dir.config());
        EXPECT_FALSE (check.manifest.has_value());
        EXPECT_EQ (check.lastCheckMs, 0);
        EXPECT_EQ (check.acknowledgedVersion, "");
    }
    dir.write ("update-check.json", "{\"last_check_ms\": 1234567890123, \"version\": \"2.3.1\", \"url\": \"https://d.test/k\", "
                                    "\"enabled\": true, \"critical\": true, \"min_version\": \"2.1\", \"acknowledged_version\": \"2.2\"}");
    UpdateCheck check (dir.config());
    ASSERT_TRUE (check.manifest.has_value());
    EXPECT_EQ (check.manifest->version, "2.3.1");
    EXPECT_EQ (check.manifest->url, "https://d.test/k");
    EXPECT_TRUE (check.manifest->enabled);
    EXPECT_TRUE (check.manifest->critical);
    EXPECT_EQ (check.manifest->min_version, "2.1");
    EXPECT_EQ (check.lastCheckMs, 1234567890123LL);
    EXPECT_EQ (check.acknowledgedVersion, "2.2");

    check.saveState();
    const auto saved = dir.read ("update-check.json");
    const juce::StringArray keys = { "last_check_ms", "version", "url", "enabled", "critical", "min_version", "acknowledged_version" };
    auto* o = saved.getDynamicObject();
    ASSERT_NE (o, nullptr);
    ASSERT_EQ (o->getProperties().size(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ (o->getProperties().getName (i).toString(), keys[i]);
    EXPECT_EQ ((juce::int64) saved.getProperty ("last_check_ms", 0), 1234567890123LL);
}

TEST (KovoUpdateRules, RequestAddressCarriesVersionPlatformProductAndTheFirstRunFlag)
{
    ConfigFolder dir;
    struct Case { juce::AudioProcessor::WrapperType type; bool clap; bool flag; const char* expected; };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, false, true, "https://u.test/m.json?v=2.0&os=linux&p=vst3&f=1" },
        { juce::AudioProcessor::wrapperType_Standalone, false, false, "https://u.test/m.json?v=2.0&os=linux&p=standalone" },
        { juce::AudioProcessor::wrapperType_VST3, true, false, "https://u.test/m.json?v=2.0&os=linux&p=clap" },
    };
    for (const auto& c : cases)
    {
        auto config = dir.config (c.type);
        config.isClap = c.clap;
        EXPECT_EQ (buildRequestUrl ("https://u.test/m.json", config, c.flag).toString (true), c.expected);
    }
}

TEST (KovoUpdateRules, OnlyHttpsOrLoopbackHttpMayBeAskedAndOnlyCleanHttpsOpened)
{
    struct Case { const char* url; bool ask; bool open; };
    const Case cases[] = {
        { "https://updates.test/kovo.json", true, true },
        { "https://updates.test:8443/kovo.json?x=1#a", true, true },
        { "http://127.0.0.1:40123/manifest.json", true, false },
        { "http://127.0.0.1/manifest.json", true, false },
        { "http://localhost:40123/manifest.json", false, false },
        { "http://127.0.0.2/manifest.json", false, false },
        { "http://127.0.0.1:80@elsewhere.test/", false, false },
        { "http://127.0.0.1.elsewhere.test/", false, false },
        { "http://updates.test/kovo.json", false, false },
        { "https://user@updates.test/", false, false },
        { "file:///etc/passwd", false, false },
        { "ftp://updates.test/", false, false },
        { "HTTPS://updates.test/", false, false },
        { "https://", false, false },
        { "https:///path", false, false },
        { "https://updates.test/a b", false, false },
        { "https://updates.test/\"x\"", false, false },
        { "https://updates.test/'x'", false, false },
        { "https://updates.test/$(reboot)", false, false },
        { "https://updates.test/`id`", false, false },
        { "https://updates.test/\n--x", false, false },
        { "https://updates.test/\t", false, false },
        { "https://-updates.test/", false, false },
        { "", false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isAllowedManifestEndpoint (c.url), c.ask) << c.url;
        EXPECT_EQ (isOpenableWebPage (c.url), c.open) << c.url;
    }
}

TEST (KovoUpdateRules, OneInstallFlagClaimPerFolderAtATime)
{
    auto guard = InstallFlagGuard::getShared();
    EXPECT_EQ (InstallFlagGuard::getShared(), guard);
    EXPECT_TRUE (guard->claim ("/a"));
    EXPECT_FALSE (guard->claim ("/a"));
    EXPECT_TRUE (guard->claim ("/b"));
    guard->release ("/a");
    EXPECT_TRUE (guard->claim ("/a"));
    guard->release ("/a");
    guard->release ("/b");
}

TEST (KovoUpdateRules, EndpointFileFirstNonEmptyLineReplacesTheConfiguredAddress)
{
    ConfigFolder dir;
    auto config = dir.config();
    config.manifestUrl = "https://configured.test/m.json";
    UpdateCheck check (config);
    EXPECT_EQ (check.readEndpoint(), "https://configured.test/m.json");
    dir.write ("update-check-url.txt", "\n   \n  http://127.0.0.1:5/m.json  \nhttps://second.test/\n");
    EXPECT_EQ (check.readEndpoint(), "http://127.0.0.1:5/m.json");
    dir.write ("update-check-url.txt", "\n \n");
    EXPECT_EQ (check.readEndpoint(), "https://configured.test/m.json");
}
