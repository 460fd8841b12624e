#pragma once

#include <cstddef>

namespace core::bindings::filesystem
{
// Bounds on documents read from outside (disk, a host's saved state, the network), checked before
// they are parsed: the framework's parsers recurse once per nesting level, so a document nested a
// few tens of thousands deep would overflow the stack. No real file comes near these.
struct DocumentLimits
{
    static constexpr int maxDepth = 256;

    static constexpr size_t presetBytes = 1 << 20;      // presets and kit mappings
    static constexpr size_t themeBytes = 1 << 20;       // theme and font files
    static constexpr size_t pluginStateBytes = 4 << 20; // a host's saved state of one instance
    static constexpr size_t settingsBytes = 1 << 20;    // settings and favourites files
    static constexpr size_t smallStateBytes = 64 << 10; // update-check state and markers
    static constexpr size_t manifestBytes = 64 << 10;   // the update server's reply
};
} // namespace core::bindings::filesystem
