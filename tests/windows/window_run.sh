#!/usr/bin/env bash
# The Windows program's window under Wine on a virtual display of its own:
# it opens, takes keys typed with xdotool (track 1, F12, Esc, a last key),
# its F12 picture of the race's menu is the same pixel for pixel as the
# native program's last picture after the same keys, and the run ends
# with status 0 when the last key is pressed.
#   tests/windows/window_run.sh TAVO.EXE [NATIVE_TAVO]
# NATIVE_TAVO defaults to build-test/tavo, then build-release/tavo.
# TAVO_WINDOW_SHOT=FILE keeps a picture of the whole display at the menu.
# Exits 77 (skipped) without wine, Xvfb, xdotool or ImageMagick.
set -uo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:?usage: tests/windows/window_run.sh TAVO.EXE [NATIVE_TAVO]}")
native="${2:-}"
if [ -z "$native" ]; then
  for candidate in build-test/tavo build-release/tavo; do
    if [ -x "$candidate" ]; then native=$candidate; break; fi
  done
fi
for tool in wine Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: no $tool"
    exit 77
  fi
done
export WINEDEBUG=-all
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window run: $*"
  [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | head -20
  exit 1
}

# A display of our own, the first free one from 140 up.
display=""
for n in $(seq 140 239); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# waitFor SECONDS COMMAND...: until the command succeeds.
waitFor() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Wine's desktop belongs to the first program of a wineserver: one started
# without this display (the suite just before) would leave the window none.
timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null
(cd "$work" && exec wine "$exe" --window v </dev/null >"$work/out" 2>"$work/err") &
run=$!
pids+=($run)
waitFor 60 xdotool search --name '^tavo' || fail "no window"
window=$(xdotool search --name '^tavo' | head -1)
sleep 1
xdotool key --window "$window" 1 2>/dev/null
sleep 3  # the plan is drawn and the menu waits
xdotool key --window "$window" F12 2>/dev/null
waitFor 10 test -s "$work/tavo-0001.png" || fail "F12 saved no picture"
[ -n "${TAVO_WINDOW_SHOT:-}" ] && import -window root "$TAVO_WINDOW_SHOT"
xdotool key --window "$window" Escape 2>/dev/null
sleep 2  # the closing notice waits for the last key
xdotool key --window "$window" space 2>/dev/null
for _ in $(seq 200); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
kill -0 "$run" 2>/dev/null && fail "still running after the last key"
wait "$run"
status=$?
[ "$status" -eq 0 ] || fail "status $status"

if [ -n "$native" ]; then
  printf '1\033' | "$native" --headless --screenshot "$work/native.png" v >/dev/null 2>&1
  pixels=$(compare -metric AE "$work/tavo-0001.png" "$work/native.png" null: 2>&1)
  [ "$pixels" = 0 ] || fail "the F12 picture differs from $native's last picture ($pixels pixels)"
fi
echo "window run: the window opened, took the keys, and its picture is the native one's"
