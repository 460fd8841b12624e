#pragma once

#include "foundation/threading/MessageThreadPickup.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MappingEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

// The generator's kit mappings: the instrument names of the four kits, the library of mapping files
// (factory and user folders), the current mapping, and the file format read and written through the
// hooks the processor installs. The browser uses it on the message thread; the host's state thread
// may set names and the current mapping, so those are guarded and listener calls always reach the
// message thread, one call for any number of changes made meanwhile elsewhere.
class MidiMappingManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kNumKits = 4;
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr int kMaxDescriptionLength = 1000;
    static constexpr int kMaxTypedNameLength = 6;

    class InstrumentNameListener
    {
    public:
        virtual ~InstrumentNameListener() = default;
        virtual void instrumentNamesChanged() = 0;
    };

    // Prepares the data folders, installs the factory mappings, scans the library and listens to
    // "active_kit".
    explicit MidiMappingManager (juce::AudioProcessorValueTreeState& tree);
    ~MidiMappingManager() override;

    std::function<void()> onCurrentMappingChanged;

    // Installed by the processor; each is called only when set. A slot is 0..2 for KIT 2..4, a kit
    // 0..3 for KIT 1..4, a channel 0..5.
    std::function<void (int slot, int channel, int note)> applyKitNote;
    std::function<void (int slot, int channel, int code)> applyKitLength;
    std::function<void (int slot, int channel, bool on)> applyKitNoteOff;
    std::function<int (int slot, int channel)> queryKitNote;
    std::function<int (int slot, int channel)> queryKitLength;
    std::function<bool (int slot, int channel)> queryKitNoteOff;
    std::function<juce::String (int kit, int channel)> queryStandalonePort;
    std::function<int (int kit, int channel)> queryStandaloneChannel;
    std::function<void (int kit, int channel, const juce::String& port)> applyStandalonePort;
    std::function<void (int kit, int channel, int midiChannel)> applyStandaloneChannel;
    std::function<int (int kit, int channel)> queryReceiverRoute;
    std::function<void (int kit, int channel, int route)> applyReceiverRoute;
    std::function<void()> onOutputsApplied;
    std::function<std::array<int, 4>()> queryPadVelocity; // mode, fixed, min, max
    std::function<void (int mode, int fixed, int min, int max)> applyPadVelocity;

    //==========================================================================
    // Instrument names
    void setInstrumentName (int kit, int channel, const juce::String& name);
    // The name in the active kit; empty for a channel outside 0..5.
    juce::String getInstrumentName (int channel) const;
    juce::String getInstrumentNameOfKit (int kit, int channel) const;
    juce::String getInstrumentName (int kit, int channel) const { return getInstrumentNameOfKit (kit, channel); }
    void addInstrumentNameListener (InstrumentNameListener* listener);
    void removeInstrumentNameListener (InstrumentNameListener* listener);
    // On the message thread the listeners are called at once; from any other thread one call is
    // posted, and none more while it waits.
    void notifyInstrumentNamesChanged();
    static juce::String defaultInstrumentName (int channel);

    static juce::String midiNoteToName (int note);
    static int noteNameToMidi (const juce::String& text);

    //==========================================================================
    // Library
    void installFactoryKitMappings();
    void rescanMappings();
    std::vector<MappingEntry> getMappingList() const;
    // The file of the first library entry of that name, or an empty file.
    juce::File findMappingByName (const juce::String& name) const;
    bool loadMappingByName (const juce::String& name, const juce::String& category);
    bool loadMappingFile (const juce::File& file);

    juce::File getUserFolder() const;
    juce::File getFactoryFolder() const;

    static void scanMappingFolder (const juce::File& root, std::vector<MappingEntry>& into);
    static bool compareMappingEntries (const MappingEntry& a, const MappingEntry& b);

    //==========================================================================
    // Current mapping
    void setCurrentMappingFile (const juce::File& file);
    void clearCurrentMapping();
    juce::File getCurrentMappingFile() const;
    juce::String getCurrentMappingName() const;
    // The current file's folder relative to the user folder, else the factory folder; "" otherwise.
    juce::String getCurrentMappingFolder() const;
    void currentFileMoved (const juce::File& oldFile, const juce::File& newFile);

    std::atomic<bool> modified { false };
    // While set (a state restore is running) renames do not mark the mapping modified.
    std::atomic<bool> suppressModified { false };
    std::atomic<bool>& restoring = suppressModified;

    // Annotation of the current mapping; message thread.
    juce::String author;
    juce::String description;

    // Output elements that belong to other builds, kept from the last loaded file for the next save.
    std::vector<std::pair<juce::String, juce::String>> passThroughElements;

    //==========================================================================
    // File format
    std::unique_ptr<juce::XmlElement> createMappingXml() const;
    bool applyMappingXml (const juce::XmlElement* xml);

    // "active_kit" from any thread, the audio thread under automation included: the listeners
    // re-read the names on the message thread, once for any number of changes meanwhile.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    bool runsStandalone() const;
    int activeKit() const;

    juce::AudioProcessorValueTreeState& parameters;

    mutable juce::CriticalSection lock; // names, library and current mapping
    std::vector<MappingEntry> library;
    juce::File currentMappingFile;
    juce::String currentMappingName;
    juce::String names[kNumKits][kNumChannels];

    juce::ThreadSafeListenerList<InstrumentNameListener> listeners;
    MessageThreadPickup namesPickup { [this] { listeners.call ([] (InstrumentNameListener& l) { l.instrumentNamesChanged(); }); } };

    JUCE_DECLARE_NON_COPYABLE (MidiMappingManager)
};
