// The standalone MIDI input: device choice, channel filter and the bounded pending buffer.
#include "HarmonicTestFakes.h"

#include "generator/processor/ports/HarmonicDeviceWatcher.h"
#include "generator/processor/ports/StandaloneMidiInput.h"

#include <gtest/gtest.h>

namespace
{
using core::bindings::midi::StandaloneMidiInput;
using namespace harmonic_test;

std::vector<std::vector<std::uint8_t>> drain (StandaloneMidiInput& input, std::vector<int>* positions = nullptr)
{
    juce::MidiBuffer block;
    input.movePendingInto (block);
    std::vector<std::vector<std::uint8_t>> result;
    for (const auto m : block)
    {
        result.emplace_back (m.data, m.data + m.numBytes);
        if (positions != nullptr)
            positions->push_back (m.samplePosition);
    }
    return result;
}

struct HarmonicMidiInput : ::testing::Test
{
    FakeSystemMidiDevices devices;
    juce::StringArray ownNames { "KOVO 1", "KOVO 2", "KOVO 3", "KOVO 4", "KOVO 5", "KOVO 6", "DRUMS", "KOVO Input" };
    StandaloneMidiInput input { "KOVO Input", ownNames, devices };
    int ownerCalls = 0;

    void SetUp() override
    {
        input.ownerCallback = [this] { ++ownerCalls; };
        devices.inputs.add ({ "KOVO 3", "own-3" });
        devices.inputs.add ({ "Keys", "usb-1" });
        devices.inputs.add ({ "Pads", "usb-2" });
    }
};

TEST_F (HarmonicMidiInput, ChannelFilter)
{
    struct Case
    {
        int filter;
        std::vector<std::uint8_t> message;
        bool passes;
    };
    const Case cases[] = {
        { 0, { 0x90, 60, 100 }, true },
        { 0, { 0x9F, 60, 100 }, true },
        { 10, { 0x99, 60, 100 }, true },
        { 10, { 0x90, 60, 100 }, false },
        { 10, { 0xF8 }, true },               // clock passes any filter
        { 10, { 0xF0, 0x7E, 0x01, 0xF7 }, true }, // system exclusive too
        { 16, { 0xBF, 7, 100 }, true },
        { 16, { 0xBE, 7, 100 }, false },
        { 99, { 0x9F, 1, 1 }, true },         // clamped to 16
        { -3, { 0x93, 1, 1 }, true },         // negative gives 0
    };

    input.selectDevice ({ "Keys", "usb-1" });
    for (const auto& c : cases)
    {
        input.setChannel (c.filter);
        devices.sendToInput (juce::MidiMessage (c.message.data(), (int) c.message.size()));
        const auto got = drain (input);
        EXPECT_EQ (got.size(), c.passes ? 1u : 0u) << "filter " << c.filter << " status " << (int) c.message[0];
        if (c.passes && ! got.empty())
        {
            EXPECT_EQ (got[0], c.message);
        }
    }
}

TEST_F (HarmonicMidiInput, SelectingDevices)
{
    struct Case
    {
        const char* what;
        juce::MidiDeviceInfo request;
        juce::String openedId;  // empty: nothing opened
        juce::String name, id;  // the selection kept
        bool found, failed;
    };
    const Case cases[] = {
        { "by identifier, though renamed", { "Old name", "usb-2" }, "usb-2", "Pads", "usb-2", true, false },
        { "stale identifier, name still finds it", { "Keys", "gone-7" }, "usb-1", "Keys", "usb-1", true, false },
        { "an own port is never chosen by name", { "KOVO 3", "" }, "", "KOVO 3", "", false, true },
        { "nor by identifier", { "KOVO 3", "own-3" }, "", "KOVO 3", "own-3", false, true },
        { "not connected: kept for later", { "Drumpad", "usb-9" }, "", "Drumpad", "usb-9", false, true },
    };
    for (const auto& c : cases)
    {
        devices.lastOpenedInput = {};
        const int before = ownerCalls;
        input.selectDevice (c.request);
        EXPECT_EQ (devices.lastOpenedInput, c.openedId) << c.what;
        EXPECT_EQ (input.getSelection().name, c.name) << c.what;
        EXPECT_EQ (input.getSelection().identifier, c.id) << c.what;
        EXPECT_TRUE (input.hasSelection()) << c.what;
        EXPECT_EQ (input.isDeviceFound(), c.found) << c.what;
        EXPECT_EQ (input.hasOpenFailed(), c.failed) << c.what;
        EXPECT_EQ (ownerCalls, before + 1) << c.what;
    }

    // A device that is listed but cannot be opened.
    devices.unopenable.add ("usb-1");
    input.selectDevice ({ "Keys", "usb-1" });
    EXPECT_TRUE (input.isDeviceFound());
    EXPECT_TRUE (input.hasOpenFailed());
    EXPECT_FALSE (input.isDeviceOpen());
}

TEST_F (HarmonicMidiInput, OwnVirtualInput)
{
    // Not available: an empty choice selects nothing.
    input.selectDevice ({});
    EXPECT_EQ (input.getSelectedName(), "");
    EXPECT_FALSE (input.isVirtualInputSelected());
    input.handleVirtualInputMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_TRUE (drain (input).empty());

    input.setVirtualInputAvailable (true);
    input.selectDevice ({});
    EXPECT_EQ (input.getSelectedName(), "KOVO Input");
    EXPECT_TRUE (input.isVirtualInputSelected());
    EXPECT_FALSE (input.hasSelection());
    EXPECT_EQ (input.getSelection().name, "");
    EXPECT_EQ (input.getSelection().identifier, "");

    input.setChannel (2);
    input.handleVirtualInputMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    input.handleVirtualInputMessage (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100));
    EXPECT_EQ (drain (input).size(), 1u);

