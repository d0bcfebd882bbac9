#!/usr/bin/env bash
# What a run of tavo costs, measured from outside with public tools: builds
# Release and prints every figure with its minimum, median and maximum over
# several runs. A benchmark, not a test: it judges nothing.
#
#   scripts/bench.sh [--runs N] [--tavo PATH]
#
#   --runs N     window runs of each kind (default 3; about 45 seconds a
#                pair) and five times as many headless races
#   --tavo PATH  measure this built tavo (TAVO.GB1 beside it) instead of
#                building one into build-bench/
#
# Figures (track 4, the largest plan; a two-player race at the slow level):
#   window, under Xvfb (1600 x 1200 x 24, as xvfb-run starts it for the tests,
#   but told not to reset when its last client leaves: a desktop's X server
#   never does, and a run started during the reset waits tens of
#   milliseconds for it), at the default pace of 25 frames per second, keys
#   from a script, a second's pause before each run:
#     CPU share of one core while racing, and idle in the menu (the process's
#     own user and system time over a stretch of the run, from /proc);
#     start to the first frame that shows the plan;
#     frame intervals while racing: median, 1st and 99th percentile;
#     pictures shown a second while racing (the race frames' and those the
#     display shows in between), and the largest step of a car between two
#     pictures (the farther of its two ends, in framebuffer pixels; a car
#     put back to the start makes no step);
#     peak memory (largest resident set, /usr/bin/time).
#   headless, a scripted 10-lap race as fast as it runs:
#     start of the process to main (loading the program and its libraries),
#     the database, the track with its layout and the graphics set-up,
#     drawing the plan, the race frames, the report and clean-ups, the whole
#     process (a run of its own that writes no timings); the race's speed as
#     a multiple of real time for the race frames alone and for the whole
#     process; peak memory.
#   a replay of a recording of 10^6 lines (clock lines and keys, as a run
#   of 10^6 seconds writes them) whose race ends at its 30th frame: peak
#   memory beyond that of an empty replay, in bytes a line.
#   the headless race frame on every shipped track (the same race, to its
#   end), in nanoseconds, beside its floor: tavo-frame-floor, the program
#   built from the same sources but drawing its lines with nothing more
#   than a division a pixel into the framebuffer (bench/floor_lines.cpp);
#   the median over the races of each track, and their ratio.
# The times inside the process come from `tavo --timings FILE`; the start of
# the process is the shell's $EPOCHREALTIME just before it is started.
set -euo pipefail

runs=3
tavo=""
inner=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --tavo) tavo="$2"; shift 2 ;;
    --inside-display) inner="$2"; shift 2 ;;  # the window part, under Xvfb
    *) echo "usage: scripts/bench.sh [--runs N] [--tavo PATH]" >&2; exit 2 ;;
  esac
done
case "$runs" in '' | *[!0-9]* | 0) echo "bench.sh: --runs needs a whole number above 0" >&2; exit 2 ;; esac

FPS=60         # the headless race's virtual clock
WINDOW_FPS=25  # the window's pace: the default
TRACK=4
TICKS=$(getconf CLK_TCK)

# The process's own CPU time so far, in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# The pid of the tavo that /usr/bin/time (pid $1) started.
child_of() {
  local child=""
  for _ in $(seq 100); do
    child=$(awk '{ print $1 }' "/proc/$1/task/$1/children" 2>/dev/null || true)
    [ -n "$child" ] && break
    sleep 0.01
  done
  echo "$child"
}

