#include "core/bindings/update/UpdateManifest.h"

#include "core/bindings/filesystem/BoundedJsonReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"

namespace core::bindings::update
{
std::optional<UpdateManifest> manifestFromJson (const juce::var& object)
{
    auto* o = object.getDynamicObject();
    if (o == nullptr)
        return std::nullopt;
    auto text = [o] (const char* key) { return o->hasProperty (key) ? o->getProperty (key).toString() : juce::String(); };
    auto flag = [o] (const char* key) { return o->hasProperty (key) && (bool) o->getProperty (key); };

    UpdateManifest m;
    m.version = text ("version").trim();
    if (m.version.isEmpty())
        return std::nullopt;
    m.url = text ("url");
    m.enabled = flag ("enabled");
    m.critical = flag ("critical");
    m.min_version = text ("min_version");
    return m;
}

std::optional<UpdateManifest> parseManifest (const juce::String& text)
{
    if (text.trim().isEmpty())
        return std::nullopt;
    juce::var parsed;
    using namespace core::bindings::filesystem;
    if (BoundedJsonReader::parse (text, DocumentLimits::manifestBytes, parsed).failed())
        return std::nullopt;
    return manifestFromJson (parsed);
}
} // namespace core::bindings::update
