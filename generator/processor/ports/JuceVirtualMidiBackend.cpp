#include "generator/processor/ports/JuceVirtualMidiBackend.h"

JuceVirtualMidiBackend::~JuceVirtualMidiBackend()
{
    destroyDevices();
}

bool JuceVirtualMidiBackend::isServiceAvailable()
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework's ports are ALSA sequencer ports. Without the sequencer each attempt would leave
    // an unusable port in the framework's client, which then asserts on the next.
    return juce::File ("/dev/snd/seq").exists();
   #else
    return true;
   #endif
}

bool JuceVirtualMidiBackend::openSession (const juce::String&)
{
    // The framework's sequencer client is the session; it opens with the first port.
    return true;
}

bool JuceVirtualMidiBackend::createOutputPort (const juce::String& name)
{
    auto output = juce::MidiOutput::createNewDevice (name);
    if (output == nullptr)
        return false;
    output->startBackgroundThread();
    outputs.push_back (std::move (output));
    return true;
}

bool JuceVirtualMidiBackend::createInputPort (const juce::String& name)
{
    input = juce::MidiInput::createNewDevice (name, this);
    return input != nullptr;
}

bool JuceVirtualMidiBackend::registerInputHandler (InputHandler newHandler)
{
    if (input == nullptr)
        return false;
    {
        const std::lock_guard<std::mutex> guard (handlerLock);
        handler = std::move (newHandler);
    }
    input->start();
    return true;
}

std::uint64_t JuceVirtualMidiBackend::getTimestamp()
{
    return (std::uint64_t) (juce::Time::getMillisecondCounterHiRes() * 1000.0);
}

std::uint32_t JuceVirtualMidiBackend::sendMessage (int port, std::uint64_t timestamp, std::uint32_t word)
{
    if (port < 0 || port >= (int) outputs.size())
        return 0;

    const std::uint8_t bytes[3] = { (std::uint8_t) (word >> 16), (std::uint8_t) (word >> 8), (std::uint8_t) word };
    const int length = juce::jlimit (1, 3, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]));
    scratch.clear();
    scratch.addEvent (bytes, length, 0);
    outputs[(size_t) port]->sendBlockOfMessages (scratch, (double) timestamp / 1000.0, 1000.0);
    return 0;
}

void JuceVirtualMidiBackend::destroyDevices()
{
    if (input != nullptr)
        input->stop();
    {
        const std::lock_guard<std::mutex> guard (handlerLock);
        handler = nullptr;
    }
    input.reset();
    for (auto& output : outputs)
        output->stopBackgroundThread();
    outputs.clear();
}

std::uint32_t JuceVirtualMidiBackend::wordFromMessage (const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (size < 1 || size > 3)
        return 0;
    const auto* data = message.getRawData();
    const std::uint32_t status = data[0];
    const std::uint32_t d1 = size > 1 ? data[1] : 0;
    const std::uint32_t d2 = size > 2 ? data[2] : 0;
    if (status < 0x80 || status == 0xF0)
        return 0;
    const std::uint32_t type = status < 0xF0 ? 0x20000000u : 0x10000000u;
    return type | status << 16 | d1 << 8 | d2;
}

void JuceVirtualMidiBackend::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto word = wordFromMessage (message);
    if (word == 0)
        return;
    const std::lock_guard<std::mutex> guard (handlerLock);
    if (handler)
        handler (word);
}
