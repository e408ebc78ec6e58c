#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The installed window on Qt's Wayland platform under a headless Weston:
# it starts without falling back to X11 and draws the same picture as in
# docs/images. Qt draws no title bar of its own here
# (QT_WAYLAND_DISABLE_WINDOWDECORATION), so that the picture is the window's
# content alone, as under X11 without a window manager; Weston's background
# is black and its panel hidden, so the window is cut out of the screen by
# trimming the black around it.
set -euo pipefail
: "${DEB:?the package file}"
root="$(pwd)"
reference="$root/docs/images/main-window.png"

runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=tomewise-check

printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' >"$runtime/weston.ini"
weston --config="$runtime/weston.ini" --backend=headless-backend.so --use-pixman --debug \
  --socket="$WAYLAND_DISPLAY" --idle-time=0 --width=900 --height=600 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$runtime/$WAYLAND_DISPLAY" ] || { echo "FAIL: weston did not start"; cat "$runtime/weston.log"; exit 1; }

mkdir "$runtime/catalogue" "$runtime/shots"
cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$runtime/catalogue/"
(cd "$runtime/catalogue" && QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
  exec /usr/bin/tomewise) 2>"$runtime/tomewise.log" &
program_pid=$!

# Wait for a screen holding exactly the window, then take the picture once
# more after its first paint has settled.
window=""
for _ in $(seq 40); do
  rm -f "$runtime"/shots/*.png
  (cd "$runtime/shots" && weston-screenshooter)
  geometry="$(convert "$runtime"/shots/*.png -format '%@' info: 2>/dev/null || true)"
  if [[ "$geometry" == 714x351+* ]]; then
    window=yes
    break
  fi
  sleep 0.25
done
if [ -z "$window" ] || ! kill -0 "$program_pid" 2>/dev/null; then
  echo "FAIL: the window did not come up under Wayland"
  cat "$runtime/tomewise.log"
  exit 1
fi
sleep 1
rm -f "$runtime"/shots/*.png
(cd "$runtime/shots" && weston-screenshooter)
shots="$(dirname "$DEB")/screenshots"
mkdir -p "$shots"
convert "$runtime"/shots/*.png -trim +repage -strip "$shots/wayland.png"

if grep -q 'Could not find the Qt platform plugin\|could not connect to display' "$runtime/tomewise.log"; then
  echo "FAIL: Qt did not use its Wayland platform:"
  cat "$runtime/tomewise.log"
  exit 1
fi
differing="$(compare -metric AE "$shots/wayland.png" "$reference" "$shots/wayland-difference.png" 2>&1 >/dev/null || true)"
if [ "$differing" != 0 ]; then
  echo "FAIL: $shots/wayland.png differs from $reference in $differing pixels (see $shots/wayland-difference.png)"
  exit 1
fi
echo "Wayland window: weston $(weston --version | awk '{print $2}') headless, identical to docs/images/main-window.png"
