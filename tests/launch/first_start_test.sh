#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# tomewise-launch with the real window, run inside a virtual X server: a
# first start without a display makes the catalogue but cannot show it; the
# next start, with the display, shows the first-start box, and once it was
# closed no later start shows it again, even with TOMEWISE_NEW_CATALOGUE=1
# inherited from the session.
# Usage: xvfb-run first_start_test.sh LAUNCHER TOMEWISE-TABLES TOMEWISE
set -euo pipefail
launcher="$1"
tables="$2"
tomewise="$3"
[ -n "${DISPLAY:-}" ] || { echo "first start: needs an X server (xvfb-run)" >&2; exit 1; }
for tool in xdotool xwininfo; do
    command -v "$tool" > /dev/null || { echo "first start: $tool is missing" >&2; exit 1; }
done

scratch="$(mktemp -d)"
program=""
trap '[ -z "$program" ] || kill "$program" 2> /dev/null || true; rm -rf "$scratch"' EXIT
bin="$scratch/bin"
home="$scratch/home"
mkdir -p "$bin" "$home"
ln -s "$tables" "$bin/tomewise-tables"
ln -s "$tomewise" "$bin/tomewise"
folder="$home/Tomewise"
mark="$folder/.tomewise-new-catalogue"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The launcher as the menu runs it, with no desktop around: a session bus
# that is not there, so that nothing is started to provide one. It execs the
# window, so the process started is the window's.
desktop=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$home" PATH="$bin:/usr/bin:/bin"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus")
# The ids of the shown windows named Tomewise: the main window, and the box.
windows() { xdotool search --onlyvisible --name "^Tomewise\$" 2> /dev/null || true; }
main_window() {
    for id in $(windows); do
        if xwininfo -id "$id" | grep -q "Width: 714"; then echo "$id"; fi
    done
}
# Starts the launcher in the background and waits until the main window is
# shown.
start_shown() {
    "${desktop[@]}" "$@" sh "$launcher" 2> "$scratch/err" &
    program=$!
    for _ in $(seq 200); do
        [ -n "$(main_window)" ] && break
        sleep 0.1
    done
    [ -n "$(main_window)" ] || fail "the window did not appear: $(cat "$scratch/err")"
}
stop() {
    kill "$program" 2> /dev/null || true
    wait "$program" 2> /dev/null || true
    program=""
}

# Without a display the window ends with status 1; the catalogue is made,
# and stays marked new.
status=0
env -u DISPLAY "${desktop[@]}" sh "$launcher" 2> "$scratch/err" || status=$?
[ "$status" -eq 1 ] || fail "without a display: exit status $status: $(cat "$scratch/err")"
[ -f "$folder/bBook.tmw" ] || fail "without a display: no catalogue was made"
[ -d "$mark" ] || fail "without a display: the catalogue is not marked new"

# With the display: the box, once, and the mark taken away when it closes.
start_shown
for _ in $(seq 100); do
    [ "$(windows | wc -l)" -lt 2 ] || break
    sleep 0.1
done
count="$(windows | wc -l)"
[ "$count" -eq 2 ] || fail "the start with a display shows $count windows, not the window and its box"
main="$(main_window)"
box="$(windows | grep -vx "${main:-none}" | head -n 1 || true)"
[ -d "$mark" ] || fail "the mark went before the box was closed"
if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 50); do
        windows | grep -qx "$box" || break
        sleep 0.1
    done
    if windows | grep -qx "$box"; then fail "the box did not close on Enter"; fi
fi
sleep 0.3
[ ! -e "$mark" ] || fail "the mark is still there after the box was shown"
stop

# Later starts show the window alone, whatever the session passes on.
for inherited in "" 1; do
    start_shown ${inherited:+TOMEWISE_NEW_CATALOGUE=$inherited}
    sleep 1.5  # as long as a box takes to follow the window, and more
    count="$(windows | wc -l)"
    [ "$count" -eq 1 ] || fail "a later start (inherited '$inherited') shows $count windows"
    stop
done

[ "$failures" -eq 0 ] || exit 1
echo "first start: the box is shown at the first start with a display, once"
