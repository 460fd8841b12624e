#!/usr/bin/env bash
# Builds everything, installs the three VST3 bundles into ~/.vst3 and starts the standalone generator.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TESSARIN_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
cmake --install "$BUILD_DIR" >/dev/null
echo "Installed Tessarin Kovo, Tessarin Lumo and Tessarin Pexa into $HOME/.vst3"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: not starting the standalone Tessarin Kovo."
    exit 0
fi
exec "$BUILD_DIR/generator/TessarinKovo_artefacts/Release/Standalone/Tessarin Kovo"
