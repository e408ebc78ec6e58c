#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Builds for 64-bit Windows on Debian 12: installs mingw-w64, Wine, NSIS and
# the source of Debian's own Qt, cross-builds that Qt once into
# build/windows/qt (kept and reused by later runs), builds the probe window
# with it (build/windows/probe/bin), then the programs, laid out with
# everything they need in build/windows/bin, and the package:
# build/windows/tomewise-VERSION-windows-x64.zip and the per-user installer
# build/windows/tomewise-VERSION-windows-x64-setup.exe.
#   --run [FILE]     also starts the probe under Wine on a virtual X server and
#                    saves a picture of the screen (default build/windows/probe.png)
#   --test           also runs the probe's Qt test under Wine, offscreen and on
#                    the Windows platform in a virtual X server
#   --window-tests   also builds the window's tests and runs them offscreen
#                    under Wine, pictures the window under Wine and compares it
#                    with docs/images/main-window.png, holds the reports' PDFs
#                    to the Linux tool's and pictures the print preview
#                    (tests/windows/report_pdf_under_wine.sh, in
#                    build/windows/reports), and installs, starts and
#                    uninstalls the installer under Wine
#   --jobs N         parallel build jobs (default: the processors, at most 6)
#   --tools          instead: the Qt-free programs only, without Qt, into
#                    build/windows/bin (scripts/windows/build-tools.sh; with
#                    --test their tests under Wine)
# The tools and uchardet are built by scripts/windows/build-tools.sh here too.
# Usage: scripts/windows.sh [--run [FILE]] [--test] [--window-tests] [--jobs N] [--tools]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs=$(nproc)
if [ "$jobs" -gt 6 ]; then jobs=6; fi
run=0
shot="$root/build/windows/probe.png"
test=0
window_tests=0
tools=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --run)
      run=1
      shift
      if [ "$#" -gt 0 ] && [ "${1#--}" = "$1" ]; then
        shot="$(realpath -m "$1")"
        shift
      fi ;;
    --test) test=1; shift ;;
    --window-tests) window_tests=1; shift ;;
    --tools) tools=1; shift ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    *) echo "Unknown option: $1" >&2; exit 2 ;;
  esac
done

if [ "$tools" -eq 1 ]; then
  tools_options=(--jobs "$jobs")
  if [ "$test" -eq 1 ]; then tools_options+=(--test); fi
  exec "$root/scripts/windows/build-tools.sh" "${tools_options[@]}"
fi

out="$root/build/windows"
toolchain="$root/cmake/toolchains/mingw-w64.cmake"
triple=x86_64-w64-mingw32
mkdir -p "$out"

# --- Wine: the build's own prefix, ended with the script --------------------
# Whatever runs a Windows program (the tests' discovery in the build, the
# legs below) runs it in build/windows/wine, never in ~/.wine; the prefix
# gets folders of its own in place of Wine's links into $HOME as soon as it
# is made (scripts/windows/wine-prefix.sh), and its server and every program
# left in it end with this script, however it ends.
# shellcheck source=scripts/windows/wine-prefix.sh
. "$root/scripts/windows/wine-prefix.sh"
export WINEPREFIX="$out/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap wine_prefix_end EXIT

# --- Debian packages -------------------------------------------------------
# The cross compiler (its posix flavour: std::thread), Wine to run what it
# builds, the host's Qt for moc/rcc/uic and its CMake files (Qt6HostInfo),
# dpkg-dev to unpack the source package, Qt's Russian texts, the font, and
# the virtual X server, xwininfo and ImageMagick for the picture; poppler's
# tools for the reports' check; NSIS for the installer (CMake makes the zip);
# xdotool to answer the uninstaller's box and drive the window, and the
# locales' sources to show it as a Russian Windows does.
packages=(
  g++-mingw-w64-x86-64-posix wine wine64
  cmake ninja-build dpkg-dev perl
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-dejavu-extra
  xvfb xauth x11-utils imagemagick poppler-utils
  nsis xdotool locales
)
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
apt_get() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}
missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Qt's version: the very version of the host's tools --------------------
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
qt_upstream="${qt_version%%+*}"
qt_upstream="${qt_upstream%%-*}"

