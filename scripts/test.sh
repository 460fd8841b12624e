#!/usr/bin/env bash
# Builds everything and runs the whole test suite; window tests run on a private Xvfb display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TESSARIN_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/build.sh"
TESSARIN_VST3_VALIDATOR="$(bash "$ROOT/scripts/validator.sh")"
export TESSARIN_VST3_VALIDATOR

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        export DISPLAY=":$n"
        break
    fi
    XVFB_PID=""
done
[ -n "$XVFB_PID" ] || { echo "test: could not start Xvfb" >&2; exit 1; }

cd "$BUILD_DIR"
if [ "$#" -gt 0 ]; then
    flock "${TESSARIN_LIVE_LOCK:-/tmp/tessarin-live.lock}" ctest --output-on-failure "$@"
    exit $?
fi
# Pure tests in parallel first; then the live ones (sockets on fixed ports, windows, bundles in the
# headless host) on a quiet machine. Their waits are timing-based, so a failure is tried once more.
# The live ports are machine-wide: a second test run on this machine waits for the first.
status=0
ctest --output-on-failure --parallel "$(nproc)" -L unit || status=1
flock "${TESSARIN_LIVE_LOCK:-/tmp/tessarin-live.lock}" \
    ctest --output-on-failure --parallel 2 -L live --repeat until-pass:2 || status=1
exit "$status"
