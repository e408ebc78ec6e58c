#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The Qt-free part on Windows: cross-built with mingw-w64 and its tests run
# under Wine (scripts/windows/build-tools.sh --test), then the export of
# generated catalogues compared byte for byte with the Linux build's: the
# catalogue is written by the Linux tomewise-generate, exported by both
# tomewise-export and tomewise-export.exe, to a file and to standard output.
#   TOMEWISE_WINDOWS_JOBS   parallel jobs (default: the processors, at most 6)
#   TOMEWISE_WINDOWS_BOOKS  books of the larger catalogue (default 100000)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

jobs="${TOMEWISE_WINDOWS_JOBS:-$(nproc)}"
if [ "$jobs" -gt 6 ]; then jobs=6; fi
books="${TOMEWISE_WINDOWS_BOOKS:-100000}"
started=$(date +%s)

scripts/windows/build-tools.sh --test --jobs "$jobs"

# The Linux tools, from the suite's build when it is there.
linux=build/test
if [ ! -x "$linux/src/export/tomewise-export" ] || [ ! -x "$linux/tools/tomewise-generate" ]; then
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$linux" -j "$jobs" --target tomewise-export tomewise-generate
fi

export WINEPREFIX="$root/build/windows/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=scripts/windows/wine-prefix.sh
. scripts/windows/wine-prefix.sh
work="$(mktemp -d)"
# The Wine server of the prefix and Wine's services end with the step.
trap 'rm -rf "$work"; wine_prefix_end' EXIT
wine_prefix_ready
windows_export="$root/build/windows/bin/tomewise-export.exe"

compare() {  # the catalogue's folder, then the export's options
  local dir="$1" name
  shift
  name="$(basename "$dir")${*:+ $*}"
  "$linux/src/export/tomewise-export" --dir "$dir" "$@" >"$work/linux.csv"
  wine "$windows_export" --dir "$dir" "$@" >"$work/windows-stdout.csv"
  wine "$windows_export" --dir "$dir" "$@" --output "$work/windows-file.csv"
  cmp "$work/linux.csv" "$work/windows-stdout.csv"
  cmp "$work/linux.csv" "$work/windows-file.csv"
  echo "50-windows: the export of $name is the same on Windows: $(wc -c <"$work/linux.csv") bytes, $(sha256sum "$work/linux.csv" | cut -c1-16)"
}

mkdir -p "$work/sample" "$work/varied" "$work/realistic"
cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$work/sample/"
"$linux/tools/tomewise-generate" "$books" "$work/varied" >/dev/null
"$linux/tools/tomewise-generate" "$books" "$work/realistic" --realistic >/dev/null
for dir in "$work/sample" "$work/varied" "$work/realistic"; do
  for mode in "" --excel --raw; do
    # shellcheck disable=SC2086
    compare "$dir" $mode
  done
done
echo "50-windows: passed in $(($(date +%s) - started)) s"
