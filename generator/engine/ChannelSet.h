#pragma once

// The six drum channels in their fixed order (parameters, state, rows, link messages).
namespace ChannelSet
{
constexpr int kNumChannels = 6;

inline const char* channelId (int c)
{
    static const char* const ids[kNumChannels] = { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" };
    return (c >= 0 && c < kNumChannels) ? ids[c] : "";
}

inline const char* channelLabel (int c)
{
    static const char* const labels[kNumChannels] = { "BD", "SN", "HH", "BD'", "SN'", "HH'" };
    return (c >= 0 && c < kNumChannels) ? labels[c] : "";
}
} // namespace ChannelSet
