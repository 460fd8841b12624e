#include "core/bindings/update/KovoWebAddresses.h"

#ifndef TESSARIN_KOVO_UPDATE_MANIFEST_URL
 #define TESSARIN_KOVO_UPDATE_MANIFEST_URL ""
#endif
#ifndef TESSARIN_KOVO_WEB_SITE
 #define TESSARIN_KOVO_WEB_SITE ""
#endif

juce::String KovoWebAddresses::updateManifest()
{
    return TESSARIN_KOVO_UPDATE_MANIFEST_URL;
}

juce::String KovoWebAddresses::productPage()
{
    return TESSARIN_KOVO_WEB_SITE;
}

juce::String KovoWebAddresses::onlineManual()
{
    const auto site = productPage();
    if (site.isEmpty())
        return {};
    const auto host = siteName (site);
    return "https://" + host + "/kovo/user-manual/";
}

juce::String KovoWebAddresses::siteName (const juce::String& url)
{
    return juce::URL (url).getDomain();
}
