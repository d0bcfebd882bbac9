#!/usr/bin/env bash
# The Windows program's scripted races under Wine: standard output (the
# prompt, the bells, the report) and standard error (every lane message)
# byte for byte the same as the native program's, and the same as the
# reviewed golden files the native suite holds it to; the last picture of
# each race (--screenshot) the same pixel for pixel as the native one's
# (ImageMagick's compare: the two programs' PNG encoders differ).
#   tests/windows/scripted_races.sh TAVO.EXE [NATIVE_TAVO]
# NATIVE_TAVO defaults to build-test/tavo, then build-release/tavo; without
# one only the golden files are compared. Exits 77 (skipped) without wine.
set -uo pipefail
cd "$(dirname "$0")/../.."
exe="${1:?usage: tests/windows/scripted_races.sh TAVO.EXE [NATIVE_TAVO]}"
native="${2:-}"
if [ -z "$native" ]; then
  for candidate in build-test/tavo build-release/tavo; do
    if [ -x "$candidate" ]; then native=$candidate; break; fi
  done
fi
if ! command -v wine >/dev/null; then
  echo "skipped: no wine"
  exit 77
fi
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
# NAME ADAPTER [OPTION]: the cases of tests/session/golden_runs_test.cpp.
while read -r name adapter option; do
  script="tests/session/golden/$name.script"
  # The picture's path as Wine sees it (Z: is the root), with a letter
  # beyond ASCII as user folders have them.
  wine "$exe" --headless --script "$script" --screenshot "Z:$work/bild-ü.png" "$adapter" $option </dev/null \
    >"$work/win.out" 2>"$work/win.err"
  status=$?
  verdict=""
  if [ $status -ne 0 ]; then verdict="; status $status"; failed=1; fi
  for stream in out err; do
    if ! cmp -s "$work/win.$stream" "tests/session/golden/$name.$stream"; then
      verdict="$verdict; $stream differs from the golden file"
      diff "tests/session/golden/$name.$stream" "$work/win.$stream" | head -20
      failed=1
    fi
  done
  if [ -n "$native" ]; then
    "$native" --headless --script "$script" --screenshot "$work/native.png" "$adapter" $option </dev/null \
      >"$work/native.out" 2>"$work/native.err"
    if command -v compare >/dev/null; then
      pixels=$(compare -metric AE "$work/bild-ü.png" "$work/native.png" null: 2>&1)
      if [ "$pixels" != 0 ]; then
        verdict="$verdict; the picture differs from $native's ($pixels pixels)"
        failed=1
      fi
    fi
    for stream in out err; do
      if ! cmp -s "$work/win.$stream" "$work/native.$stream"; then
        verdict="$verdict; $stream differs from $native's"
        failed=1
      fi
    done
  fi
  echo "$name: ${verdict:+differs${verdict}}${verdict:-the same bytes}"
done <<'CASES'
tr1-two-players v
tr5-against-the-computer h
tr9-demonstration c
tr1-lead-lost v
tr9-dead-heat v
tr1-meeting v --meeting
CASES
exit $failed
