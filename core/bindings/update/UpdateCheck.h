#pragma once

#include "core/bindings/update/CriticalAcknowledgements.h"
#include "core/bindings/update/InstallFlagGuard.h"
#include "core/bindings/update/ManifestRequest.h"
#include "core/bindings/update/UpdateCheckConfig.h"
#include "core/bindings/update/UpdateCheckResult.h"
#include "core/bindings/update/UpdateManifest.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

namespace core::bindings::update
{
// Asks the manifest endpoint, at most once a week unless an update is known, whether a newer
// version exists. One GET on its own thread; state in "update-check.json" and
// "install-marker.json" of the configuration folder; "update-check-url.txt" there may name the
// endpoint. Everything but the request runs on the message thread.
class UpdateCheck : public juce::Thread,
                    public juce::Timer,
                    public juce::ChangeListener
{
public:
    static constexpr juce::int64 checkIntervalMs = 7LL * 24 * 60 * 60 * 1000;
    static constexpr int firstCheckDelayMs = 4000;

    // Reads both state files; writes the install marker when it is missing or unreadable.
    explicit UpdateCheck (UpdateCheckConfig config);
    // Aborts a running request and waits for the thread to end.
    ~UpdateCheck() override;

    // Called on the message thread after a successful check and when a critical acknowledgement
    // anywhere in the process changed.
    std::function<void (const UpdateCheckResult&)> onResult;

    UpdateCheckResult getResult() const;
    bool shouldShowIndicator() const;
    // The user opened the notice.
    void acknowledgeUpdate();

    const UpdateCheckConfig config;
    std::optional<UpdateManifest> manifest;
    juce::int64 lastCheckMs = 0;
    juce::String acknowledgedVersion;
    bool installFlagPending = false;
    bool installFlagClaimed = false;

    juce::File getStateFile() const { return config.configFolder.getChildFile ("update-check.json"); }
    juce::File getInstallMarkerFile() const { return config.configFolder.getChildFile ("install-marker.json"); }
    juce::File getEndpointFile() const { return config.configFolder.getChildFile ("update-check-url.txt"); }

    // The endpoint to ask: the first non-empty line of "update-check-url.txt", else the configured one.
    juce::String readEndpoint() const;
    void writeInstallMarker (bool sent) const;
    void saveState() const;
    // Message thread: a manifest fetched at checkMs (wall-clock ms).
    void applyFetchedManifest (const UpdateManifest& fetched, juce::int64 checkMs);

    void timerCallback() override;
    void run() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void restoreState();
    void releaseInstallClaim();
    juce::String configPath() const { return config.configFolder.getFullPathName(); }
    static void writeJson (const juce::File& file, const juce::var& object);

    std::shared_ptr<CriticalAcknowledgements> acknowledgements;
    std::shared_ptr<InstallFlagGuard> installFlagGuard;
    std::shared_ptr<UpdateCheck*> anchor; // posted calls hold it weakly
    ManifestRequest request;
    bool sendFirstRunFlag = false; // fixed before the thread starts

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateCheck)
};
} // namespace core::bindings::update
