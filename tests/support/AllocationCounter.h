#pragma once

#include <cstddef>

// Counts the heap allocations made on the calling thread while a scope is alive: every operator
// new and every malloc, calloc, realloc, posix_memalign and aligned_alloc (JUCE's HeapBlock, Array
// and MidiBuffer allocate through these). The test executables replace them once, in
// AllocationCounter.cpp; use this instead of another replacement, which would not link.
//
//     AllocationCounter counter;
//     processor.processBlock (audio, midi);
//     EXPECT_EQ (counter.count(), 0u);
//
// Under the address and thread sanitizers, which replace the C calls themselves, only operator new
// is counted.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};
