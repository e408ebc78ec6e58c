#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Runs a command inside a private desktop for assistive technology: its own
# X server (Xvfb), its own D-Bus session and its own AT-SPI bus, all ended
# when the command ends.
# Usage: a11y-session.sh COMMAND [ARG...]
set -euo pipefail

if [ -z "${A11Y_SESSION_INNER:-}" ]; then
  work="$(mktemp -d)"
  trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  # A free display number: the first one without a lock file.
  display=90
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
  done
  if [ ! -e "/tmp/.X11-unix/X${display}" ]; then
    echo "a11y-session: Xvfb did not start on :$display" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" A11Y_SESSION_INNER=1
  mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
  # Without a desktop no settings service runs; no setting is needed.
  export GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  status=0
  dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@" || status=$?
  exit "$status"
fi

# Inside the D-Bus session: the AT-SPI bus, then the command.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
"$@"
