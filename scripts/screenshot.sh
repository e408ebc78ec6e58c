#!/usr/bin/env bash
# Builds Tomewise, starts it on a copy of the sample catalogue under a virtual
# X server and saves a picture of its window as docs/images/main-window.png.
# With --hidpi the window is drawn at twice its size (QT_SCALE_FACTOR=2) on a
# larger screen, into docs/images/main-window-hidpi.png. With --program the
# given program (an installed /usr/bin/tomewise) is shown instead of a fresh
# build.
# Usage: scripts/screenshot.sh [--hidpi] [--program PROGRAM] [output.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scale=1
screen="900x600x24"
default_output="$root/docs/images/main-window.png"
program=""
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
    *) break ;;
  esac
done
output="$(realpath -m "${1:-$default_output}")"

if [ -z "$program" ]; then
  scripts/deps.sh build screenshot
  build="$root/build/screenshot"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target tomewise >/dev/null
  program="$build/src/app/tomewise"
else
  scripts/deps.sh screenshot
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$work/"
mkdir -p "$(dirname "$output")"

# Runs inside the virtual display: start the program, wait for its window,
# grab the screen and cut the window out of it.
export TOMEWISE_BIN="$program" TOMEWISE_WORK="$work" TOMEWISE_SHOT="$output"
export QT_SCALE_FACTOR="$scale"
xvfb-run -a -s "-screen 0 $screen" bash -c '
  set -euo pipefail
  cd "$TOMEWISE_WORK"
  "$TOMEWISE_BIN" &
  program=$!
  geometry=""
  for _ in $(seq 100); do
    if info="$(xwininfo -name Tomewise 2>/dev/null)" && grep -q "IsViewable" <<<"$info"; then
      x=$(awk "/Absolute upper-left X/ {print \$4}" <<<"$info")
      y=$(awk "/Absolute upper-left Y/ {print \$4}" <<<"$info")
      w=$(awk "/Width:/ {print \$2}" <<<"$info")
      h=$(awk "/Height:/ {print \$2}" <<<"$info")
      geometry="${w}x${h}+${x}+${y}"
      break
    fi
    sleep 0.1
  done
  if [ -z "$geometry" ]; then
    echo "The window did not appear." >&2
    kill "$program"
    exit 1
  fi
  sleep 1  # let the first paint finish
  import -window root "$TOMEWISE_WORK/screen.png"
  kill "$program"
  convert "$TOMEWISE_WORK/screen.png" -crop "$geometry" +repage -strip "$TOMEWISE_SHOT"
'
echo "Saved $output"
