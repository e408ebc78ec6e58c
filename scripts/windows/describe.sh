#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Writes what the Windows build measured into docs/windows.md, between its
# two marker lines: the date and the machine, every file laid out in
# build/windows/bin with its size (and those only the probe and the
# window's tests have beside them), the zip's and the installer's sizes, the
# build times scripts/windows.sh and build-tools.sh logged, and the results
# of the window's leg under Wine when it ran. Everything else in the
# document is written by hand and holds no measured figure.
# Run it after scripts/windows.sh (with --window-tests for the leg's part).
# Usage: scripts/windows/describe.sh [DOCUMENT]   (default docs/windows.md)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
doc="${1:-docs/windows.md}"
out=build/windows
begin='<!-- measured: begin (scripts/windows/describe.sh writes this part; do not edit it) -->'
end='<!-- measured: end -->'

[ -d "$out/bin" ] || { echo "No build in $out/bin: run scripts/windows.sh first." >&2; exit 1; }
grep -qxF "$begin" "$doc" && grep -qxF "$end" "$doc" ||
  { echo "$doc has no marker lines: $begin ... $end" >&2; exit 1; }

megabytes() { awk -v b="$1" 'BEGIN { printf "%.2f", b / 1048576 }'; }
bytes() { stat -c %s "$1"; }
# A table of the files of a folder (FOLDER [LIST]: only those in LIST).
files_table() {
  local folder="$1" only="${2:-}" file size
  echo '| File | Bytes | MB |'
  echo '| --- | ---: | ---: |'
  while read -r file; do
    if [ -n "$only" ] && ! grep -qxF "$file" <<<"$only"; then continue; fi
    size="$(bytes "$folder/$file")"
    echo "| \`$file\` | $size | $(megabytes "$size") |"
  done < <(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort -f)
}
# A logged build time: FILE holds "SECONDS JOBS STEPS DATE LOAD".
build_row() {  # what was built, the log file
  local seconds jobs steps date load
  if [ -f "$2" ]; then
    read -r seconds jobs steps date load <"$2"
    echo "| $1 | $jobs | $steps | $seconds s | $date | ${load:-} |"
  else
    echo "| $1 | | | not logged | | |"
  fi
}
# The files of FOLDER that the package does not have.
extras() { comm -13 <(cd "$out/bin" && find . -type f -printf '%P\n' | sort) <(cd "$1" && find . -type f -printf '%P\n' | sort); }

zip_file="$(find "$out" -maxdepth 1 -name 'tomewise-*-windows-x64.zip' | sort | tail -n 1)"
installer="$(find "$out" -maxdepth 1 -name 'tomewise-*-windows-x64-setup.exe' | sort | tail -n 1)"
part="$(mktemp)"
trap 'rm -f "$part"' EXIT
{
  echo "$begin"
  echo
  echo "Written $(date -u +%Y-%m-%d) on a machine with $(nproc) processors" \
    "(load average $(cut -d ' ' -f 1-3 /proc/loadavg | sed 's/ /, /g') as this was written)," \
    "$(wine --version 2>/dev/null || echo 'no Wine'), Qt $(cat "$out/qt/.tomewise-built" 2>/dev/null | cut -d ' ' -f 1 || echo '(not built)')," \
    "$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null | sed 's/^/mingw-w64 g++ /' || echo 'no mingw-w64')."
  echo
  echo "**The package** (\`build/windows/bin\`, as the zip and the installer hold it):"
  echo
  files_table "$out/bin"
  total=0
  while read -r size; do total=$((total + size)); done < <(find "$out/bin" -type f -printf '%s\n')
  echo
  echo "$(find "$out/bin" -type f | wc -l) files, $total bytes ($(megabytes "$total") MB)."
  echo
  echo '| Package | Bytes | MB |'
  echo '| --- | ---: | ---: |'
  for file in $zip_file $installer; do
    echo "| \`$(basename "$file")\` | $(bytes "$file") | $(megabytes "$(bytes "$file")") |"
  done
  for folder in probe/bin window-tests; do
    if [ -d "$out/$folder" ] && [ -n "$(extras "$out/$folder")" ]; then
      echo
      echo "**Only beside the ${folder%%/*} programs** (\`build/windows/$folder\`), besides the package's DLLs:"
      echo
      files_table "$out/$folder" "$(extras "$out/$folder")"
    fi
  done
  echo
  echo '**The builds**, as last logged (the steps are those Ninja ran; a build with nothing to do logs nothing):'
  echo
  echo '| Build | Jobs | Steps | Time | When | Load average at its end |'
  echo '| --- | ---: | ---: | ---: | --- | ---: |'
  build_row "Qt for Windows (\`build/windows/qt\`, installation included)" "$out/qt/.tomewise-build-time"
  build_row "the Qt-free part and its tests (\`build/windows/core\`)" "$out/core/.tomewise-build-time"
  build_row "the window, its launcher (and with \`--window-tests\` its tests; \`build/windows/program\`)" "$out/program/.tomewise-build-time"
  echo
  if [ -f "$out/window-leg.log" ]; then
    echo "**The window's leg under Wine** (\`scripts/windows.sh --window-tests\`, $(date -u -r "$out/window-leg.log" '+%Y-%m-%d %H:%M UTC')):"
    echo
    sed -e "s|$root/||g" -e 's/^/    /' "$out/window-leg.log"
  else
    echo "The window's leg under Wine has not run in this build (\`scripts/windows.sh --window-tests\`)."
  fi
  echo
  echo "$end"
} >"$part"
# The document with the part between the markers replaced.
awk -v begin="$begin" -v end="$end" -v part="$part" '
  $0 == begin { while ((getline line < part) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0; next }
  !skipping { print }
' "$doc" >"$doc.new"
mv "$doc.new" "$doc"
echo "Wrote the measured part of $doc"
