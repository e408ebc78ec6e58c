#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Builds Tomewise, starts it on a copy of the sample catalogue under a virtual
# X server and saves a picture of its window.
#   scripts/screenshot.sh [output.png]          the window, docs/images/main-window.png
#   --hidpi            drawn at twice its size (QT_SCALE_FACTOR=2) on a larger
#                      screen, into docs/images/main-window-hidpi.png
#   --program PROGRAM  shows the given program (an installed /usr/bin/tomewise)
#                      instead of a fresh build
#   --scene NAME       the window in one moment, into docs/images/NAME.png:
#                      delete-question (the question of Delete), failed-save
#                      (the error box of an Exit whose save fails), search-markup
#                      (the message of a search for text that looks like markup),
#                      high-contrast (an inverse high-contrast palette),
#                      first-start (the box of a first start from the menu, on a
#                      new catalogue, naming ~/Документы/Tomewise of an example user),
#                      list-menu (the book list's menu over a search's hits),
#                      statistics-dialog (the box of «Статистика…»; the whole
#                      screen, as the box is taller than the window)
# Usage: scripts/screenshot.sh [--hidpi] [--program PROGRAM | --scene NAME] [output.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scale=1
screen="900x600x24"
default_output="$root/docs/images/main-window.png"
program=""
scene=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    --hidpi)
      scale=2
      # The window sits at 152, 194 and is 714 x 351, all doubled.
      screen="1920x1200x24"
      default_output="$root/docs/images/main-window-hidpi.png"
      shift ;;
    --program)
      program="$(realpath -s "$2")"
      shift 2 ;;
    --scene)
      scene="${2:?--scene needs a name: delete-question, failed-save, search-markup, high-contrast, first-start, list-menu or statistics-dialog}"
      default_output="$root/docs/images/$scene.png"
      shift 2 ;;
    *) break ;;
  esac
done
output="$(realpath -m "${1:-$default_output}")"
build="$root/build/screenshot"
. "$root/scripts/quietly.sh"

if [ -n "$scene" ]; then
  # The scenes drive the real window with Qt's test library.
  scripts/deps.sh build test screenshot
  quietly "$build/configure.log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=ON -DTOMEWISE_BUILD_BENCH=OFF
  quietly "$build/build.log" cmake --build "$build" -j "$(nproc)" --target window_scene tomewise-tables
  program="$build/tests/ui/window_scene"
elif [ -z "$program" ]; then
  scripts/deps.sh build screenshot
  quietly "$build/configure.log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
  quietly "$build/build.log" cmake --build "$build" -j "$(nproc)" --target tomewise
  program="$build/src/app/tomewise"
else
  scripts/deps.sh screenshot
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ "$scene" = first-start ]; then
  # What the launcher makes on the first start, in the folder the README names.
  "$build/src/tables/tomewise-tables" --dir "$work" init > /dev/null
  export TOMEWISE_SCENE_FOLDER="/home/anna/Документы/Tomewise"
else
  cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$work/"
fi
mkdir -p "$(dirname "$output")"

# Runs inside the virtual display: start the program, wait for its window,
# grab the screen and cut the window out of it.
export TOMEWISE_BIN="$program" TOMEWISE_SCENE="$scene" TOMEWISE_WORK="$work" TOMEWISE_SHOT="$output"
export QT_SCALE_FACTOR="$scale"
xvfb-run -a -s "-screen 0 $screen" bash -c '
  set -euo pipefail
  cd "$TOMEWISE_WORK"
  if [ -n "$TOMEWISE_SCENE" ]; then "$TOMEWISE_BIN" "$TOMEWISE_SCENE" & else "$TOMEWISE_BIN" & fi
  program=$!
  geometry=""
  for _ in $(seq 100); do
    # The shown window in the tree (Qt also makes a hidden 1x1 one of the same
    # name, and a box over the window has it too: the main window is the largest):
    #   0x... "Tomewise": ("tomewise" "Tomewise")  714x351+152+194  +152+194
    geometry="$(xwininfo -root -tree 2>/dev/null | grep "\"Tomewise\": (\"" | grep -v " 1x1+" | awk "
      {for (i = 1; i <= NF; i++) if (\$i ~ /^[0-9]+x[0-9]+\\+/) {size = \$i; break}
       split(size, wh, /[x+]/); area = wh[1] * wh[2]
       if (area > best) {best = area; sub(/\\+.*/, \"\", size); geometry = size \$NF}}
      END {print geometry}" || true)"
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  if [ -z "$geometry" ]; then
    echo "The window did not appear." >&2
    kill "$program"
    exit 1
  fi
  sleep 1.5  # let the first paint and the scene finish
  import -window root "$TOMEWISE_WORK/screen.png"
  kill "$program"
  if [ "$TOMEWISE_SCENE" = statistics-dialog ]; then geometry="$(xwininfo -root | awk "/geometry/ {print \$2}")"; fi
  convert "$TOMEWISE_WORK/screen.png" -crop "$geometry" +repage -strip "$TOMEWISE_SHOT"
'
echo "Saved $output"
