#include "generator/processor/ports/SystemMidiDevices.h"

#include "generator/processor/ports/JuceMidiOutputPort.h"

namespace
{
class JuceMidiInputPort final : public MidiInputPort
{
public:
    explicit JuceMidiInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
    ~JuceMidiInputPort() override { input->stop(); }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceSystemMidiDevices final : public SystemMidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        auto output = juce::MidiOutput::openDevice (identifier);
        if (output == nullptr)
            return {};
        return std::make_unique<JuceMidiOutputPort> (std::move (output));
    }

    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return juce::MidiInput::getAvailableDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        auto input = juce::MidiInput::openDevice (identifier, &callback);
        if (input == nullptr)
            return {};
        return std::make_unique<JuceMidiInputPort> (std::move (input));
    }
};
} // namespace

SystemMidiDevices& SystemMidiDevices::platform()
{
    static JuceSystemMidiDevices devices;
    return devices;
}
