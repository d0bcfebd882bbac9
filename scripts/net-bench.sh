#!/usr/bin/env bash
# What a race over the network costs in stalls: two programs on the
# loopback, through the relay of bench/udp_relay.cpp, at round trips of 0,
# 50 and 150 ms and 0 and 5 % loss (with 10 % of the round trip as
# jitter). A benchmark, not a test: it judges nothing.
#
#   scripts/net-bench.sh [--seconds N] [--build DIR]
#
#   --seconds N  race time of each case (default 30), at the default pace
#                of 25 frames a second, paced as a player's race is (the
#                window through SDL's dummy driver)
#   --build DIR  use the tavo and tavo-udp-relay built in DIR (default:
#                build-release, built here when missing)
#
# Figures per case: the input delay the host chose (frames), the round trip
# ENet measured at the end, the frames raced, and the host's and the
# guest's stalls (frames that waited for the other side's keys) per minute
# with the time they waited.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=30
BUILD=build-release
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) SECONDS_EACH="$2"; shift 2 ;;
    --build) BUILD="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--build DIR]" >&2; exit 2 ;;
  esac
done
if [ ! -x "$BUILD/tavo" ] || [ ! -x "$BUILD/tavo-udp-relay" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j10 --target tavo tavo-udp-relay >/dev/null
fi
TAVO="$BUILD/tavo"
RELAY="$BUILD/tavo-udp-relay"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FRAMES=$((SECONDS_EACH * 25))
# Both drive at the slow level; the host's Esc twice (the race, the menu) ends both.
printf 'clock 25\nkeys 1\nat 2 B\nat 180 W\nat %d Esc\nat %d Esc\n' "$FRAMES" $((FRAMES + 2)) >"$WORK/host.script"
printf 'clock 25\nat 180 O\n' >"$WORK/guest.script"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data"

figure() { sed -n 's/^tavo: network play: //p' "$1" | tail -1; }

printf '%-8s %-6s %s\n' "trip" "loss" "host | guest"
port=41000
for trip in 0 50 150; do
  for loss in 0 5; do
    port=$((port + 2))
    "$RELAY" $((port + 1)) "$port" "$trip" "$loss" $((SECONDS_EACH + 60)) $((trip / 10)) 2>"$WORK/relay.err" &
    relay=$!
    "$TAVO" --no-records --host "$port" --script "$WORK/host.script" >/dev/null 2>"$WORK/host.err" &
    host=$!
    sleep 0.5
    "$TAVO" --no-records --join "127.0.0.1:$((port + 1))" --script "$WORK/guest.script" >/dev/null 2>"$WORK/guest.err" || true
    wait "$host" || true
    wait "$relay" || true
    printf '%-8s %-6s %s | %s\n' "${trip} ms" "${loss} %" "$(figure "$WORK/host.err")" "$(figure "$WORK/guest.err")"
  done
done
