#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Cross-builds the Qt-free part of Tomewise for 64-bit Windows with mingw-w64:
# the core, the platform layer's Win32 half, the four tools and their tests,
# in build/windows/core (Release), and leaves the tools in build/windows/bin.
# uchardet, expat and libzip, which the tools need, are built for Windows once
# each from Debian's own source packages into build/windows/NAME.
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
# Every Windows program the build, the tests and this script start runs in
# the build's own prefix (never ~/.wine), which ends with the script.
# shellcheck source=scripts/windows/wine-prefix.sh
. "$root/scripts/windows/wine-prefix.sh"
export WINEPREFIX="$out/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap wine_prefix_end EXIT
scripts/deps.sh build windows

# --- The libraries the tools need, built for Windows once each, from Debian's
# own source of the version installed here, into build/windows/NAME ----------
# cross_build NAME DEV_PACKAGE SOURCE_PACKAGE SUBFOLDER [CMAKE_ARGUMENT ...]
# (SUBFOLDER: where the source keeps its CMakeLists.txt, "." for its top)
cross_build() {
  local name="$1" dev="$2" package="$3" subfolder="$4"
  shift 4
  local prefix="$out/$name" version stamp wanted source_dir
  version="$(dpkg-query -W -f='${Version}' "$dev")"
  stamp="$prefix/.tomewise-built"
  wanted="$version $(sha256sum "$toolchain" | cut -c1-16) $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  source_dir="$(find "$out/src" -maxdepth 1 -type d -name "$package-${version%%-*}*" 2>/dev/null | head -n 1 || true)"
  if [ -z "$source_dir" ]; then
    # shellcheck source=scripts/windows/debian-source.sh
    . scripts/windows/debian-source.sh
    # The archive keeps the newest revision of a release only (a security
    # update replaces the one installed here): that one, then, or the newest.
    debian_source "$out/src" "$package=$version" 2>/dev/null || debian_source "$out/src" "$package"
    source_dir="$(find "$out/src" -maxdepth 1 -type d -name "$package-*" | sort -V | tail -n 1)"
  fi
  rm -rf "$prefix" "$out/$name-build"
  cmake -S "$source_dir/$subfolder" -B "$out/$name-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    >"$out/$name.log" 2>&1 || { cat "$out/$name.log" >&2; exit 1; }
  if declare -F "configured_$name" >/dev/null; then "configured_$name" "$out/$name-build"; fi
  cmake --build "$out/$name-build" -j "$jobs" >>"$out/$name.log" 2>&1 &&
    cmake --install "$out/$name-build" >>"$out/$name.log" 2>&1 ||
    { tail -n 40 "$out/$name.log" >&2; exit 1; }
  echo "$wanted" >"$stamp"
}
uchardet="$out/uchardet"
cross_build uchardet libuchardet-dev uchardet . -DBUILD_BINARY=OFF
# Tellico's and GCstar's XML (expat) and Tellico's .tc archive (libzip, over
# the mingw zlib of libz-mingw-w64-dev); only what the tools use is built.
# Debian's fixes to expat test XML_DTD and XML_GE for 1, as its own build
# defines them; the CMake build defines XML_DTD empty.
configured_expat() { sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$1/expat_config.h"; }
expat="$out/expat"
cross_build expat libexpat1-dev expat expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON \
  -DCMAKE_C_FLAGS=-DXML_GE=1
libzip="$out/libzip"
cross_build libzip libzip-dev libzip . -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

# --- Wine, for the tests' discovery in the build and for running them -------
# (the prefix with folders of its own in place of Wine's links into $HOME)
wine_prefix_ready
# One server for every program the build and the tests start (a new one
# for each start costs seconds), kept ten minutes after the last but ended
# with this script. A server left by an earlier run of this prefix is ended
# first: one that ends on its own while programs start can leave them
# waiting for ever.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p 600
# Wine starts its services with the first program of a session; programs
# started in parallel at that moment can hang there, so one goes first.
wine cmd.exe /c exit >/dev/null 2>&1 || true

# --- The Qt-free part -------------------------------------------------------
core="$out/core"
cmake -S . -B "$core" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$uchardet;$expat;$libzip" -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_BENCH=OFF >"$out/core-configure.log" 2>&1 ||
  { cat "$out/core-configure.log" >&2; exit 1; }
# No compiler warning: the build fails on one (scripts/windows/build-log.sh).
# shellcheck source=scripts/windows/build-log.sh
. "$root/scripts/windows/build-log.sh"
logged_build "$core" "$jobs" cmake --build "$core" -j "$jobs"
mkdir -p "$out/bin"
cp "$core/src/export/tomewise-export.exe" "$core/src/import/tomewise-import.exe" \
  "$core/src/merge/tomewise-merge.exe" "$core/src/tables/tomewise-tables.exe" \
  "$core/src/report_tool/tomewise-report.exe" "$core/tools/tomewise-generate.exe" "$out/bin/"
echo "The Windows tools (no DLL needed beside them): $out/bin"

if [ "$test" -eq 1 ]; then
  # A folder nothing can be written in, for the cases that need one. Wine
  # enforces no access list and lets root write anything, so it is a
  # read-only bind mount of a small catalogue (the bytes of
  # tests/support/system_faults.h), which root can make; as a
  # user, or where mounts are not allowed, those cases are skipped.
  read_only="$out/read-only"
  if [ "$(id -u)" -eq 0 ] && ! mountpoint -q "$read_only"; then
    mkdir -p "$read_only-source" "$read_only"
    printf '1\r\n1$Old$Book$1900$0$0\r\n' >"$read_only-source/bBook.tmw"
    printf '0\r\n0$g\r\n' >"$read_only-source/bJanr.tmw"
    printf '0\r\n0$p\r\n' >"$read_only-source/bPolka.tmw"
    if mount --bind "$read_only-source" "$read_only" 2>/dev/null; then
      trap 'umount -l "$read_only" 2>/dev/null || true; wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true' EXIT
      mount -o remount,bind,ro "$read_only" 2>/dev/null || umount -l "$read_only"
    fi
  fi
  if mountpoint -q "$read_only"; then
    TOMEWISE_READ_ONLY_FOLDER="$(winepath -w "$read_only" 2>/dev/null)"
    export TOMEWISE_READ_ONLY_FOLDER
  fi
  # The ANSI code page is 1252 here (Wine takes it from the locale), so a
  # Cyrillic name that went through it would show. Under load Wine now and
  # then fails to start a test's program at all (it ends at once, without
  # a line of output); such a test gets one more try, and a test that fails
  # twice fails the leg.
  LC_ALL=C.UTF-8 LANG=C.UTF-8 ctest --test-dir "$core" --output-on-failure -j "$jobs" --repeat until-pass:2
fi
