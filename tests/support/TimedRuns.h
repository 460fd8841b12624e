#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Milliseconds of each of `runs` calls, for benchmarks that print their median and worst.
struct TimedRuns
{
    double median = 0.0, worst = 0.0;

    template <typename Fn>
    static TimedRuns of (int runs, Fn&& fn)
    {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            fn();
            times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }
        std::sort (times.begin(), times.end());
        return { times[times.size() / 2], times.back() };
    }
};
