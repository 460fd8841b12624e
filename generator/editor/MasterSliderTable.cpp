#include "generator/editor/MasterSliderTable.h"

const std::array<MasterSliderSpec, MasterSliderTable::size>& MasterSliderTable::get()
{
    // The PROB POST ids are spelt "post_pre" in the parameter tree and in stored files.
    static const std::array<MasterSliderSpec, size> table { {
        { "DENSITY", "master_density", "master_density_mode", 0.0f, 255.0f, false, 0.0f, 0.0f },
        { "CHAOS", "chaos", "chaos_mode", 0.0f, 127.0f, false, 0.0f, 0.0f },
        { "BLEND", "master_blend", "master_blend_mode", 0.0f, 1.0f, true, 0.5f, 0.5f },
        { "PROB PRE", "master_linear_prob_pre", "master_linear_prob_pre_mode", 0.0f, 100.0f, false, 0.0f, 100.0f },
        { "PROB POST", "master_linear_post_pre", "master_linear_post_pre_mode", 0.0f, 100.0f, false, 0.0f, 100.0f },
        { "LEVEL", "master_velocity_level", "master_velocity_level_mode", 1.0f, 127.0f, false, 0.0f, 127.0f },
    } };
    return table;
}