# Microseconds from $EPOCHREALTIME (seconds with six decimals).
now_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# One window run under the display: prints "name value" lines.
#   window_run KIND SCRIPT SECONDS_FROM SECONDS_TO
window_run() {
  local kind=$1 script=$2 from=$3 to=$4
  local timings="$work/$kind-timings.txt" memory="$work/$kind-memory.txt"
  local start pid child before after
  start=$(now_us)
  /usr/bin/time -f "%M" -o "$memory" "$tavo" --fps "$WINDOW_FPS" --script "$script" --timings "$timings" \
    </dev/null >/dev/null 2>"$work/$kind-stderr.txt" &
  pid=$!
  child=$(child_of "$pid")
  sleep "$from"
  before=$(cpu_ticks "$child")
  sleep "$((to - from))"
  after=$(cpu_ticks "$child")
  wait "$pid" || true
  awk -v b="$before" -v a="$after" -v s="$((to - from))" -v t="$TICKS" -v k="$kind" \
    'BEGIN { printf "%s-cpu %.2f\n", k, (a - b) / t / s * 100 }'
  echo "$kind-peak-memory $(awk '{ printf "%.1f", $1 / 1024 }' "$memory")"
  if [ "$kind" = racing ]; then
    # Start to the end of the first frame (drawn and shown); the intervals
    # between frame starts over the racing stretch of the run.
    awk -v start="$start" -v fps="$WINDOW_FPS" -v from="$from" -v to="$to" '
      $1 == "frame" { n++; begin[n] = $2; if (n == 1) first = $3 }
      # A picture inside the stretch: counted, and each car that it and the
      # picture before it show (not put back between them) has made a step.
      $1 == "show" && $2 >= start + from * 1e6 && $2 <= start + to * 1e6 {
        pictures++
        for (c = 0; c < 2; c++) {
          k = 3 + 5 * c
          if ($k != "-" && had[c] && prev[c, 4] == $(k + 4)) {
            for (e = 0; e < 2; e++) {
              dx = $(k + 2 * e) - prev[c, 2 * e]; dy = $(k + 2 * e + 1) - prev[c, 2 * e + 1]
              d = sqrt(dx * dx + dy * dy); if (d > step) step = d
            }
          }
          had[c] = $k != "-"
          for (i = 0; i < 5; i++) prev[c, i] = $(k + i)
        }
      }
      END {
        printf "pictures-per-second %.1f\n", pictures / (to - from)
        printf "largest-step %.1f\n", step
        printf "first-plan-frame %.1f\n", (first - start) / 1000
        m = 0
        for (i = from * fps + 1; i <= to * fps && i <= n; i++) gap[++m] = (begin[i] - begin[i - 1]) / 1000
        for (h = int(m / 2); h > 0; h = int(h / 2))
          for (i = h + 1; i <= m; i++) { v = gap[i]; j = i; while (j > h && gap[j - h] > v) { gap[j] = gap[j - h]; j -= h } gap[j] = v }
        p1 = int(m * 0.01); if (p1 < 1) p1 = 1
        p99 = int(m * 0.99 + 0.999999); if (p99 > m) p99 = m
        printf "interval-median %.2f\n", gap[int((m + 1) / 2)]
        printf "interval-p1 %.2f\n", gap[p1]
        printf "interval-p99 %.2f\n", gap[p99]
      }' "$timings"
  fi
}

if [ -n "$inner" ]; then
  work=$inner
  tavo=$(cat "$work/tavo-path")
  runs=$(cat "$work/runs")
  for _ in $(seq "$runs"); do
    sleep 1
    window_run racing "$work/racing.txt" 8 23 >>"$work/window-figures.txt"
    sleep 1
    window_run idle "$work/idle.txt" 5 19 >>"$work/window-figures.txt"
  done
  exit 0
fi

cd "$(dirname "$0")/.."
for tool in xvfb-run /usr/bin/time awk; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench.sh: $tool is missing (Debian: apt-get install xvfb xauth time gawk)" >&2
    exit 2
  fi
done
if [ -z "$tavo" ]; then
  echo "Building Release into build-bench/ ..." >&2
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF >/dev/null
  cmake --build build-bench -j2 --target tavo tavo-frame-floor >/dev/null
  tavo=$PWD/build-bench/tavo
fi
tavo=$(cd "$(dirname "$tavo")" && pwd)/$(basename "$tavo")
[ -x "$tavo" ] || { echo "bench.sh: no program at $tavo" >&2; exit 2; }
# The floor is built beside the program (without it, its column stays empty).
floor=$(dirname "$tavo")/tavo-frame-floor

work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "$tavo" >"$work/tavo-path"
echo "$runs" >"$work/runs"

# A two-player race at the slow level on track $1 into file $2, up to the
# frame where its first race ends: the headless race stops there.
race_script() {
  local race_end
  printf 'keys %s\nclock 60\nat 2 B\nat 180 W\nat 180.1 O\nend 100000\nlog lanes\n' "$1" >"$work/probe.txt"
  race_end=$("$tavo" --headless --script "$work/probe.txt" </dev/null 2>&1 >/dev/null |
    awk '/ends the race/ && !found { print $2; found = 1 }')
  [ -n "$race_end" ] || { echo "bench.sh: the probe race on track $1 did not end" >&2; exit 1; }
  printf 'keys %s\nclock 60\nat 2 B\nat 180 W\nat 180.1 O\nend %s\n' "$1" "$race_end" >"$2"
}

