#pragma once

#include <cstdint>

// A fresh random instance id for the receiver (never 0, which stands for "no instance").
std::uint32_t makeRandomId();
