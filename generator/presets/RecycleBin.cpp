#include "generator/presets/RecycleBin.h"

#include "core/bindings/filesystem/SafeFileWriter.h"

#if JUCE_LINUX || JUCE_BSD
 #include <sys/stat.h>
#endif

namespace
{
// Percent-encodes everything but unreserved characters and "/", byte by byte of the UTF-8 form.
juce::String encodePath (const juce::String& path)
{
    juce::String out;
    for (auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
            out << (char) c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out << (char) c;
        else
            out << "%" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
    }
    return out;
}

// A child by plain concatenation: getChildFile would read a leading "~" as a home folder.
juce::File child (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

// A trash folder made here is private to the user, as the trash layout asks.
bool ensureFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    if (folder.createDirectory().failed())
        return false;
   #if JUCE_LINUX || JUCE_BSD
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
   #endif
    return true;
}
} // namespace

juce::File RecycleBin::userTrashFolder()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    if (juce::File::isAbsolutePath (dataHome) && dataHome.startsWithChar ('/'))
        return juce::File (dataHome).getChildFile ("Trash");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

bool RecycleBin::moveToTrash (const juce::File& item)
{
   #if JUCE_LINUX || JUCE_BSD
    return moveToTrashFolder (item, userTrashFolder());
   #else
    return item.exists() && item.moveToTrash();
   #endif
}

bool RecycleBin::moveToTrashFolder (const juce::File& item, const juce::File& trashFolder)
{
    // A link counts as existing even when it points nowhere; it is moved itself, never its target.
    if (! item.exists() && ! item.isSymbolicLink())
        return false;
    if (trashFolder.getFullPathName().isEmpty())
        return false;

    const auto files = trashFolder.getChildFile ("files");
    const auto info = trashFolder.getChildFile ("info");
    if (! ensureFolder (trashFolder) || ! ensureFolder (files) || ! ensureFolder (info))
        return false;

    const auto baseName = item.getFileName();
    juce::String name = baseName;
    for (int n = 2; child (files, name).exists() || child (files, name).isSymbolicLink()
                    || child (info, name + ".trashinfo").exists();
         ++n)
    {
        if (n > 10000)
            return false;
        name = baseName + "." + juce::String (n);
    }

    const auto infoFile = child (info, name + ".trashinfo");
    const auto text = "[Trash Info]\nPath=" + encodePath (item.getFullPathName()) + "\nDeletionDate="
                      + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
    if (! core::bindings::filesystem::SafeFileWriter::replaceWithText (infoFile, text))
        return false;

    if (item.moveFileTo (child (files, name)))
        return true;

    infoFile.deleteFile();
    return false;
}