# --- Qt for Windows, built once --------------------------------------------
# Core, Gui, Widgets, PrintSupport (the window prints) and Test as DLLs with the Windows platform plugin; no
# OpenGL (nor its run-time choice), no tablet events, none of the modules the
# program does not use.
qt_options=(
  -DBUILD_SHARED_LIBS=ON
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=ON -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON
)
qt="$out/qt"
program_prefixes=()
stamp="$qt/.tomewise-built"
wanted_stamp="$qt_version $(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-16) $(sha256sum "$toolchain" | cut -c1-16)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted_stamp" ]; then
  echo "Qt $qt_version for Windows: already built in $qt"
else
  # Qt's source is fetched only to build it.
  qt_source="$(find "$out/src" -maxdepth 1 -type d -name "qt6-base-$qt_upstream*" 2>/dev/null | head -n 1 || true)"
  if [ -z "$qt_source" ]; then
    # shellcheck source=scripts/windows/debian-source.sh
    . scripts/windows/debian-source.sh
    debian_source "$out/src" "qt6-base=$qt_version"
    qt_source="$(find "$out/src" -maxdepth 1 -type d -name "qt6-base-$qt_upstream*" | head -n 1)"
  fi
  echo "Building Qt $qt_version for Windows with $jobs jobs (this takes a while)"
  rm -rf "$qt" "$out/qt-build"
  started=$(date +%s)
  cmake -S "$qt_source" -B "$out/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt" \
    "${qt_options[@]}" >"$out/qt-configure.log" 2>&1 ||
    { tail -n 40 "$out/qt-configure.log" >&2; echo "Qt's configuration failed: $out/qt-configure.log" >&2; exit 1; }
  cmake --build "$out/qt-build" -j "$jobs" >"$out/qt-build.log" 2>&1 ||
    { tail -n 40 "$out/qt-build.log" >&2; echo "Qt's build failed: $out/qt-build.log" >&2; exit 1; }
  cmake --install "$out/qt-build" >"$out/qt-install.log" 2>&1
  finished=$(date +%s)
  echo "$wanted_stamp" >"$stamp"
  # (for scripts/windows/describe.sh, as scripts/windows/build-log.sh keeps it)
  echo "$((finished - started)) $jobs $(grep -c -E '^\[[1-9][0-9]*/[0-9]+\] ' "$out/qt-build.log" || true)" \
    "$(date -u +%Y-%m-%dT%H:%MZ) $(cut -d ' ' -f 1 /proc/loadavg)" >"$qt/.tomewise-build-time"
  echo "Qt $qt_version for Windows built in $((finished - started)) s with $jobs jobs"
fi

# --- Laying out a program with what it needs -------------------------------
# What windeployqt would do (it is not built when Qt is cross-built): the DLLs
# a program imports, found among Qt's and the compiler's and followed to their
# own imports; Qt's plugins for the screen and the style; qt.conf, so that
# Qt's translations folder is the one beside the program; qtbase_ru.qm; the
# font. A DLL found in none of those folders must be one of Windows' own:
# one that Wine has too (a .dll or a driver's .drv, as WINSPOOL.DRV), or an API set (api-ms-win-*, which the loader maps
# to the DLL that holds it).
dll_folders=("$qt/bin" "$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")" "/usr/$triple/lib")
wine_dlls="$(dpkg -L libwine | sed -n -e 's#.*/x86_64-windows/\([^/]*\.\(dll\|drv\)\)$#\1#p' | tr '[:upper:]' '[:lower:]')"
deploy_imports() {  # the PE file, the folder its DLLs go to
  local name found folder
  while read -r name; do
    [ -e "$2/$name" ] && continue
    found=""
    for folder in "${dll_folders[@]}"; do
      if [ -f "$folder/$name" ]; then found="$folder/$name"; break; fi
    done
    if [ -n "$found" ]; then
      # The compiler's DLLs come with their debug information (libstdc++-6.dll
      # is 23 MB with it, 2 MB without).
      "$triple-strip" --strip-debug -o "$2/$name" "$found"
      deploy_imports "$2/$name" "$2"
    elif [[ ! "${name,,}" =~ ^(api|ext)-ms-win- ]] && ! grep -qx "${name,,}" <<<"$wine_dlls"; then
      echo "$1 needs $name, which is neither built here nor one of Windows' DLLs" >&2
      exit 1
    fi
  done < <("$triple-objdump" -p "$1" | sed -n -e 's/^[[:space:]]*DLL Name: //p')
}
# The plugins deploy lays out: the probe's by default.
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll)
deploy() {  # the folder, then the programs to lay out in it
  local bin="$1" exe plugin
  shift
  mkdir -p "$bin/translations" "$bin/fonts"
  for exe in "$@"; do
    "$triple-strip" --strip-unneeded -o "$bin/$(basename "$exe")" "$exe"
    deploy_imports "$exe" "$bin"
  done
  for plugin in "${plugins[@]}"; do
    mkdir -p "$bin/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$bin/$plugin"
    deploy_imports "$bin/$plugin" "$bin"
  done
  printf '[Paths]\nPrefix = .\nLibraries = .\nTranslations = translations\n' >"$bin/qt.conf"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$bin/translations/"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf "$bin/fonts/"
  # The reports' PDF and print are drawn in DejaVu Sans, as on Linux.
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$bin/fonts/"
}

