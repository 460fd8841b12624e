#include "core/bindings/filesystem/SafeFileWriter.h"

#include <cstdio>

namespace core::bindings::filesystem
{
namespace
{
// The framework's stream drops the result of its last flush and counts a short write as written,
// so each write is checked here and the size on disk is compared once the file is closed.
bool writeWholeFile (const juce::File& file, const void* data, size_t numBytes)
{
    {
        juce::FileOutputStream out (file, 16);
        if (! out.openedOk() || out.getPosition() != 0)
            return false;

        constexpr size_t chunk = 1 << 16;
        for (size_t done = 0; done < numBytes;)
        {
            const auto count = std::min (chunk, numBytes - done);
            // Anything shorter than the stream's buffer would wait in it; the size check below covers it.
            if (! out.write (static_cast<const char*> (data) + done, count))
                return false;
            done += count;
        }

        out.flush(); // syncs the file; a failure lands in the status
        if (out.getStatus().failed())
            return false;
    }
    return file.getSize() == (juce::int64) numBytes;
}

bool renameOver (const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    return from.replaceFileIn (to);
#else
    // The framework's move falls back to copying when the rename fails, which could leave a
    // partial target; a rename in one folder either happens whole or not at all.
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
#endif
}
} // namespace

bool SafeFileWriter::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;
    if (data == nullptr && numBytes > 0)
        return false;

    // Removes its file when it goes out of scope, so every failure below leaves nothing behind.
    // A crash can still leave it: hidden and without the target's extension, no listing shows it.
    const auto temporaryName = "." + target.getFileName() + "."
                               + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp";
    juce::TemporaryFile temporary (target, target.getSiblingFile (temporaryName));
    const auto& file = temporary.getFile();

    if (! writeWholeFile (file, data, numBytes))
        return false;
    return renameOver (file, target);
}

bool SafeFileWriter::replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    return replaceWithData (target, data.getData(), data.getSize());
}

bool SafeFileWriter::replaceWithText (const juce::File& target, const juce::String& text, const char* lineEndings)
{
    juce::MemoryOutputStream bytes;
    if (! bytes.writeText (text, false, false, lineEndings))
        return false;
    return replaceWithData (target, bytes.getData(), bytes.getDataSize());
}

bool SafeFileWriter::replaceWithXml (const juce::File& target, const juce::XmlElement& document,
                                     const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream bytes;
    document.writeTo (bytes, format);
    return replaceWithData (target, bytes.getData(), bytes.getDataSize());
}
} // namespace core::bindings::filesystem
