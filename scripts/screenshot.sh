#!/usr/bin/env bash
# Builds Tomewise, starts it on a copy of the sample catalogue under a virtual
# X server and saves a picture of its window.
#   scripts/screenshot.sh [output.png]          the window, docs/images/main-window.png
#   scripts/screenshot.sh --hidpi [output.png]  drawn at twice its size (QT_SCALE_FACTOR=2),
#                                               docs/images/main-window-hidpi.png
#   scripts/screenshot.sh --scene NAME [output.png]
#       the window in one moment, docs/images/NAME.png; NAME is one of
#       delete-question (the question of Delete), failed-save (the error box
#       of an Exit whose save fails), search-markup (the message of a search
#       for text that looks like markup)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scale=1
screen="900x600x24"
scene=""
default_output="$root/docs/images/main-window.png"
case "${1:-}" in
  --hidpi)
    shift
    scale=2
    # The window sits at 152, 194 and is 714 x 351, all doubled.
    screen="1920x1200x24"
    default_output="$root/docs/images/main-window-hidpi.png"
    ;;
  --scene)
    scene="${2:?--scene needs a name: delete-question, failed-save or search-markup}"
    shift 2
    default_output="$root/docs/images/$scene.png"
    ;;
esac
output="${1:-$default_output}"
build="$root/build/screenshot"

scripts/deps.sh build test screenshot
if [ -n "$scene" ]; then
  # The scenes drive the real window with Qt's test library.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=ON -DTOMEWISE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target window_scene >/dev/null
  program=("$build/tests/ui/window_scene" "$scene")
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target tomewise >/dev/null
  program=("$build/src/app/tomewise")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$work/"
mkdir -p "$(dirname "$output")"

# Runs inside the virtual display: start the program, wait for its window,
# grab the screen and cut the window out of it.
export TOMEWISE_WORK="$work" TOMEWISE_SHOT="$output" TOMEWISE_PROGRAM="${program[*]}"
export QT_SCALE_FACTOR="$scale"
xvfb-run -a -s "-screen 0 $screen" bash -c '
  set -euo pipefail
  cd "$TOMEWISE_WORK"
  $TOMEWISE_PROGRAM &
  program=$!
  geometry=""
  for _ in $(seq 100); do
    # A tree line: 0x... "Tomewise": ("tomewise" "Tomewise")  714x351+152+194  +152+194
    line="$(xwininfo -root -tree 2>/dev/null | grep "\"Tomewise\": (\"" | grep -v " 1x1+" | head -n 1 || true)"
    if [ -n "$line" ]; then
      size=$(awk "{for (i = 1; i <= NF; i++) if (\$i ~ /^[0-9]+x[0-9]+\\+/) {print \$i; exit}}" <<<"$line")
      corner=$(awk "{print \$NF}" <<<"$line")
      geometry="${size%%+*}${corner}"
      break
    fi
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
  convert "$TOMEWISE_WORK/screen.png" -crop "$geometry" +repage -strip "$TOMEWISE_SHOT"
'
echo "Saved $output"
