#pragma once

#include <cstdlib>
#include <cstring>

// Benchmarks run at full length by hand. The test command runs each once with
// TESSARIN_BENCH_SHORT=1 so that every log shows its figures; they are rougher then.
inline bool benchIsShort()
{
    static const bool isShort = []
    {
        const char* value = std::getenv ("TESSARIN_BENCH_SHORT");
        return value != nullptr && *value != 0 && std::strcmp (value, "0") != 0;
    }();
    return isShort;
}

// How many runs, files or frames a benchmark takes: the full count, or the short one.
inline int benchCount (int full, int shortRun)
{
    return benchIsShort() ? shortRun : full;
}
