#pragma once

#include <cmath>

// Smallest sample j in (known, end) at which changed(j) holds, or end when none does. changed must
// be monotone over (known, end): false at known, and once true, true at every later sample. The
// engines pass the sample their arithmetic expects and confirm it with the exact position formula:
// a right guess costs two tests, one a few samples off a few more; a wild one ends in bisection,
// so the answer never depends on the guess.
template <typename Changed>
int firstSampleWhere (int known, int end, double guess, Changed&& changed) noexcept
{
    int lo = known; // changed(lo) is false
    int hi = end;   // changed(hi) is true, or hi is the end

    if (hi - lo <= 1)
        return hi;

    int j = lo + 1;

    if (guess >= (double) hi)
        j = hi;
    else if (guess > (double) lo)
        j = (int) guess;

    if (j < hi)
    {
        if (changed (j))
            hi = j;
        else
            lo = j;
    }

    // Gallop away from the guess until the answer is bracketed.
    if (lo == j)
    {
        for (long long step = 1; lo + step < hi; step *= 2)
        {
            const int k = (int) (lo + step);

            if (changed (k))
            {
                hi = k;
                break;
            }

            lo = k;
        }
    }
    else
    {
        for (long long step = 1; hi - step > lo; step *= 2)
        {
            const int k = (int) (hi - step);

            if (! changed (k))
            {
                lo = k;
                break;
            }

            hi = k;
        }
    }

    while (hi - lo > 1)
    {
        const int mid = lo + (hi - lo) / 2;

        if (changed (mid))
            hi = mid;
        else
            lo = mid;
    }

    return hi;
}

// The first sample whose position b * j + start is expected to reach target (ceil of the
// exact quotient); any value, also NaN or infinite, is a valid guess for firstSampleWhere.
inline double firstSampleReaching (double target, double start, double beatsPerSample) noexcept
{
    return std::ceil ((target - start) / beatsPerSample);
}
