#include "foundation/themes/ThemeList.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "foundation/content/FactoryFileSync.h"

#include <algorithm>

namespace
{
juce::File defaultDataRoot()
{
    return core::bindings::filesystem::getDataRootFolder();
}

// Parsed from the text alone, so a theme file cannot pull in other files as external entities.
std::unique_ptr<juce::XmlElement> parseThemeFile (const juce::File& file)
{
    using namespace core::bindings::filesystem;
    auto root = BoundedXmlReader::read (file, DocumentLimits::themeBytes);
    return isThemeRoot (root.get()) ? std::move (root) : nullptr;
}

bool isBuiltInName (const juce::String& name)
{
    return name == "Dark" || name == "Light";
}

template <typename Visitor>
void forEachThemeFile (const juce::File& folder, Visitor&& visit)
{
    if (! folder.isDirectory())
        return;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        const auto name = file.getFileNameWithoutExtension();

        if (! isBuiltInName (name) && parseThemeFile (file) != nullptr)
            visit (name, file);
    }
}
} // namespace

void ensureThemeFolders (const juce::File& dataRoot)
{
    (void) dataRoot.getChildFile ("Themes").createDirectory();
    (void) dataRoot.getChildFile ("Themes/Factory").createDirectory();
    (void) dataRoot.getChildFile ("Themes/User").createDirectory();
}

void ensureThemeFolders()
{
    ensureThemeFolders (defaultDataRoot());
}

bool installFactoryThemes (const juce::File& dataRoot)
{
    const auto config = dataRoot.getChildFile ("Config");
    return syncFactoryFiles (getThemeResources(),
                             dataRoot.getChildFile ("Themes/Factory"),
                             config.getChildFile (".factory_themes_version"),
                             config.getChildFile (".factory_themes_manifest"));
}

bool installFactoryThemes()
{
    return installFactoryThemes (defaultDataRoot());
}

void scanThemes (ThemeList& list, const juce::File& dataRoot)
{
    list.clear();
    list.push_back ({ "Dark", {}, true, false });
    list.push_back ({ "Light", {}, true, false });

    forEachThemeFile (dataRoot.getChildFile ("Themes/Factory"), [&] (const juce::String& name, const juce::File& file)
    {
        list.push_back ({ name, file, false, true });
    });

    // A user theme replaces the factory theme of its name; user themes never replace each other.
    forEachThemeFile (dataRoot.getChildFile ("Themes/User"), [&] (const juce::String& name, const juce::File& file)
    {
        const auto shadowed = std::find_if (list.begin(), list.end(), [&] (const ThemeEntry& e)
        {
            return e.isFactory && e.name == name;
        });

        if (shadowed != list.end())
            list.erase (shadowed);

        list.push_back ({ name, file, false, false });
    });

    std::sort (list.begin() + 2, list.end(), [] (const ThemeEntry& a, const ThemeEntry& b)
    {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}

void scanThemes (ThemeList& list)
{
    scanThemes (list, defaultDataRoot());
}

bool selectThemeByName (const ThemeList& list, const juce::String& name, ColorScheme& out)
{
    if (name == "Dark")
    {
        out = ColorScheme::builtInDark();
        return true;
    }

    if (name == "Light")
    {
        out = ColorScheme::builtInLight();
        return true;
    }

    for (const auto& entry : list)
    {
        if (entry.isBuiltIn || entry.name != name || entry.file.getFullPathName().isEmpty() || ! entry.file.existsAsFile())
            continue;

        if (auto root = parseThemeFile (entry.file))
        {
            out = ColorScheme::fromThemeXml (*root);
            return true;
        }
    }

    out = ColorScheme::builtInDark();
    return false;
}