# Nanoseconds a race frame of program $1 under script $2 took, from its timings.
frame_ns() {
  "$1" --headless --script "$2" --timings "$work/frame-timings.txt" </dev/null >/dev/null 2>&1
  awk '$1 == "phase" { at[$2] = $3 } $1 == "frames" { n = $2 } $1 == "frame" && !first { first = $2 }
    END { printf "%.0f\n", (at["race"] - first) * 1000 / n }' "$work/frame-timings.txt"
}

race_script "$TRACK" "$work/race.txt"
# The window: racing from the third second for 25 s; idle in the menu for 20 s.
# The script's clock goes at the window's pace, so that the race moves as
# a played one does.
printf 'keys %s\nclock %s\nat 2 B\nat %s W\nat %s.1 O\nend %s\n' "$TRACK" "$WINDOW_FPS" "$((3 * WINDOW_FPS))" \
  "$((3 * WINDOW_FPS))" "$((25 * WINDOW_FPS))" >"$work/racing.txt"
printf 'keys %s\nclock %s\nend %s\n' "$TRACK" "$WINDOW_FPS" "$((20 * WINDOW_FPS))" >"$work/idle.txt"

echo "Headless races ..." >&2
"$tavo" --headless --script "$work/race.txt" </dev/null >/dev/null 2>&1  # warm-up
# A headless race takes a few hundredths of a second: five times the runs.
for _ in $(seq "$((5 * runs))"); do
  start=$(now_us)
  "$tavo" --headless --script "$work/race.txt" --timings "$work/headless-timings.txt" </dev/null >/dev/null 2>&1
  # The whole process once more, without writing the timings.
  plain_start=$(now_us)
  "$tavo" --headless --script "$work/race.txt" </dev/null >/dev/null 2>&1
  stop=$(now_us)
  awk -v start="$start" -v plain="$((stop - plain_start))" '
    $1 == "phase" { at[$2] = $3 }
    $1 == "frames" { frames = $2 }
    $1 == "frame" && !first { first = $2 }
    END {
      raced = frames / 60
      printf "startup %.2f\n", (at["main"] - start) / 1000
      printf "database %.2f\n", (at["database"] - at["main"]) / 1000
      printf "setup %.2f\n", (at["layout"] - at["database"]) / 1000
      printf "plan %.3f\n", (at["plan"] - at["layout"]) / 1000
      printf "race-frames %.2f\n", (at["race"] - first) / 1000
      printf "report %.2f\n", (at["exit"] - at["race"]) / 1000
      printf "process %.2f\n", plain / 1000
      printf "speed-race %.0f\n", raced / ((at["race"] - first) / 1e6)
      printf "speed-process %.0f\n", raced / (plain / 1e6)
      printf "frames %d\n", frames
    }' "$work/headless-timings.txt" >>"$work/headless-figures.txt"
  /usr/bin/time -f "%M" -o "$work/headless-memory.txt" "$tavo" --headless --script "$work/race.txt" \
    </dev/null >/dev/null 2>&1
  echo "headless-peak-memory $(awk '{ printf "%.1f", $1 / 1024 }' "$work/headless-memory.txt")" \
    >>"$work/headless-figures.txt"
done

echo "Replays of long recordings ..." >&2
# A recording of $1 lines into file $2: a clock line a second, every eighth
# line a key instead.
recording_of() {
  awk -v n="$1" 'BEGIN {
    print "clock 0"; print "pace 25"; print "keys 1"; print "end 30"
    for (i = 1; i <= n; i++) if (i % 8 == 0) printf "at %d.0 w\n", i * 25; else printf "second %d %d\n", i * 25, i
  }' >"$2"
}
replay_kb() {
  /usr/bin/time -f "%M" -o "$work/replay-memory.txt" "$tavo" --headless --replay "$1" </dev/null >/dev/null 2>&1
  cat "$work/replay-memory.txt"
}
recording_of 0 "$work/replay-empty.txt"
recording_of 1000000 "$work/replay-long.txt"
for _ in $(seq "$runs"); do
  empty=$(replay_kb "$work/replay-empty.txt")
  long=$(replay_kb "$work/replay-long.txt")
  awk -v e="$empty" -v l="$long" 'BEGIN { printf "replay-bytes-a-line %.1f\n", (l - e) * 1024 / 1000000 }' \
    >>"$work/headless-figures.txt"
done
rm -f "$work/replay-long.txt"

echo "Race frames on every track, and their floor ..." >&2
for digit in 1 2 3 4 5 6 7 8 9; do
  race_script "$digit" "$work/track-race.txt"
  for _ in $(seq "$((5 * runs))"); do
    echo "frame-$digit $(frame_ns "$tavo" "$work/track-race.txt")" >>"$work/frame-figures.txt"
    if [ -x "$floor" ]; then
      echo "floor-$digit $(frame_ns "$floor" "$work/track-race.txt")" >>"$work/frame-figures.txt"
    fi
  done
