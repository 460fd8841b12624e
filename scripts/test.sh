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
# The tests never get the lock's descriptor: a program one of them leaves running would otherwise
# hold the machine-wide lock after the run.
if [ "$#" -gt 0 ]; then
    flock -o "${TESSARIN_LIVE_LOCK:-/tmp/tessarin-live.lock}" ctest --output-on-failure "$@"
    exit $?
fi
# Pure tests in parallel first, then once more with the project's code under the address and
# undefined-behaviour sanitizers (their own build folder, only the pure test executable); then the
# live ones (sockets on fixed ports, windows, bundles in the headless host) on a quiet machine.
status=0
ctest --output-on-failure --parallel "$(nproc)" -L unit || status=1

SANITIZE_DIR="${TESSARIN_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
TESSARIN_BUILD_DIR="$SANITIZE_DIR" TESSARIN_BUILD_TARGET=tessarin_pure_tests \
    bash "$ROOT/scripts/build.sh" -DTESSARIN_SANITIZE=ON
# Without the display: the X library the framework loads and unloads again would leave its own
# allocations for the leak check to report.
(cd "$SANITIZE_DIR" && env -u DISPLAY ctest --output-on-failure --parallel "$(nproc)" -L sanitize) || status=1

# A live test that fails is tried once more, and the run names every test that needed it.
# The live ports are machine-wide: a second test run on this machine waits for the first.
run_live() {
    ctest --output-on-failure --parallel 2 -L live && { echo "test: no live test needed a retry"; return 0; }
    local failed="Testing/Temporary/LastTestsFailed.log"
    [ -s "$failed" ] || return 1
    local first
    first="$(cut -d: -f2- "$failed" | sort)"
    local again=""
    ctest --output-on-failure --rerun-failed || again="$(cut -d: -f2- "$failed" | sort)"
    echo "test: live tests that failed at first and passed on their retry:"
    comm -23 <(echo "$first") <(echo "$again") | sed 's/^/    /'
    [ -z "$again" ] || { echo "test: live tests that failed twice:"; echo "$again" | sed 's/^/    /'; return 1; }
}
exec 9>"${TESSARIN_LIVE_LOCK:-/tmp/tessarin-live.lock}"
flock 9
run_live 9>&- || status=1
flock -u 9
exit "$status"
