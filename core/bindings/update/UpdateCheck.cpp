#include "core/bindings/update/UpdateCheck.h"

#include "core/bindings/filesystem/BoundedJsonReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/SafeFileWriter.h"

#include "core/bindings/update/VersionNumbers.h"
#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{
namespace
{
juce::var readJsonObject (const juce::File& file)
{
    using namespace core::bindings::filesystem;
    juce::var parsed;
    if (BoundedJsonReader::read (file, DocumentLimits::smallStateBytes, parsed).failed() || parsed.getDynamicObject() == nullptr)
        return {};
    return parsed;
}
} // namespace

UpdateCheck::UpdateCheck (UpdateCheckConfig configToUse)
    : juce::Thread ("UpdateCheck"),
      config (std::move (configToUse)),
      acknowledgements (CriticalAcknowledgements::getShared()),
      installFlagGuard (InstallFlagGuard::getShared()),
      anchor (std::make_shared<UpdateCheck*> (this))
{
    restoreState();
    acknowledgements->addChangeListener (this);
}

UpdateCheck::~UpdateCheck()
{
    acknowledgements->removeChangeListener (this);
    releaseInstallClaim();
    stopTimer();
    signalThreadShouldExit();
    request.cancel();
    // Never killed: after the cancel the request returns at its next wake-up.
    while (! waitForThreadToExit (100))
        request.cancel();
    anchor.reset();
}

void UpdateCheck::restoreState()
{
    const auto state = readJsonObject (getStateFile());
    if (auto restored = manifestFromJson (state))
    {
        manifest = restored;
        lastCheckMs = (juce::int64) state.getProperty ("last_check_ms", 0);
        acknowledgedVersion = state.getProperty ("acknowledged_version", {}).toString();
    }

    const auto marker = readJsonObject (getInstallMarkerFile());
    if (marker.getDynamicObject() != nullptr)
    {
        installFlagPending = ! (bool) marker.getProperty ("install_flag_sent", false);
    }
    else
    {
        installFlagPending = true;
        writeInstallMarker (false);
    }
}

void UpdateCheck::writeJson (const juce::File& file, const juce::var& object)
{
    file.getParentDirectory().createDirectory();
    // A failed write keeps the old state; the next save writes it all again.
    core::bindings::filesystem::SafeFileWriter::replaceWithText (file, juce::JSON::toString (object, false), "\r\n");
}

void UpdateCheck::writeInstallMarker (bool sent) const
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("install_flag_sent", sent);
    writeJson (getInstallMarkerFile(), juce::var (o));
}

void UpdateCheck::saveState() const
{
    if (! manifest)
        return;
    auto* o = new juce::DynamicObject();
    o->setProperty ("last_check_ms", lastCheckMs);
    o->setProperty ("version", manifest->version);
    o->setProperty ("url", manifest->url);
    o->setProperty ("enabled", manifest->enabled);
    o->setProperty ("critical", manifest->critical);
    o->setProperty ("min_version", manifest->min_version);
    o->setProperty ("acknowledged_version", acknowledgedVersion);
    writeJson (getStateFile(), juce::var (o));
}

UpdateCheckResult UpdateCheck::getResult() const
{
    if (! manifest)
        return {};
    UpdateCheckResult r;
    r.version = formatMajorMinor (manifest->version);
    r.url = manifest->url;
    r.critical = manifest->critical;
    // A page that may not be opened counts as no update.
    r.updateAvailable = manifest->enabled && r.url.isNotEmpty() && isOpenableWebPage (r.url)
                        && compareVersions (manifest->version, config.currentVersion) >= 1
                        && (manifest->min_version.isEmpty() || compareVersions (config.currentVersion, manifest->min_version) < 0);
    return r;
}

bool UpdateCheck::shouldShowIndicator() const
{
    const auto r = getResult();
    if (! r.updateAvailable)
        return false;
    if (r.critical)
        return acknowledgements->get (configPath()) != r.version;
    return acknowledgedVersion.isEmpty() || parseMajorMinor (r.version) > parseMajorMinor (acknowledgedVersion);
}

void UpdateCheck::acknowledgeUpdate()
{
    const auto r = getResult();
    if (! r.updateAvailable)
        return;
    acknowledgedVersion = r.version;
    saveState();
    if (r.critical)
        acknowledgements->acknowledge (configPath(), r.version);
}

juce::String UpdateCheck::readEndpoint() const
{
    const auto file = getEndpointFile();
    if (file.existsAsFile())
        for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
            if (line.trim().isNotEmpty())
                return line.trim();
    return config.manifestUrl;
}

void UpdateCheck::timerCallback()
{
    stopTimer();
    if (isThreadRunning())
        return;

    if (! getResult().updateAvailable && lastCheckMs > 0)
    {
        const auto since = juce::Time::currentTimeMillis() - lastCheckMs;
        if (since >= 0 && since < checkIntervalMs)
            return;
    }

    if (installFlagPending && ! installFlagClaimed)
        installFlagClaimed = installFlagGuard->claim (configPath());
    sendFirstRunFlag = installFlagClaimed;
    startThread (juce::Thread::Priority::low);
}

void UpdateCheck::run()
{
    const std::weak_ptr<UpdateCheck*> weak = anchor;
    auto fail = [weak] {
        juce::MessageManager::callAsync ([weak] {
            if (auto self = weak.lock())
                (*self)->releaseInstallClaim();
        });
    };

    const auto endpoint = readEndpoint();
    if (! isAllowedManifestEndpoint (endpoint)) // empty: no request at all
        return fail();

    const auto body = request.fetch (buildRequestUrl (endpoint, config, sendFirstRunFlag),
                                     [this] { return threadShouldExit(); });
    if (threadShouldExit())
        return;
    const auto fetched = body ? parseManifest (*body) : std::nullopt;
    if (! fetched)
        return fail();

    const auto checkMs = juce::Time::currentTimeMillis();
    juce::MessageManager::callAsync ([weak, m = *fetched, checkMs] {
        if (auto self = weak.lock())
            (*self)->applyFetchedManifest (m, checkMs);
    });
}

void UpdateCheck::releaseInstallClaim()
{
    if (! installFlagClaimed)
        return;
    installFlagGuard->release (configPath());
    installFlagClaimed = false;
}

void UpdateCheck::applyFetchedManifest (const UpdateManifest& fetched, juce::int64 checkMs)
{
    manifest = fetched;
    lastCheckMs = checkMs;
    saveState();
    if (installFlagClaimed)
    {
        writeInstallMarker (true);
        installFlagPending = false;
        releaseInstallClaim();
    }
    if (onResult)
        onResult (getResult());
}

void UpdateCheck::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onResult)
        onResult (getResult());
}
} // namespace core::bindings::update
