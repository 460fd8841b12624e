#include "core/bindings/filesystem/UserConfigFolder.h"

#include "core/bindings/filesystem/SafeFileWriter.h"

namespace core::bindings::filesystem
{
juce::File UserConfigFolder::configHome()
{
    // Relative values are invalid by the XDG rules and are ignored.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (fromEnvironment.startsWithChar ('/'))
        return juce::File (fromEnvironment);

    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (home.getFullPathName().isEmpty())
        home = juce::File ("/");
    return home.getChildFile (".config");
}

juce::File UserConfigFolder::productFolder()
{
    return configHome().getChildFile ("TessarinKovo");
}

bool UserConfigFolder::takeOver (const juce::File& file, const juce::File& previous)
{
    if (file.exists() || ! previous.existsAsFile() || previous == file)
        return false;
    if (previous.getSize() > maxTakeOverBytes)
        return false;

    juce::MemoryBlock bytes;
    if (! previous.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > maxTakeOverBytes)
        return false;
    if (! file.getParentDirectory().createDirectory())
        return false;
    return SafeFileWriter::replaceWithData (file, bytes);
}
} // namespace core::bindings::filesystem