done

echo "Window runs under Xvfb (about $((47 * runs)) s) ..." >&2
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$0" --inside-display "$work"

# min / median / max of each figure, in the order given.
summary() {
  awk -v name="$1" -v label="$2" -v unit="$3" '
    $1 == name { v[++n] = $2 }
    END {
      if (n == 0) { printf "%-52s %10s %10s %10s  %s\n", label, "-", "-", "-", unit; exit }
      for (i = 2; i <= n; i++) { x = v[i]; j = i; while (j > 1 && v[j - 1] > x) { v[j] = v[j - 1]; j-- } v[j] = x }
      med = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%-52s %10s %10s %10s  %s\n", label, v[1], med, v[n], unit
    }' "$4"
}

frames=$(awk '$1 == "frames" { print $2; exit }' "$work/headless-figures.txt")
printf '\ntavo benchmark: %s\n' "$("$tavo" --version)"
printf 'track %s; %s window runs of each kind under Xvfb 1600x1200x24 at %s fps, %s headless races\n\n' \
  "$TRACK" "$runs" "$WINDOW_FPS" "$((5 * runs))"
printf '%-52s %10s %10s %10s\n' "figure" "min" "median" "max"
w=$work/window-figures.txt
h=$work/headless-figures.txt
summary racing-cpu "window: CPU share of one core, racing" "%" "$w"
summary idle-cpu "window: CPU share of one core, idle in the menu" "%" "$w"
summary first-plan-frame "window: start to the first frame showing the plan" "ms" "$w"
summary interval-median "window: frame interval at $WINDOW_FPS fps, median" "ms" "$w"
summary interval-p1 "window: frame interval, 1st percentile" "ms" "$w"
summary interval-p99 "window: frame interval, 99th percentile" "ms" "$w"
summary pictures-per-second "window: pictures shown a second, racing" "/s" "$w"
summary largest-step "window: largest step of a car between two pictures" "px" "$w"
summary racing-peak-memory "window: peak memory, racing session" "MB" "$w"
summary idle-peak-memory "window: peak memory, idle session" "MB" "$w"
summary startup "headless: process start to main (loading)" "ms" "$h"
summary database "headless: reading the database" "ms" "$h"
summary setup "headless: track, layout, graphics set-up" "ms" "$h"
summary plan "headless: drawing the plan of track $TRACK" "ms" "$h"
summary race-frames "headless: the race's $frames frames" "ms" "$h"
summary report "headless: the report and the clean-ups" "ms" "$h"
summary process "headless: the whole process" "ms" "$h"
summary speed-race "headless: race speed, race frames only" "x real" "$h"
summary speed-process "headless: race speed, whole process" "x real" "$h"
summary headless-peak-memory "headless: peak memory" "MB" "$h"
summary replay-bytes-a-line "replay of 10^6 recorded lines: memory a line" "bytes" "$h"

# The frame and its floor: the median of each track, and the median of those.
printf '\nheadless race frame, ns (median of %s races a track)\n' "$((5 * runs))"
awk '
  function median(list, n,    i, j, x) {
    for (i = 2; i <= n; i++) { x = list[i]; j = i; while (j > 1 && list[j - 1] > x) { list[j] = list[j - 1]; j-- } list[j] = x }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  { split($1, part, "-"); kind = part[1]; t = part[2]; v[kind, t, ++count[kind, t]] = $2 }
  END {
    printf "%-8s %10s %10s %10s\n", "track", "frame", "floor", "ratio"
    for (t = 1; t <= 9; t++) {
      n = count["frame", t]; for (i = 1; i <= n; i++) a[i] = v["frame", t, i]; f = median(a, n)
      m = count["floor", t]; for (i = 1; i <= m; i++) b[i] = v["floor", t, i]; g = m ? median(b, m) : 0
      frames[t] = f; floors[t] = g
      printf "%-8s %10d %10s %10s\n", t, f, m ? g : "-", m ? sprintf("%.2f", f / g) : "-"
    }
    for (t = 1; t <= 9; t++) { a[t] = frames[t]; b[t] = floors[t] }
    f = median(a, 9); g = median(b, 9)
    printf "%-8s %10d %10s %10s\n", "median", f, g ? g : "-", g ? sprintf("%.2f", f / g) : "-"
  }' "$work/frame-figures.txt"
