#!/usr/bin/env bash
# Fails on an include that points up a floor, and on a listed exception that no longer exists.
# Floors, bottom to top: core/ and link/; generator/engine/; foundation/; generator/processor/;
# generator/presets/; generator/tabs/; generator/editor/; generator/standalone/. The coordinator
# and the receiver stand on foundation/ and link/ and never reach into generator/; the receiver
# reuses the views the coordinator shares. Engines and the wire format include no GUI module.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
EXCEPTIONS="${TESSARIN_INCLUDE_EXCEPTIONS:-$ROOT/scripts/include-floor-exceptions.txt}"
cd "$ROOT"

# file:line:included-path for every quoted and angled include of the product folders.
includes="$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' \
                core link generator foundation coordinator receiver \
            | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2:\3/')"

found="$(awk -F: '
function floorOf(path) {
    if (path ~ /^(core|link)\//)             return "base"
    if (path ~ /^generator\/engine\//)       return "engine"
    if (path ~ /^foundation\//)              return "foundation"
    if (path ~ /^generator\/processor\//)    return "processor"
    if (path ~ /^generator\/presets\//)      return "presets"
    if (path ~ /^generator\/tabs\//)         return "tabs"
    if (path ~ /^generator\/editor\//)       return "editor"
    if (path ~ /^generator\/standalone\//)   return "standalone"
    if (path ~ /^coordinator\//)             return "coordinator"
    if (path ~ /^receiver\//)                return "receiver"
    if (path == "TessarinResources.h")       return "resources"
    return "unknown"
}
BEGIN {
    # What each floor may include besides itself.
    below["base"] = "base"
    below["engine"] = "base"
    below["foundation"] = "base engine resources"
    below["processor"] = "base engine resources foundation"
    below["presets"] = below["processor"] " processor"
    below["tabs"] = below["presets"] " presets"
    below["editor"] = below["tabs"] " tabs"
    below["standalone"] = below["editor"] " editor"
    below["coordinator"] = "base resources foundation"
    below["receiver"] = below["coordinator"] " coordinator"
}
{
    file = $1; line = $2; target = $3
    for (i = 4; i <= NF; ++i) target = target ":" $i
    from = floorOf(file)
    plain = (file ~ /^(generator\/engine|link|core\/modules)\//)

    if (target ~ /^</) {
        # Angled includes are the framework and the standard library; only the engines are limited.
        if (plain && target ~ /^<juce_/ && target !~ /^<juce_core\//)
            print file ":" line ":" substr(target, 2, length(target) - 2) ": GUI module in a plain engine"
        next
    }

    path = substr(target, 2, length(target) - 2)
    to = floorOf(path)

    # A bare name beside the including file stays on its floor.
    if (to == "unknown" && path !~ /\//) {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if ((getline probe < (dir "/" path)) >= 0) { close(dir "/" path); to = from }
    }

    if (to == from) next
    if (to == "unknown") { print file ":" line ":" path ": include of no known floor"; next }
    if (index(" " below[from] " ", " " to " ") == 0)
        print file ":" line ":" path ": points up a floor (" from " includes " to ")"
}' <<< "$includes")"

status=0
listed="$(grep -vE '^[[:space:]]*(#|$)' "$EXCEPTIONS" 2>/dev/null || true)"

# Each finding is "file:line:path: reason"; an exception names "file:path".
while IFS= read -r finding; do
    [ -n "$finding" ] || continue
    key="$(awk -F: '{ print $1 ":" $3 }' <<< "$finding")"
    if ! grep -qxF "$key" <<< "$listed"; then
        echo "include floors: $finding" >&2
        status=1
    fi
done <<< "$found"

present="$(awk -F: 'NF { print $1 ":" $3 }' <<< "$found" | sort -u)"
while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    if ! grep -qxF "$entry" <<< "$present"; then
        echo "include floors: listed exception no longer exists (delete it from ${EXCEPTIONS#$ROOT/}): $entry" >&2
        status=1
    fi
done <<< "$listed"

[ "$status" -eq 0 ] && echo "include floors: every include points down a floor"
exit "$status"
