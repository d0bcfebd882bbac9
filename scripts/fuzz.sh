#!/usr/bin/env bash
# Builds every fuzz target with clang and the sanitizers and runs each for
# SECONDS (default 60), four at a time, from a copy of the seed corpus in
# fuzz/corpus. Fails when any target finds a crash, a hang or undefined
# behaviour; the input that did it is kept in the build folder's
# fuzz-findings/ and its path printed.
set -euo pipefail
seconds=${1:-60}
parallel=${TAVO_FUZZ_JOBS:-4}
cd "$(dirname "$0")/.."
build=${TAVO_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVO_FUZZ=ON -DTAVO_SANITIZE=ON -DTAVO_TESTS=OFF >/dev/null
cmake --build "$build" --target tavo_fuzz_targets -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"

# The database is loaded once and kept by design, so leak reports would only
# list that; the targets free what they can between inputs.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The plan target draws on the headless screen; SDL must never look for a display.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_target() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer" _fuzzer)
  local seeds="fuzz/corpus/$name"
  # The drawn plan reads the same track sections as the reader's target.
  if [ "$name" = track_plan ]; then seeds=fuzz/corpus/track_section; fi
  mkdir -p "$work/corpus/$name"
  if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/corpus/$name/"; fi
  # -close_fd_mask=3: the program's own output would drown the fuzzer's.
  if "$fuzzer" -max_total_time="$seconds" -detect_leaks=0 -timeout=10 -close_fd_mask=3 \
       -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/corpus/$name" \
       >"$work/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" \
      | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $name: FINDING" >&2
    tail -n 60 "$work/$name.log" >&2
    ls "$findings/$name-"* 2>/dev/null >&2 || true
    return 1
  fi
}

status=0
pids=()
for fuzzer in "$build"/fuzz/*_fuzzer; do
  run_target "$fuzzer" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