    // Choosing a device stops the virtual input at once; only the device is heard.
    input.selectDevice ({ "Keys", "usb-1" });
    input.handleVirtualInputMessage (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100));
    devices.sendToInput (juce::MidiMessage::noteOn (2, 65, (juce::uint8) 100));
    const auto got = drain (input);
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (got[0][1], 65);

    // And close stops the device.
    input.close();
    devices.sendToInput (juce::MidiMessage::noteOn (2, 66, (juce::uint8) 100));
    EXPECT_TRUE (drain (input).empty());
    EXPECT_FALSE (input.hasSelection());
}

TEST_F (HarmonicMidiInput, EverythingBetweenBlocksArrivesAtSampleZeroInOrder)
{
    input.selectDevice ({ "Keys", "usb-1" });
    for (int n = 0; n < 5; ++n)
    {
        auto m = juce::MidiMessage::noteOn (1, 60 + n, (juce::uint8) 100);
        m.setTimeStamp (1000.0 * n); // the message's own time is not used
        devices.sendToInput (m);
    }
    std::vector<int> positions;
    const auto got = drain (input, &positions);
    ASSERT_EQ (got.size(), 5u);
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_EQ (got[(size_t) n][1], 60 + n);
        EXPECT_EQ (positions[(size_t) n], 0);
    }
    EXPECT_TRUE (drain (input).empty());
}

TEST_F (HarmonicMidiInput, PendingBufferIsBoundedAndCountsWhatItDrops)
{
    input.selectDevice ({ "Keys", "usb-1" });
    // Each 3-byte message takes 9 bytes of the buffer.
    const int fits = StandaloneMidiInput::pendingCapacity / 9;
    for (int i = 0; i < fits + 100; ++i)
        devices.sendToInput (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 1));
    EXPECT_EQ (input.getDroppedByteCount(), 300u);

    // A large system exclusive message that does not fit is dropped whole.
    std::vector<std::uint8_t> sysex (40, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    devices.sendToInput (juce::MidiMessage (sysex.data(), (int) sysex.size()));
    EXPECT_EQ (input.getDroppedByteCount(), 340u);

    const auto got = drain (input);
    ASSERT_EQ ((int) got.size(), fits);
    EXPECT_EQ (got.back()[1], (fits - 1) % 128); // the oldest were kept

    // Once taken, there is room again.
    devices.sendToInput (juce::MidiMessage (sysex.data(), (int) sysex.size()));
    EXPECT_EQ (drain (input).size(), 1u);
    EXPECT_EQ (input.getDroppedByteCount(), 340u);
}

TEST_F (HarmonicMidiInput, WatcherReopensADeviceThatComesBack)
{
    KovoOutputRouter router (true, devices, nullptr);
    HarmonicDeviceWatcher watcher (router, input);

    input.selectDevice ({ "Keys", "usb-1" });
    ASSERT_TRUE (input.isDeviceOpen());

    devices.inputs.remove (1); // unplugged
    watcher.timerCallback();
    EXPECT_FALSE (input.isDeviceOpen());
    EXPECT_FALSE (input.isDeviceFound());
    EXPECT_TRUE (input.hasOpenFailed());
    EXPECT_EQ (input.getSelection().name, "Keys");

    watcher.timerCallback(); // still gone: nothing changes
    EXPECT_FALSE (input.isDeviceOpen());

    devices.inputs.add ({ "Keys", "usb-1" });
    watcher.timerCallback();
    EXPECT_TRUE (input.isDeviceOpen());
    devices.sendToInput (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_EQ (drain (input).size(), 1u);
}
} // namespace