# --- The probe --------------------------------------------------------------
probe="$out/probe"
mkdir -p "$probe"
cmake -S scripts/windows/probe -B "$probe/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$qt" >"$probe/configure.log" 2>&1 ||
  { cat "$probe/configure.log" >&2; exit 1; }
cmake --build "$probe/build" -j "$jobs"
rm -rf "${probe:?}/bin"
deploy "$probe/bin" "$probe/build/probe_window.exe" "$probe/build/probe_test.exe"
echo "The probe and what it needs: $probe/bin"
ls "$probe/bin"

# --- The programs -------------------------------------------------------------
# The tools (and uchardet, expat and libzip, which they need) as the Qt-free build
# makes them, in build/windows/core; then the window and its launcher, built
# with Qt for Windows; with --window-tests also the window's tests.
"$root/scripts/windows/build-tools.sh" --jobs "$jobs"
wine_prefix_ready
program_prefixes+=("$out/uchardet" "$out/expat" "$out/libzip")
version="$(sed -n -e 's/^project(Tomewise VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
# The prefixes of what the programs are built on: Qt, and what is added above.
program_prefixes+=("$qt")
programs="$out/program"
cmake -S "$root" -B "$programs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${program_prefixes[*]}")" -DTOMEWISE_BUILD_BENCH=OFF \
  -DTOMEWISE_BUILD_TESTS="$([ "$window_tests" -eq 1 ] && echo ON || echo OFF)" >"$out/program-configure.log" 2>&1 ||
  { cat "$out/program-configure.log" >&2; exit 1; }
program_targets=(tomewise tomewise-launch tomewise-report)
if [ "$window_tests" -eq 1 ]; then program_targets+=(ui_tests ui_monkey_test launch_tests); fi
# No compiler warning: the build fails on one (scripts/windows/build-log.sh).
# shellcheck source=scripts/windows/build-log.sh
. "$root/scripts/windows/build-log.sh"
started=$(date +%s)
logged_build "$programs" "$jobs" cmake --build "$programs" -j "$jobs" --target "${program_targets[@]}"
echo "The programs for Windows built in $(($(date +%s) - started)) s"

# build/windows/bin: what the package holds, and what runs from its own
# folder. Fusion is inside Qt6Widgets, so no style plugin; the offscreen
# platform for tomewise-report, which draws its PDF there (replacing the
# Qt-free one build-tools.sh made).
bin="$out/bin"
rm -rf "$bin"
# Qt 6 lists Windows' printers from inside Qt6PrintSupport.dll (there is no
# print support plugin for Windows any more); the offscreen platform is
# tomewise-report's, which draws its PDF there.
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll)
deploy "$bin" "$programs/src/app/tomewise.exe" "$programs/src/launch/tomewise-launch.exe" \
  "$out/core/src/export/tomewise-export.exe" "$out/core/src/import/tomewise-import.exe" \
  "$out/core/src/merge/tomewise-merge.exe" "$out/core/src/tables/tomewise-tables.exe" \
  "$programs/src/report_tool/tomewise-report.exe"
