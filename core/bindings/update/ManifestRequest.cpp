#include "core/bindings/update/ManifestRequest.h"

#include "core/bindings/update/VersionNumbers.h"
#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{
juce::String requestPlatformName()
{
   #if JUCE_WINDOWS
    return "win";
   #elif JUCE_MAC
    return "mac";
   #else
    return "linux";
   #endif
}

juce::URL buildRequestUrl (const juce::String& endpoint, const UpdateCheckConfig& config, bool sendFirstRunFlag)
{
    auto url = juce::URL (endpoint)
                   .withParameter ("v", formatMajorMinor (config.currentVersion))
                   .withParameter ("os", requestPlatformName());
    const auto product = config.isClap ? juce::String ("clap")
                                       : juce::String (juce::AudioProcessor::getWrapperTypeDescription (config.wrapperType)).toLowerCase();
    if (product.isNotEmpty())
        url = url.withParameter ("p", product);
    if (sendFirstRunFlag)
        url = url.withParameter ("f", "1");
    return url;
}

namespace
{
// The framework only consults this while posting data; a GET is stopped through cancel().
struct StopListener final : juce::WebInputStream::Listener
{
    explicit StopListener (std::function<bool()> stop) : shouldStop (std::move (stop)) {}
    bool postDataSendProgress (juce::WebInputStream&, int, int) override { return ! shouldStop(); }
    std::function<bool()> shouldStop;
};
} // namespace

std::optional<juce::String> ManifestRequest::fetch (const juce::URL& url, std::function<bool()> shouldStop)
{
    auto current = url;
    for (int redirects = 0;; ++redirects)
    {
        juce::String location;
        auto body = fetchOnce (current, shouldStop, location);
        if (location.isEmpty())
            return body;
        // The framework would follow a redirect anywhere; each one is checked here instead.
        const auto next = redirectTarget (current.toString (true), location);
        if (redirects >= maxRedirects || ! isAllowedManifestEndpoint (next))
            return std::nullopt;
        current = juce::URL (next);
    }
}

juce::String ManifestRequest::redirectTarget (const juce::String& from, const juce::String& location)
{
    const auto target = location.trim();
    if (! target.startsWithChar ('/'))
        return target.isNotEmpty() && target.contains ("://") ? target : juce::String();
    const int schemeEnd = from.indexOf ("://");
    if (schemeEnd < 0 || target.startsWith ("//"))
        return {};
    const int pathStart = from.indexOfAnyOf ("/?#", schemeEnd + 3);
    return (pathStart < 0 ? from : from.substring (0, pathStart)) + target;
}

std::optional<juce::String> ManifestRequest::fetchOnce (const juce::URL& url, const std::function<bool()>& shouldStop,
                                                        juce::String& locationOut)
{
    juce::WebInputStream stream (url, false);
    stream.withExtraHeaders ("Accept: application/json")
        .withConnectionTimeout (connectionTimeoutMs)
        .withNumRedirectsToFollow (0);

    {
        const juce::ScopedLock guard (lock);
        if (cancelled || shouldStop())
            return std::nullopt;
        active = &stream;
    }
    struct Release
    {
        ManifestRequest& owner;
        ~Release()
        {
            const juce::ScopedLock guard (owner.lock);
            owner.active = nullptr;
        }
    } release { *this };

    StopListener listener (shouldStop);
    if (! stream.connect (&listener) || stream.isError() || shouldStop())
        return std::nullopt;
    const int status = stream.getStatusCode();
    if (status >= 300 && status <= 399)
    {
        locationOut = stream.getResponseHeaders()["Location"];
        return std::nullopt;
    }
    if (status < 200 || status > 299)
        return std::nullopt;

    juce::MemoryOutputStream body;
    char buffer[4096];
    while (! stream.isExhausted())
    {
        const int n = stream.read (buffer, (int) sizeof (buffer));
        if (shouldStop())
            return std::nullopt;
        if (n <= 0)
            break;
        body.write (buffer, (size_t) n);
        if (body.getDataSize() > (size_t) maxBodyBytes)
            return std::nullopt;
    }
    if (stream.isError() || shouldStop())
        return std::nullopt;
    return body.toUTF8();
}

void ManifestRequest::cancel()
{
    const juce::ScopedLock guard (lock);
    cancelled = true;
    if (active != nullptr)
        active->cancel();
}
} // namespace core::bindings::update
