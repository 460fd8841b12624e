#pragma once

#include "core/bindings/update/UpdateCheckConfig.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>

namespace core::bindings::update
{
// The request address: the endpoint with "v" (major.minor), "os", "p" (the wrapper in lower case,
// "clap" for the CLAP build, left out when empty) and "f=1" when the first-run flag is sent.
juce::URL buildRequestUrl (const juce::String& endpoint, const UpdateCheckConfig& config, bool sendFirstRunFlag);

// The platform name sent as "os".
juce::String requestPlatformName();

// One GET of the manifest that another thread can abort at any time: cancel() ends a connect or a
// read that waits on a silent server, so whoever waits for the requesting thread is not held up.
class ManifestRequest
{
public:
    static constexpr int maxBodyBytes = 64 * 1024;
    static constexpr int connectionTimeoutMs = 10000;
    static constexpr int maxRedirects = 5;

    ManifestRequest() = default;

    // Requesting thread. The body of a 2xx reply of at most maxBodyBytes; nothing when the request
    // failed, was cancelled, shouldStop answered true, or the body was larger. Redirects are
    // followed here, at most maxRedirects of them, each only to an address that
    // isAllowedManifestEndpoint accepts; any other ends the request.
    std::optional<juce::String> fetch (const juce::URL& url, std::function<bool()> shouldStop);

    // Where a redirect's Location leads from the address that answered it: an absolute address as
    // it stands, an absolute path on the same scheme and host; empty for anything else (a path
    // relative to the current one, a scheme-relative "//host").
    static juce::String redirectTarget (const juce::String& from, const juce::String& location);

    // Any thread; also refuses every later fetch.
    void cancel();

private:
    // One GET without following redirects; a redirect's Location goes to locationOut.
    std::optional<juce::String> fetchOnce (const juce::URL& url, const std::function<bool()>& shouldStop,
                                           juce::String& locationOut);

    juce::CriticalSection lock;
    juce::WebInputStream* active = nullptr;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (ManifestRequest)
};
} // namespace core::bindings::update
