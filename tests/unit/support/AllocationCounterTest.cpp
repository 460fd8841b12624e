// The counter sees every way the audio path could reach the heap, on its own thread only.
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
// Keeps the compiler from dropping an allocation whose memory is never used.
void* volatile sink = nullptr;

struct AllocationCase
{
    const char* name;
    bool throughC;   // a C allocation call, which the address sanitizer keeps to itself
    std::function<void()> allocateAndFree;
};

TEST (AllocationCounter, CountsEveryHeapCallOnItsThread)
{
    const AllocationCase cases[] = {
        { "new", false, [] { auto* p = new int (3); sink = p; delete p; } },
        { "new[]", false, [] { auto* p = new char[40]; sink = p; delete[] p; } },
        { "malloc", true, [] { sink = std::malloc (64); std::free (sink); } },
        { "calloc", true, [] { sink = std::calloc (4, 16); std::free (sink); } },
        { "realloc", true, [] { sink = std::realloc (nullptr, 32); std::free (sink); } },
        { "posix_memalign", true, [] { void* p = nullptr; EXPECT_EQ (::posix_memalign (&p, 64, 128), 0); sink = p; std::free (p); } },
        { "aligned_alloc", true, [] { sink = std::aligned_alloc (64, 128); std::free (sink); } },
        { "HeapBlock", true, [] { juce::HeapBlock<float> b (256); sink = b.get(); } },
        { "MidiBuffer", true, [] { juce::MidiBuffer m; m.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0); sink = &m; } },
    };

    for (const auto& c : cases)
    {
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
        if (c.throughC)
            continue;
#endif
        std::size_t counted = 0;
        {
            AllocationCounter counter;
            c.allocateAndFree();
            counted = counter.count();
        }
        EXPECT_GE (counted, 1u) << c.name;
    }

    // Starting the thread allocates a little here; its own thousand allocations are not counted.
    std::size_t whileAnotherThreadRan = 0;
    {
        AllocationCounter counter;
        std::thread ([] { for (int i = 0; i < 1000; ++i) { sink = std::malloc (8); std::free (sink); } }).join();
        whileAnotherThreadRan = counter.count();
    }
    EXPECT_LT (whileAnotherThreadRan, 10u);
}
} // namespace
