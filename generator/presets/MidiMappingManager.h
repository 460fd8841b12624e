#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// Interim kit mapping manager: installs the factory kit mappings and keeps the instrument names per
// kit, the current mapping fields and the hooks through which mappings reach the processor. Reading
// and writing mapping files is still to come.
class MidiMappingManager
{
public:
    static constexpr int kNumKits = 4;
    static constexpr int kNumChannels = 6;

    struct PadVelocity
    {
        int mode = 1;
        int fixed = 120;
        int min = 40;
        int max = 127;
    };

    class InstrumentNameListener
    {
    public:
        virtual ~InstrumentNameListener() = default;
        virtual void instrumentNamesChanged() = 0;
    };

    explicit MidiMappingManager (juce::AudioProcessorValueTreeState& tree);

    void setInstrumentName (int kit, int channel, const juce::String& name);
    juce::String getInstrumentName (int kit, int channel) const;
    void addInstrumentNameListener (InstrumentNameListener* l) { nameListeners.add (l); }
    void removeInstrumentNameListener (InstrumentNameListener* l) { nameListeners.remove (l); }

    void setCurrentMappingFile (const juce::File& file);
    void clearCurrentMapping();

    juce::File currentMappingFile;
    juce::String currentMappingName;
    bool modified = false;
    std::atomic<bool> restoring { false };
    std::atomic<bool>& suppressModified = restoring;
    std::function<void()> onCurrentMappingChanged;

    // Filled by the processor right after construction; called only when set.
    std::function<juce::String (int kit, int channel)> getKitDrumOutputPort;
    std::function<void (int kit, int channel, const juce::String& name)> setKitDrumOutputPort;
    std::function<int (int kit, int channel)> getKitDrumMidiChannel;
    std::function<void (int kit, int channel, int value)> setKitDrumMidiChannel;
    std::function<int (int kit, int channel)> getKitDrumReceiverRoute;
    std::function<void (int kit, int channel, int route)> setKitDrumReceiverRoute;
    std::function<int (int kit, int channel)> getKitIosMidiChannel;
    std::function<void (int kit, int channel, int value)> setKitIosMidiChannel;
    std::function<void()> applyKitRouting;
    std::function<int (int kitSlot, int channel)> getKitNote;
    std::function<void (int kitSlot, int channel, int note)> setKitNote;
    std::function<int (int kitSlot, int channel)> getKitLength;
    std::function<void (int kitSlot, int channel, int code)> setKitLength;
    std::function<bool (int kitSlot, int channel)> getKitNoteOff;
    std::function<void (int kitSlot, int channel, bool on)> setKitNoteOff;
    std::function<PadVelocity()> getPadVelocity;
    std::function<void (int mode, int fixed, int min, int max)> setPadVelocity;

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::String names[kNumKits][kNumChannels];
    juce::ListenerList<InstrumentNameListener> nameListeners;
};
