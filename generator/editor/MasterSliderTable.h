#pragma once

#include <array>

// The six master controls that act on all six channels at once, in master slider index order.
struct MasterSliderSpec
{
    const char* label;
    const char* parameterId;
    const char* modeParameterId;
    float minimum;
    float maximum;
    bool bipolar;
    float centre;
    float defaultValue;
};

struct MasterSliderTable
{
    static constexpr int size = 6;
    static const std::array<MasterSliderSpec, size>& get();
};
