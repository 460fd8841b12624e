#pragma once

#include <juce_core/juce_core.h>

// Where the products keep their per-user files outside the Documents data folder (settings of the
// generator and of its standalone program). On Linux that is the XDG configuration folder:
// $XDG_CONFIG_HOME when it names an absolute path, else ~/.config, with one folder per product
// below it. Earlier builds kept these files elsewhere in the home folder; each is taken over once.
namespace core::bindings::filesystem
{
class UserConfigFolder
{
public:
    // The XDG configuration folder itself; touches no disk.
    static juce::File configHome();
    // The product's own folder below it ("TessarinKovo"); touches no disk.
    static juce::File productFolder();

    // When `file` does not exist yet and `previous` is a file, copies previous's bytes to `file`
    // (creating its folder; through the safe writer), so the new place starts from what the old one
    // held. The previous file is never changed or deleted. True when a copy was made.
    static bool takeOver (const juce::File& file, const juce::File& previous);

    // Longest file taken over; anything longer is left where it is.
    static constexpr juce::int64 maxTakeOverBytes = 4 * 1024 * 1024;
};
} // namespace core::bindings::filesystem
