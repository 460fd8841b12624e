#!/usr/bin/env bash
# Set-up and build; shared by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TESSARIN_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"

export CCACHE_BASEDIR="$ROOT"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Precompiled headers are cached too; objects with debug information are shared between clones in
# other folders (which the debug information may then name instead).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
# JUCE's module units need about a gigabyte each to compile; keep the job count within memory.
jobs="$(nproc)"
mem_gb="$(awk '/MemAvailable/ { printf "%d", $2 / 1048576 }' /proc/meminfo 2>/dev/null || echo 0)"
if [ "${mem_gb:-0}" -gt 0 ] && [ "$mem_gb" -lt "$jobs" ]; then jobs="$(( mem_gb > 1 ? mem_gb : 1 ))"; fi
# TESSARIN_BUILD_JOBS caps the job count, for several builds sharing one machine.
jobs="${TESSARIN_BUILD_JOBS:-$jobs}"
# TESSARIN_BUILD_TARGET builds that target alone.
cmake --build "$BUILD_DIR" --parallel "$jobs" ${TESSARIN_BUILD_TARGET:+--target "$TESSARIN_BUILD_TARGET"}
