#pragma once

#include <cstddef>

// Counts heap allocations made on the calling thread while a scope is alive. The test executables
// replace the global operator new once (AllocationCounter.cpp); use this instead of another
// replacement, which would not link.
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
