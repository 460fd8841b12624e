#pragma once

#include "coordinator/PatchCable.h"

#include <vector>

// What the patchbay view draws; a plain value copied from its builder to the view.
struct PatchbaySnapshot
{
    std::vector<PatchCable> cables;   // sorted by letter, lane, channel
    std::vector<int> receiverSeqs;    // ascending

    bool operator== (const PatchbaySnapshot& o) const  { return cables == o.cables && receiverSeqs == o.receiverSeqs; }
};
