#!/usr/bin/env bash
# Builds everything and runs the whole test suite, each test once:
#   - the pure tests, in parallel;
#   - the pure tests again in a Debug build with the project's code under the address and
#     undefined-behaviour sanitizers, where an assertion fails its test (in the background, at low
#     priority, while the live tests run);
#   - every benchmark once with a short setting, printing its figures;
#   - the live tests: those that bind the link's fixed UDP ports or start a product one after
#     another, window tests that need only a display in parallel, each on an Xvfb display of its own.
# With arguments, it builds and runs `ctest <arguments>` alone, under the live lock, on one display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TESSARIN_BUILD_DIR:-$ROOT/build}"
SANITIZE_DIR="${TESSARIN_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
LIVE_LOCK="${TESSARIN_LIVE_LOCK:-/tmp/tessarin-live.lock}"
# Window tests at once; each has a display of its own.
WINDOW_SLOTS="${TESSARIN_WINDOW_SLOTS:-3}"
JOBS="$(nproc)"

say() { printf 'test: %s\n' "$*"; }

phase_times=()
phase_start=$SECONDS
phase_done() {
    phase_times+=("$(printf '%-34s %4ds' "$1" "$(( SECONDS - phase_start ))")")
    phase_start=$SECONDS
}

PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Need no build: an include that points up a floor, or a tracked link out of the clone, fails the
# run at once.
bash "$ROOT/scripts/check-include-floors.sh"
bash "$ROOT/scripts/check-tracked-links.sh"

bash "$ROOT/scripts/setup.sh"
mkdir -p "$BUILD_DIR/test-run"
RUN="$BUILD_DIR/test-run"

# The validator builds from its own sources beside the project's build.
bash "$ROOT/scripts/validator.sh" >"$RUN/validator.path" 2>"$RUN/validator.log" &
validator_pid=$!
PIDS+=("$validator_pid")
bash "$ROOT/scripts/build.sh"
wait "$validator_pid" || { cat "$RUN/validator.log" >&2; exit 1; }
TESSARIN_VST3_VALIDATOR="$(cat "$RUN/validator.path")"
export TESSARIN_VST3_VALIDATOR
phase_done "build"

# Starts an Xvfb server on the first free display number from $1 on; once it takes connections,
# DISPLAY_STARTED holds its number.
start_display() {
    local n pid
    for n in $(seq "$1" $(( $1 + 199 ))); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            [ -S "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$pid" 2>/dev/null; then
            PIDS+=("$pid")
            DISPLAY_STARTED="$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    return 1
}

start_display 91 || { echo "test: could not start Xvfb" >&2; exit 1; }
export DISPLAY=":$DISPLAY_STARTED"

cd "$BUILD_DIR"
if [ "$#" -gt 0 ]; then
    # --close: a process a test leaves behind must not keep holding the lock.
    flock --close "$LIVE_LOCK" ctest --output-on-failure "$@"
    exit $?
fi

status=0
failed_phases=()
fail_phase() { status=1; failed_phases+=("$1"); }

ctest --output-on-failure --parallel "$JOBS" -L unit || fail_phase "pure tests"
phase_done "pure tests"

# The sanitizer build links the embedded files the main build compiled; it runs at low priority
# beside the live tests. Without the display: the X library the framework loads and unloads again
# would leave its own allocations for the leak check to report.
sanitize_start=$SECONDS
(
    renice -n 15 -p "$BASHPID" >/dev/null
    if ! TESSARIN_BUILD_DIR="$SANITIZE_DIR" TESSARIN_BUILD_TARGET=tessarin_pure_tests \
        bash "$ROOT/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON \
        -DTESSARIN_RESOURCES_FROM="$BUILD_DIR" >"$RUN/sanitize-build.log" 2>&1; then
        cat "$RUN/sanitize-build.log"
        exit 1
    fi
    cd "$SANITIZE_DIR"
    env -u DISPLAY ctest --output-on-failure --parallel "$JOBS" -L sanitize
) >"$RUN/sanitize.log" 2>&1 &
sanitize_pid=$!
PIDS+=("$sanitize_pid")

# The multi-thread tests once more with the framework and the project's code under the thread
# sanitizer (their own build folder, one executable). Its link tests bind the live ports, so it
# runs under the live lock after the live tests. Address randomisation off: the sanitizer cannot
# map its shadow memory beside the wider layouts of newer kernels.
TSAN_DIR="${TESSARIN_TSAN_BUILD_DIR:-$ROOT/build-tsan}"
TESSARIN_BUILD_DIR="$TSAN_DIR" TESSARIN_BUILD_TARGET=tessarin_thread_tests \
    bash "$ROOT/scripts/build.sh" -DTESSARIN_TSAN=ON || fail_phase "thread-sanitizer build"
phase_done "thread-sanitizer build"
tsan_fixed=()
setarch "$(uname -m)" -R true 2>/dev/null && tsan_fixed=(setarch "$(uname -m)" -R)

# Live tests, each once. The link's ports are machine-wide: a second test run on this machine
# waits for the first. Window tests take one of the displays below through ctest's resources.
spec="$RUN/displays.json"
ids=""
for _ in $(seq "$WINDOW_SLOTS"); do
    start_display $(( DISPLAY_STARTED + 1 )) || { echo "test: could not start Xvfb" >&2; exit 1; }
    ids="$ids${ids:+,}{\"id\": \"$DISPLAY_STARTED\", \"slots\": 1}"
done
printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' "$ids" >"$spec"
# The lock is held here, on a descriptor the tests do not get: a process a test leaves behind
# cannot keep holding it.
exec 9>"$LIVE_LOCK"
if ! flock --nonblock 9; then
    say "waiting for the live lock: another test run on this machine holds it"
    flock 9
    phase_done "waiting for the live lock"
fi
# Each benchmark once, short: the figures are in every log, and nothing is asserted on them. Under
# the live lock: some start the standalone program, which speaks the link.
while read -r bench; do
    [ -n "$bench" ] || continue
    say "benchmark $(basename "$bench")"
    TESSARIN_BENCH_SHORT=1 "$bench" >"$RUN/bench.out" 2>&1 9>&- || fail_phase "benchmark $(basename "$bench")"
    grep -v '^ALSA lib' "$RUN/bench.out" || true
done <"$BUILD_DIR/tests/benchmarks.txt"
phase_done "benchmarks"

ctest --output-on-failure --parallel $(( WINDOW_SLOTS + 1 )) --resource-spec-file "$spec" -L live 9>&- \
    || fail_phase "live tests"
phase_done "live tests"
(cd "$TSAN_DIR" && env -u DISPLAY "${tsan_fixed[@]}" ctest --output-on-failure -L tsan 9>&-) \
    || fail_phase "thread-sanitizer tests"
flock --unlock 9
exec 9>&-
phase_done "thread-sanitizer tests"

wait "$sanitize_pid" || fail_phase "sanitizer build and tests"
say "sanitizer build and tests ($(( SECONDS - sanitize_start ))s, beside the live tests):"
cat "$RUN/sanitize.log"
phase_done "waiting for the sanitizer run"

say "time per phase:"
printf '    %s\n' "${phase_times[@]}"
say "total $(( SECONDS ))s"
if [ "$status" -ne 0 ]; then
    say "FAILED: ${failed_phases[*]}"
fi
exit "$status"