cp LICENSE "$bin/COPYING.txt"
# --- ПРОЧТИТЕ.txt -----------------------------------------------------------
# What to start, where the catalogue lives, the tools in brief, in Russian
# and in English: packaging/windows/readme.txt, written out for Notepad
# (UTF-8 with its byte order mark, CR LF).
{
  printf '\xef\xbb\xbf'
  sed -e 's/\r$//' -e 's/$/\r/' packaging/windows/readme.txt
} >"$bin/ПРОЧТИТЕ.txt"
echo "The programs and what they need: $bin"

# --- The package ----------------------------------------------------------------
# The zip holds one folder that runs as it is; the installer installs the
# same files for the user alone.
package="tomewise-$version-windows-x64"
zip_file="$out/$package.zip"
stage="$out/package"
rm -rf "$stage" "$zip_file"
mkdir -p "$stage"
cp -r "$bin" "$stage/$package"
# Names in UTF-8, marked so (ПРОЧТИТЕ.txt): Windows' own zip folders read
# an unmarked name in the OEM code page. Info-ZIP's zip here marks none;
# CMake's archiver (libarchive) does.
(cd "$stage" && LC_ALL=C.UTF-8 cmake -E tar cf "$zip_file" --format=zip "$package")
rm -rf "$stage"

# The installer's list of files: the commands that install them, and each
# file and folder (deepest first) handed to a macro of tomewise.nsi, which
# checks them for being in use and removes exactly them again.
files_nsh="$out/installer-files.nsh"
{
  echo '!macro INSTALL_FILES'
  while read -r folder; do
    echo "  SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\""
    find "$bin/$folder" -maxdepth 1 -type f -printf '  File "%p"\n' | sort
  done < <(cd "$bin" && find . -type d -printf '%P\n' | sort)
  echo '!macroend'
  echo '!macro FOR_EACH_FILE MACRO'
  (cd "$bin" && find . -type f -printf '%P\n' | sort) | sed -e 's|/|\\|g' -e 's|^\(.*\)$|  !insertmacro ${MACRO} "\1"|'
  echo '!macroend'
  echo '!macro FOR_EACH_FOLDER MACRO'
  (cd "$bin" && find . -mindepth 1 -type d -printf '%P\n' | sort -r) | sed -e 's|/|\\|g' -e 's|^\(.*\)$|  !insertmacro ${MACRO} "\1"|'
  echo '!macroend'
  echo "!define SIZE_KB $(du -sk "$bin" | cut -f1)"
} >"$files_nsh"
installer="$out/$package-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DBIN="$bin" -DFILES="$files_nsh" \
  -DICON="$root/packaging/windows/tomewise.ico" -DOUTFILE="$installer" packaging/windows/tomewise.nsi
echo "The zip: $zip_file ($(du -h "$zip_file" | cut -f1))"
echo "The installer: $installer ($(du -h "$installer" | cut -f1))"

# --- Under Wine ---------------------------------------------------------------
# The programs under Wine see none of this machine's fonts (an empty
# fontconfig), as on a Windows without DejaVu; no Mono or Gecko asked for. Wine hands a program none of the QT_* variables of the
# environment: they are set inside it, with cmd.
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig/>\n' >"$out/no-fonts.conf"
export FONTCONFIG_FILE="$out/no-fonts.conf"
wine=$(command -v wine64 || command -v wine)
# The test runs twice: offscreen, and on the Windows platform in a virtual X
# server. Qt's test log goes to the debugger's channel unless it is told that
# a console reads it (Wine's console is not a Windows console window).
if [ "$test" -eq 1 ]; then
  cd "$probe/bin"
  "$wine" cmd /c "set QT_FORCE_STDERR_LOGGING=1&& probe_test.exe -platform offscreen"
  xvfb-run -a -s "-screen 0 800x500x24" "$wine" cmd /c "set QT_FORCE_STDERR_LOGGING=1&& probe_test.exe"
  cd "$root"
fi
if [ "$run" -eq 1 ]; then
  mkdir -p "$(dirname "$shot")"
  export PROBE_WINE="$wine" PROBE_BIN="$probe/bin" PROBE_SHOT="$shot"
  xvfb-run -a -s "-screen 0 800x500x24" bash -c '
    set -euo pipefail
    cd "$PROBE_BIN"
    "$PROBE_WINE" probe_window.exe &
    program=$!
    for _ in $(seq 300); do
      # (all of the tree read, so that xwininfo is not cut off)
      if xwininfo -root -tree 2>/dev/null | grep -c "\"Tomewise probe\"" >/dev/null; then break; fi
      sleep 0.1
    done
    sleep 2  # the first paint
    import -window root "$PROBE_SHOT"
    kill "$program"
    wineserver -k 2>/dev/null || true
  '
  echo "Saved $shot"
