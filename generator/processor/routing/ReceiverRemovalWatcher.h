#pragma once

#include "generator/processor/routing/GeneratorRoutingHost.h"

#include <juce_events/juce_events.h>

#include <array>

// Clears every route whose receiver has left the coordinator's roster, so a later receiver that
// happens to get the same sequence number does not start receiving this generator's notes.
// Message thread; the processor starts it (every 1000 ms) in the plug-in builds only.
class ReceiverRemovalWatcher : public juce::Timer
{
public:
    static constexpr int intervalMs = 1000;

    explicit ReceiverRemovalWatcher (GeneratorRoutingHost& host);
    ~ReceiverRemovalWatcher() override;

    void timerCallback() override;

    bool isPrimed() const noexcept   { return primed; }
    bool isWaiting() const noexcept  { return waiting; }

private:
    void clearRoutesTo (int seq);

    GeneratorRoutingHost& host;
    bool primed = false;    // a previous table exists
    bool waiting = false;   // no roster with receivers seen since last primed
    std::array<std::uint32_t, 37> previous {};   // receiver ids by sequence number, index 0 unused

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReceiverRemovalWatcher)
};
