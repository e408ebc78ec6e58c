#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Cross-builds the Qt-free part of Tomewise for 64-bit Windows with mingw-w64:
# the core, the platform layer's Win32 half, the four tools and their tests,
# in build/windows/core (Release), and leaves the tools in build/windows/bin.
# uchardet, which tomewise-import needs, is built for Windows once from
# Debian's own source package into build/windows/uchardet.
#   --test     also runs the tests under Wine (a prefix of the build's own,
#              build/windows/wine)
#   --jobs N   parallel build jobs (default: the processors, at most 6)
# Usage: scripts/windows/build-tools.sh [--test] [--jobs N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi
test=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --test) test=1; shift ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    *) echo "Unknown option: $1" >&2; exit 2 ;;
  esac
done

out="$root/build/windows"
toolchain="$root/cmake/toolchains/mingw-w64.cmake"
mkdir -p "$out"
scripts/deps.sh build windows

# --- uchardet for Windows, from Debian's source of the installed version ---
uchardet="$out/uchardet"
uchardet_version="$(dpkg-query -W -f='${Version}' libuchardet-dev)"
stamp="$uchardet/.tomewise-built"
wanted_stamp="$uchardet_version $(sha256sum "$toolchain" | cut -c1-16)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted_stamp" ]; then
  source_dir="$(find "$out/src" -maxdepth 1 -type d -name "uchardet-${uchardet_version%%-*}*" 2>/dev/null | head -n 1 || true)"
  if [ -z "$source_dir" ]; then
    # shellcheck source=scripts/windows/debian-source.sh
    . scripts/windows/debian-source.sh
    debian_source "$out/src" "uchardet=$uchardet_version"
    source_dir="$(find "$out/src" -maxdepth 1 -type d -name "uchardet-${uchardet_version%%-*}*" | head -n 1)"
  fi
  rm -rf "$uchardet" "$out/uchardet-build"
  cmake -S "$source_dir" -B "$out/uchardet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF \
    -DCMAKE_INSTALL_PREFIX="$uchardet" >"$out/uchardet.log" 2>&1 ||
    { cat "$out/uchardet.log" >&2; exit 1; }
  cmake --build "$out/uchardet-build" -j "$jobs" >>"$out/uchardet.log" 2>&1 &&
    cmake --install "$out/uchardet-build" >>"$out/uchardet.log" 2>&1 ||
    { tail -n 40 "$out/uchardet.log" >&2; exit 1; }
  echo "$wanted_stamp" >"$stamp"
fi

# --- Wine, for the tests' discovery in the build and for running them -------
export WINEPREFIX="$out/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
fi
# One server for every program the build and the tests start (a new one
# for each start costs seconds), kept ten minutes after the last but ended
# with this script. A server left by an earlier run of this prefix is ended
# first: one that ends on its own while programs start can leave them
# waiting for ever.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p 600
# That server and Wine's services end with this script.
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true' EXIT
# Wine starts its services with the first program of a session; programs
# started in parallel at that moment can hang there, so one goes first.
wine cmd.exe /c exit >/dev/null 2>&1 || true

# --- The Qt-free part -------------------------------------------------------
core="$out/core"
cmake -S . -B "$core" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$uchardet" -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_BENCH=OFF >"$out/core-configure.log" 2>&1 ||
  { cat "$out/core-configure.log" >&2; exit 1; }
cmake --build "$core" -j "$jobs"
mkdir -p "$out/bin"
cp "$core/src/export/tomewise-export.exe" "$core/src/import/tomewise-import.exe" \
  "$core/src/merge/tomewise-merge.exe" "$core/src/tables/tomewise-tables.exe" \
  "$core/src/report_tool/tomewise-report.exe" "$core/tools/tomewise-generate.exe" "$out/bin/"
echo "The Windows tools (no DLL needed beside them): $out/bin"

if [ "$test" -eq 1 ]; then
  # The ANSI code page is 1252 here (Wine takes it from the locale), so a
  # Cyrillic name that went through it would show.
  LC_ALL=C.UTF-8 LANG=C.UTF-8 ctest --test-dir "$core" --output-on-failure -j "$jobs"
fi