fi

# --- The window under Wine ---------------------------------------------------
# Its tests offscreen, beside the same DLLs, fonts and translations as the
# package (and the offscreen platform); then the window itself on the Windows
# platform in a virtual X server, pictured and compared with the Linux
# picture; then the installer, installed, started and uninstalled.
if [ "$window_tests" -eq 1 ]; then
  leg_started=$(date +%s)
  # Each result is also kept in build/windows/window-leg.log, from which
  # scripts/windows/describe.sh writes them into docs/windows.md.
  leg_log="$out/window-leg.log"
  : >"$leg_log"
  say() { echo "$*"; echo "$*" >>"$leg_log"; }
  wine_user="$WINEPREFIX/drive_c/users/$(id -un)"
  tests_bin="$out/window-tests"
  rm -rf "$tests_bin"
  plugins=(platforms/qwindows.dll platforms/qoffscreen.dll)
  deploy "$tests_bin" "$programs/tests/ui/ui_tests.exe" "$programs/tests/ui/ui_monkey_test.exe" \
    "$programs/tests/launch/launch_tests.exe"
  failed=0
  cd "$tests_bin"
  for suite in ui_tests ui_monkey_test launch_tests; do
    # The X11 tests are the Linux build's; the launcher's program test
    # starts a shell script as its window.
    "$wine" cmd /c "set QT_FORCE_STDERR_LOGGING=1&& $suite.exe --gtest_brief=1" >"$out/$suite.log" 2>&1 || failed=1
    say "$suite under Wine: $(grep -E '^\[  PASSED  \]|^\[  SKIPPED \] [0-9]+ test|FAILED TESTS?$' "$out/$suite.log" | tr '\n' ' ')(log: $out/$suite.log)"
  done
  # The end of the session as Windows says it, to a window of the Windows
  # platform (the offscreen one has no window procedure). Each run on a
  # virtual X server starts a wineserver of its own: one left from before
  # would show the windows on its own display.
  wineserver -k 2>/dev/null || true
  xvfb-run -a -s "-screen 0 900x600x24" "$wine" cmd /c \
    "set QT_FORCE_STDERR_LOGGING=1&& set QT_QPA_PLATFORM=windows&& ui_tests.exe --gtest_brief=1 --gtest_filter=Ways/SessionEndTest.*:*OtherWindowSystemMessages*" \
    >"$out/ui_tests-windows-platform.log" 2>&1 || failed=1
  say "The session end on the Windows platform: $(grep -E '^\[  PASSED  \]|FAILED TESTS?$' "$out/ui_tests-windows-platform.log" | tr '\n' ' ')(log: $out/ui_tests-windows-platform.log)"
  cd "$root"
  # Starts where no catalogue belongs (its own folder, one too long, one gone), with pictures of the boxes.
  bash tests/windows/start_folder_wine.sh "$wine" "$bin" "$out/start-folder-pictures" || failed=1

  # The picture: the window on the sample catalogue, cut out of the screen
  # where the window system says it is. Under Wine without a window manager
  # the window has no frame, and its client area lies below the title bar
  # Wine reserves. What may differ from the Linux picture is the system's
  # highlight colour of the selected row (about 6 000 pixels at 10 % fuzz);
  # a wider face moves every caption (about 24 000, measured with DejaVu Sans
  # in place of the condensed file).
  shot="$out/main-window-wine.png"
  allowed=10000
  catalogue="$(mktemp -d)"
  cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$catalogue/"
  wineserver -k 2>/dev/null || true
  export TOMEWISE_WINE="$wine" TOMEWISE_EXE="$bin/tomewise.exe" TOMEWISE_CATALOGUE="$catalogue" TOMEWISE_SHOT="$shot"
  xvfb-run -a -s "-screen 0 900x600x24" bash -c '
    set -euo pipefail
    cd "$TOMEWISE_CATALOGUE"
    "$TOMEWISE_WINE" "$TOMEWISE_EXE" &
    program=$!
    line=""
    for _ in $(seq 300); do
      line="$(xwininfo -root -tree 2>/dev/null | grep "\"Tomewise\": (" | grep -v " 1x1+" | head -n 1 || true)"
      [ -n "$line" ] && break
      sleep 0.1
    done
    [ -n "$line" ] || { echo "The window did not appear under Wine." >&2; kill "$program"; exit 1; }
    size=$(awk "{for (i = 1; i <= NF; i++) if (\$i ~ /^[0-9]+x[0-9]+\\+/) {print \$i; exit}}" <<<"$line")
    sleep 3  # the first paint
    import -window root "$TOMEWISE_CATALOGUE/screen.png"
    kill "$program"
    wineserver -k 2>/dev/null || true
    convert "$TOMEWISE_CATALOGUE/screen.png" -crop "$size" +repage -strip "$TOMEWISE_SHOT"
  ' || failed=1
  rm -rf "$catalogue"
  if [ -f "$shot" ]; then
    differing="$(compare -metric AE -fuzz 10% "$shot" docs/images/main-window.png "$out/main-window-wine-difference.png" 2>&1 >/dev/null || true)"
    if [ "$(identify -format %wx%h "$shot")" = 714x351 ] && [ "$differing" -le "$allowed" ] 2>/dev/null; then
      say "The window under Wine: $shot, $differing pixels differ from docs/images/main-window.png at 10 % fuzz (at most $allowed)"
    else
      say "FAIL: the window under Wine ($shot, $(identify -format %wx%h "$shot")) differs from docs/images/main-window.png in $differing pixels at 10 % fuzz, more than $allowed (see $out/main-window-wine-difference.png)"
      failed=1
    fi
  fi

  # The reports: tomewise-report.exe's PDF and the window's held to the
  # Linux tool's, and the print preview on the Windows platform pictured.
  CMAKE_BUILD_PARALLEL_LEVEL="$jobs" bash tests/windows/report_pdf_under_wine.sh "$bin" "$tests_bin" "$out/reports" ||
    failed=1

  # The installer, for this user alone, silently; the shortcut's launcher
  # makes Documents\Tomewise with a new catalogue; the uninstaller removes
  # what was installed and leaves the catalogue.
  installed="$wine_user/AppData/Local/Programs/Tomewise"
  shortcut="$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tomewise.lnk"
  documents="$("$wine" cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')"
  documents="$("$wine" winepath -u "$documents\\Documents\\Tomewise" 2>/dev/null)"
  case "$(realpath -m "$documents")" in
    "$(realpath "$WINEPREFIX")"/*) rm -rf "$documents" ;;
    *) echo "The Wine prefix's Documents folder lies outside it ($documents): not touched" >&2; exit 1 ;;
  esac
  wineserver -k 2>/dev/null || true
  "$wine" "$installer" /S
  wineserver --wait
  if [ -f "$installed/tomewise.exe" ] && [ -f "$installed/uninstall.exe" ] && [ -f "$shortcut" ] &&
    diff -r -q "$bin" "$installed" --exclude=uninstall.exe >/dev/null; then
    say "The installer put $(find "$installed" -type f | wc -l) files in %LOCALAPPDATA%\\Programs\\Tomewise and the Start menu shortcut"
  else
    say "FAIL: the installer did not install the programs and the shortcut"
    failed=1
  fi
  wineserver -k 2>/dev/null || true
  xvfb-run -a -s "-screen 0 900x600x24" bash -c '
    "$0" "$1/tomewise-launch.exe"
    for _ in $(seq 300); do [ -f "$2/bBook.tmw" ] && break; sleep 0.1; done
    sleep 2
    wineserver -k 2>/dev/null || true
  ' "$wine" "$installed" "$documents"
  if [ -f "$documents/bBook.tmw" ] && [ -f "$documents/bJanr.tmw" ] && [ -f "$documents/bPolka.tmw" ]; then
    say "The installed launcher made a new catalogue in Documents\\Tomewise"
  else
    say "FAIL: the installed launcher made no catalogue in $documents"
    failed=1
  fi

  # --- The uninstaller and the installer while the window runs ----------------
  # The installed window runs on a catalogue of its own. The uninstaller,
  # started as from "Apps & features", asks to close it: the box is pictured
  # (Wine in Russian, with the machine's fonts, as Windows has fonts with
  # Cyrillic; the prefix's own fonts have none) and the uninstaller ended.
  # Silently (/S), the uninstaller (a copy run in place, "_?=", as its own
  # process gives no error level) and the installer fail, and the plain
  # "uninstall.exe /S" of the entry returns; none of them removes or
  # changes a file. Wine keeps a running program's .exe and DLLs from being
  # opened for writing, as Windows does, which is how both find it.
  box_shot="$out/uninstall-busy-wine.png"
  rm -f "$box_shot"
  russian="$out/locale"
  if [ ! -d "$russian/ru_RU.UTF-8" ]; then
    mkdir -p "$russian"
    localedef -i ru_RU -f UTF-8 "$russian/ru_RU.UTF-8" >/dev/null 2>&1 || rm -rf "${russian:?}/ru_RU.UTF-8"
  fi
  running_catalogue="$(mktemp -d)"
  cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$running_catalogue/"
  installed_windows="$("$wine" winepath -w "$installed" 2>/dev/null | tr -d '\r')"
  wineserver -k 2>/dev/null || true
  export TOMEWISE_WINE="$wine" TOMEWISE_INSTALLED="$installed" TOMEWISE_INSTALLED_WINDOWS="$installed_windows" \
    TOMEWISE_CATALOGUE="$running_catalogue" TOMEWISE_SHOT="$box_shot" TOMEWISE_INSTALLER="$installer" \
    TOMEWISE_LOCALES="$russian" TOMEWISE_RESULTS="$out/busy-uninstall.log"
  xvfb-run -a -s "-screen 0 900x600x24" bash -c '
    set -uo pipefail
    windows() { xwininfo -root -tree 2>/dev/null | grep -E "^ +0x[0-9a-f]+ \"$1\": \(" | grep -v " 1x1+" || true; }
    cd "$TOMEWISE_CATALOGUE"
    "$TOMEWISE_WINE" "$TOMEWISE_INSTALLED/tomewise.exe" &
    for _ in $(seq 300); do [ -n "$(windows Tomewise)" ] && break; sleep 0.1; done
    [ -n "$(windows Tomewise)" ] || { echo "window: did not appear"; exit 1; }
    sleep 2
    (env -u FONTCONFIG_FILE LOCPATH="$TOMEWISE_LOCALES" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
      "$TOMEWISE_WINE" "$TOMEWISE_INSTALLED/uninstall.exe" >/dev/null 2>&1 &)
    box=""
    for _ in $(seq 300); do box="$(windows "Удаление Tomewise" | head -n 1)"; [ -n "$box" ] && break; sleep 0.1; done
    if [ -n "$box" ]; then
      sleep 2  # the first paint
      box="$(windows "Удаление Tomewise" | head -n 1)"
      size=$(awk "{for (i = 1; i <= NF; i++) if (\$i ~ /^[0-9]+x[0-9]+\\+/) {print \$i; exit}}" <<<"$box")
      import -window root "$TOMEWISE_CATALOGUE/screen.png"
      convert "$TOMEWISE_CATALOGUE/screen.png" -crop "$size" +repage -strip "$TOMEWISE_SHOT"
      echo "box: $size"
    else
      echo "box: none"
    fi
    # Cancel (Escape) ends it, as the box says.
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$(awk "{print \$1}" <<<"$box")" key Escape 2>/dev/null
      for _ in $(seq 100); do [ -z "$(windows "Удаление Tomewise")" ] && break; sleep 0.1; done
      [ -z "$(windows "Удаление Tomewise")" ] && echo "box cancelled: yes" || echo "box cancelled: no"
    fi
    cp "$TOMEWISE_INSTALLED/uninstall.exe" "$TOMEWISE_CATALOGUE/uninstall-copy.exe"
    timeout 120 "$TOMEWISE_WINE" "$TOMEWISE_CATALOGUE/uninstall-copy.exe" /S "_?=$TOMEWISE_INSTALLED_WINDOWS" >/dev/null 2>&1
    echo "silent uninstaller: $?"
    timeout 120 "$TOMEWISE_WINE" "$TOMEWISE_INSTALLED/uninstall.exe" /S >/dev/null 2>&1
    echo "entry uninstaller: $?"
    sleep 3  # the copy it starts
    timeout 120 "$TOMEWISE_WINE" "$TOMEWISE_INSTALLER" /S >/dev/null 2>&1
    echo "silent installer: $?"
    wineserver -k 2>/dev/null || true
  ' >"$TOMEWISE_RESULTS" 2>&1
  rm -rf "$running_catalogue"
  uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tomewise'
  installation_whole() {
    [ -f "$installed/uninstall.exe" ] && [ -f "$shortcut" ] && diff -r -q "$bin" "$installed" --exclude=uninstall.exe >/dev/null &&
      "$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1
  }
  result() { sed -n -e "s/^$1: //p" "$out/busy-uninstall.log" | head -n 1; }
  if [ -n "$(result box)" ] && [ "$(result box)" != none ] && [ -f "$box_shot" ] && [ "$(result 'box cancelled')" = yes ]; then
    say "The uninstaller, with the window running, asked to close it ($box_shot, $(result box)); Cancel ended it"
  else
    say "FAIL: the uninstaller showed no box while the window ran, or Cancel did not end it ($out/busy-uninstall.log)"
    failed=1
  fi
  if [ "$(result 'silent uninstaller')" -ne 0 ] 2>/dev/null && [ "$(result 'silent installer')" -ne 0 ] 2>/dev/null &&
    [ "$(result 'entry uninstaller')" -lt 124 ] 2>/dev/null && installation_whole; then
    say "With the window running, the silent uninstaller failed with $(result 'silent uninstaller') and the silent installer with $(result 'silent installer'), and the installation is whole"
  else
    say "FAIL: with the window running, a silent run succeeded, hung or changed the installation ($out/busy-uninstall.log)"
    failed=1
  fi

  # A file that cannot be removed though nothing runs (here: the fonts'
  # folder made immutable, where the machine lets root do so): the
  # uninstaller removes the rest, fails, and keeps itself and its entry.
  if chattr +i "$installed/fonts" 2>/dev/null; then
    uninstall_copy="$(mktemp -d)/uninstall.exe"
    cp "$installed/uninstall.exe" "$uninstall_copy"
    partial=0
    "$wine" "$uninstall_copy" /S "_?=$installed_windows" >/dev/null 2>&1 || partial=$?
    wineserver --wait
    chattr -i "$installed/fonts"
    rm -rf "$(dirname "$uninstall_copy")"
    if [ "$partial" -ne 0 ] && [ -f "$installed/fonts/DejaVuSansCondensed.ttf" ] && [ -f "$installed/uninstall.exe" ] &&
      [ ! -e "$installed/tomewise.exe" ] && "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
      say "With a folder it could not empty, the uninstaller failed with $partial, removed the rest and kept itself and its entry"
    else
      say "FAIL: with a folder it could not empty, the uninstaller ended with $partial, or did not keep itself and its entry"
      failed=1
    fi
  else
    say "The uninstaller's failure on a file it cannot remove: not tried (no chattr +i here)"
  fi

  # Once the window has ended, the uninstaller removes everything it
  # installed and the folder, and leaves the catalogue.
  "$wine" "$installed/uninstall.exe" /S
  wineserver --wait
  if [ ! -e "$installed" ] && [ ! -e "$shortcut" ] && [ -f "$documents/bBook.tmw" ] &&
    ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
    say "The uninstaller removed the programs, their folder, the shortcut and its entry, and left the catalogue"
  else
    say "FAIL: the uninstaller left $(find "$installed" -type f 2>/dev/null | wc -l) files, the folder, the shortcut or its entry, or took the catalogue"
    failed=1
  fi
  wineserver -k 2>/dev/null || true
  wineserver --wait

  # Nothing of the prefix leads out of it, after all the leg ran in it.
  links_out="$(wine_prefix_links_out "$WINEPREFIX")"
  if [ -z "$links_out" ]; then
    say "The Wine prefix has no link out of itself"
  else
    say "FAIL: the Wine prefix links out of itself: $links_out"
    failed=1
  fi
  say "The window's leg under Wine took $(($(date +%s) - leg_started)) s"
  exit "$failed"
fi
