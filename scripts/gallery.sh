#!/usr/bin/env bash
# Makes the README's gallery of the shipped tracks: a picture of each plan
# drawn by the program itself (tavo --headless --screenshot, track chosen by
# a script) into docs/gallery/, and the table between the gallery marks of
# README.md with each track's name and length as tavo-check reports them.
#   scripts/gallery.sh [BUILD]     BUILD: a build folder with tavo and tavo-check (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -x "$build/tavo" ] || [ ! -x "$build/tavo-check" ]; then
  echo "gallery.sh: no $build/tavo and $build/tavo-check; build them first (scripts/play.sh)" >&2
  exit 2
fi
mkdir -p docs/gallery
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

report="$work/check.txt"
"$build/tavo-check" data/TAVO.GB1 > "$report"

table="$work/table.md"
{
  echo "| | | |"
  echo "|---|---|---|"
} > "$table"
row=""
for digit in 1 2 3 4 5 6 7 8 9; do
  # The plan as the race shows it when it starts: a script picks the track
  # and leaves at the first frame.
  printf 'keys %s\nend 1\n' "$digit" > "$work/track.txt"
  "$build/tavo" --headless --script "$work/track.txt" --database data/TAVO.GB1 \
    --screenshot "docs/gallery/track$digit.png" --no-records < /dev/null > /dev/null
  name="$(sed -n "s/^Tr$digit  //p" "$report")"
  metres="$(awk -v key="Tr$digit" '$1 == key {found = 1} found && /parts,/ {sub(/.*about /, ""); sub(/\).*/, ""); print; exit}' "$report")"
  row="$row| <img src=\"docs/gallery/track$digit.png\" width=\"213\" alt=\"Track $digit\"><br>**$digit** $name, $metres "
  if [ $((digit % 3)) -eq 0 ]; then
    echo "$row|" >> "$table"
    row=""
  fi
done

# Replace what stands between the marks.
awk -v table="$table" '
  /<!-- gallery begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- gallery end -->/ { skip = 0 }
  !skip { print }
' README.md > "$work/README.md"
cp "$work/README.md" README.md
echo "gallery.sh: docs/gallery/track1.png ... track9.png and the table in README.md"
