#!/usr/bin/env bash
# Formats the C++ sources (src, tools, fuzz, tests) with clang-format and the
# repository's .clang-format.
#   scripts/format.sh           rewrites every file that is not formatted
#   scripts/format.sh --check   changes nothing; shows what formatting would
#                               change in each file (a diff), lists those files
#                               and fails if there are any
# clang-format 14 (Debian's) is the version the tree is formatted with; other
# versions may lay out some lines differently. CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

tool="${CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then tool="$candidate"; break; fi
  done
fi
if [ -z "$tool" ]; then
  echo "format.sh: no clang-format found (Debian: apt-get install clang-format)" >&2
  exit 2
fi

# The files git tracks or would track (build folders are ignored); outside a
# git checkout every such file below the four folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'tests/*.cpp' 'tests/*.h')
else
  mapfile -t files < <(find src tools fuzz tests -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
# Files git knows but that were deleted in the working tree are left out.
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -eq 0 ] && exit 0

if ! $check; then
  "$tool" -i --style=file "${existing[@]}"
  exit 0
fi

# Each file that is not formatted is shown as the change the formatter would
# make, so that a failed check says what is wrong, not only where.
unformatted=()
for f in "${existing[@]}"; do
  if ! "$tool" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - >&2; then
    unformatted+=("$f")
  fi
done
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "Not formatted (run scripts/format.sh):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
