#include "core/bindings/update/WebAddressRules.h"

namespace core::bindings::update
{
namespace
{
bool hasForbiddenCharacter (const juce::String& url)
{
    for (auto c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '$')
            return true;
    return false;
}

// The text between "scheme://" and the first "/", "?" or "#".
juce::String authorityOf (const juce::String& url, const juce::String& schemePrefix)
{
    const auto rest = url.substring (schemePrefix.length());
    const int end = rest.indexOfAnyOf ("/?#");
    return end < 0 ? rest : rest.substring (0, end);
}

bool isPort (const juce::String& text)
{
    return text.isNotEmpty() && text.length() <= 5 && text.containsOnly ("0123456789") && text.getIntValue() <= 65535;
}

// host[:port] with a host of letters, digits, dots and hyphens only (no user part).
bool isPlainHostAndPort (const juce::String& authority, juce::String& hostOut)
{
    const int colon = authority.indexOfChar (':');
    hostOut = colon < 0 ? authority : authority.substring (0, colon);
    if (colon >= 0 && ! isPort (authority.substring (colon + 1)))
        return false;
    return hostOut.isNotEmpty() && hostOut.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-")
           && ! hostOut.startsWithChar ('-') && ! hostOut.startsWithChar ('.');
}
} // namespace

bool isOpenableWebPage (const juce::String& url)
{
    static const juce::String https ("https://");
    if (! url.startsWith (https) || hasForbiddenCharacter (url))
        return false;
    juce::String host;
    return isPlainHostAndPort (authorityOf (url, https), host);
}

bool isAllowedManifestEndpoint (const juce::String& url)
{
    if (isOpenableWebPage (url))
        return true;
    static const juce::String http ("http://");
    if (! url.startsWith (http) || hasForbiddenCharacter (url))
        return false;
    juce::String host;
    return isPlainHostAndPort (authorityOf (url, http), host) && host == "127.0.0.1";
}
} // namespace core::bindings::update
