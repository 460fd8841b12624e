#include "support/HostStateFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

bool HostStateFile::read (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return false;
    outer = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return false;
    component = {};
    if (! component.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText()))
        return false;
    const auto* bytes = static_cast<const char*> (component.getData());
    for (size_t i = 0; i + 8 < component.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
        {
            innerOffset = i;
            return true;
        }
    return false;
}

std::unique_ptr<juce::XmlElement> HostStateFile::inner() const
{
    return juce::AudioProcessor::getXmlFromBinary (static_cast<const char*> (component.getData()) + innerOffset,
                                                   (int) (component.getSize() - innerOffset));
}

namespace
{
bool writeWithInner (HostStateFile& state, const juce::MemoryBlock& block, const juce::File& file)
{
    auto& component = state.component;
    auto& outer = state.outer;
    const auto innerOffset = state.innerOffset;
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto oldLength = juce::ByteOrder::littleEndianInt (bytes + innerOffset + 4);
    const size_t tail = innerOffset + 8 + oldLength + 1;
    juce::MemoryBlock rebuilt (bytes, innerOffset);
    rebuilt.append (block.getData(), block.getSize());
    if (tail < component.getSize())
        rebuilt.append (bytes + tail, component.getSize() - tail);
    outer->getChildByName ("IComponent")->deleteAllTextElements();
    outer->getChildByName ("IComponent")->addTextElement (rebuilt.toBase64Encoding());
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*outer, out);
    return file.replaceWithData (out.getData(), out.getSize());
}
} // namespace

bool HostStateFile::write (const juce::XmlElement& doc, const juce::File& file)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (doc, block);
    return writeWithInner (*this, block, file);
}

bool HostStateFile::writeText (const juce::String& docText, const juce::File& file)
{
    // The framework's wrapping: tag, length, text, terminating zero.
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) docText.getNumBytesAsUTF8());
    block.write (docText.toRawUTF8(), docText.getNumBytesAsUTF8() + 1);
    return writeWithInner (*this, block.getMemoryBlock(), file);
}
