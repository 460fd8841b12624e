#pragma once

// The processor's nested helpers and small rules, shared by the files of its one class.

#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/CoalescedNotice.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"

#include <algorithm>
#include <type_traits>

namespace kovoProcessor
{
constexpr int kNoPendingShape = -1;
constexpr float kDefaultKitNotes[6] = { 36.0f, 38.0f, 42.0f, 44.0f, 39.0f, 48.0f };

inline int truncatedClamp (float value, int lo, int hi)
{
    return std::clamp ((int) value, lo, hi);
}

inline bool validChannel (int c)
{
    return c >= 0 && c < TessarinKovoProcessor::kNumChannels;
}

inline bool validKitSlot (int slot)
{
    return slot >= 0 && slot < TessarinKovoProcessor::kNumKits - 1;
}

inline float readOr (const std::atomic<float>* p, float fallback)
{
    return p != nullptr ? p->load() : fallback;
}

} // namespace kovoProcessor

// Keeps the activity dispatch and other deferred message-thread work running.
class TessarinKovoProcessor::ActivityPump final : public juce::Timer
{
public:
    explicit ActivityPump (TessarinKovoProcessor& p) : owner (p) {}
    void timerCallback() override
    {
        owner.dispatchPendingActivity();
        owner.runDeferredMessageThreadWork();
    }

private:
    TessarinKovoProcessor& owner;
};

// One coalesced notice per kind of editor notification.
class TessarinKovoProcessor::Notices
{
public:
    using Timing = CoalescedNotice::Timing;

    explicit Notices (TessarinKovoProcessor& p) : owner (p) {}

    CoalescedNotice& of (Notice kind) { return kinds[(size_t) kind]; }

private:
    template <typename Callback>
    static void eachChannel (std::uint64_t bits, Callback& callback)
    {
        for (int c = 0; c < kNumChannels; ++c)
            if ((bits & channelBit (c)) != 0 && callback)
                callback (c);
    }

    TessarinKovoProcessor& owner;
    CoalescedNotice kinds[13] {
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) {
              for (int slot = 0; slot < kNumKits - 1; ++slot)
                  for (int c = 0; c < kNumChannels; ++c)
                      for (int field = 0; field < 3; ++field)
                          if ((bits & kitCellBit (slot, c, field)) != 0 && owner.onKitDataChanged)
                              owner.onKitDataChanged (slot, c, field);
          } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onPadVelocityChanged) owner.onPadVelocityChanged(); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onHarmonicReceiverRouteChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onDrumReceiverRouteChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onHarmonicOutputChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t bits) { eachChannel (bits, owner.onDrumOutputChanged); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onThemeChanged) owner.onThemeChanged (owner.getThemeName()); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) { if (owner.onMidiInputDevicesChanged) owner.onMidiInputDevicesChanged(); } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) {
              if (auto* presets = owner.presetManager.get(); presets != nullptr && presets->onPresetChanged)
                  presets->onPresetChanged();
          } },
        { Timing::atOnceOnMessageThread, [this] (std::uint64_t) {
              if (auto* mappings = owner.mappingManager.get(); mappings != nullptr && mappings->onCurrentMappingChanged)
                  mappings->onCurrentMappingChanged();
          } },
        { Timing::alwaysPosted, [this] (std::uint64_t) {
              if (owner.onXyAnimationModeChanged)
                  owner.onXyAnimationModeChanged (owner.xyMapAnimationMode.load());
          } },
        { Timing::alwaysPosted, [this] (std::uint64_t) { if (owner.onStateRestored) owner.onStateRestored(); } },
        { Timing::alwaysPosted, [this] (std::uint64_t) {
              if (owner.presetManager != nullptr)
                  owner.presetManager->suppressModified.store (false);
              if (owner.mappingManager != nullptr)
                  owner.mappingManager->restoring.store (false);
          } },
    };
    static_assert (std::extent_v<decltype (kinds)> == (size_t) Notice::restoreSettled + 1);
};

// One parameter's reaction, on whatever thread changed it (the audio thread under host automation,
// the host's thread in a state restore): atomics only, and no text to compare or build.
class TessarinKovoProcessor::ParameterReaction final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Kind
    {
        refresh,
        activeKitChange,
        linearPriority,
        kit1NoteOffSwitch,
        harmonicShapeChoice,
        harmonicOctavesChoice,
        harmonicLockChoice,
        harmonicTransposeChoice
    };

    ParameterReaction (TessarinKovoProcessor& p, const juce::String& parameterId, Kind k, int c)
        : owner (p), id (parameterId), kind (k), channel (c)
    {
        owner.parameters.addParameterListener (id, this);
    }

    ~ParameterReaction() override { owner.parameters.removeParameterListener (id, this); }

    void parameterChanged (const juce::String&, float value) override { owner.react (kind, channel, value); }

private:
    TessarinKovoProcessor& owner;
    const juce::String id;
    const Kind kind;
    const int channel;
};
