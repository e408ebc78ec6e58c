#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Runs the window under the Orca screen reader, without a speech server, and
# prints what Orca would say through a fixed sequence of keys: start, Tab
# through all controls, walk the list, a Find and the rows it selected, an
# Edit through every field and its Apply, an Add applied empty, a Delete
# answered No, a Delete answered Yes and its Apply. Works on a copy of the
# sample catalogue.
# Usage: scripts/orca-sequence.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program="$build/src/app/tomewise"
[ -x "$program" ] || { echo "orca-sequence: no $program; build first" >&2; exit 1; }
"$root/scripts/deps.sh" a11y

work="$(mktemp -d)"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT; echo "work: $work" >&2
cp "$root"/data/sample/*.tmw "$work/"

cat >"$work/sequence.sh" <<'INNER'
set -euo pipefail
work="$1" program="$2" keys="$3"
# Speech stays on, so that every phrase is logged, but no speech server is
# reached: the address names no socket and keeps one from being started.
SPEECHD_ADDRESS="unix_socket:$work/no-speech-server" \
  orca --disable braille -u "$work/orca-prefs" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
trap 'kill "$orca_pid" "${app_pid:-}" 2>/dev/null || true' EXIT
sleep 6
(cd "$work" && exec "$program") >"$work/app.out" 2>&1 &
app_pid=$!
# No window manager gives the new window the keyboard; give it as one would.
xdotool search --sync --name '^Tomewise$' windowfocus --sync >/dev/null
sleep 4
PYTHONPATH="$keys" /usr/bin/python3 - "$work/steps.txt" <<'PY'
import datetime
import subprocess
import sys
import time
from keys import press, type_text


def activate_window():
    # What a window manager does when the question box closes.
    subprocess.run(["xdotool", "search", "--name", "^Tomewise$", "windowfocus"], check=True)

steps = open(sys.argv[1], "w")

def step(title, *keys):
    steps.write(datetime.datetime.now().strftime("%H:%M:%S.%f") + " == " + title + "\n")
    steps.flush()
    press(*keys, pause=1.0)

step("Tab through all controls", *(["Tab"] * 11))
step("Walk the list", "Down", "Down")
step("Find", *(["Tab"] * 8))
type_text("Пушкин")
step("Find: Enter", "Return")
step("Find: to the list and along it, the focus mark only", *(["Tab"] * 4), "ctrl+Home",
     *(["ctrl+Down"] * 7))
step("Edit", "Down", *(["Tab"] * 4), "Return")
step("Edit: through the panel", "Tab", "Tab", "Down", "Tab", "Tab", "Tab")
step("Edit: Apply", "Return")
step("Add", *(["Tab"] * 3), "Return")
step("Add: Apply empty", *(["Tab"] * 5), "Return")
step("Delete, answered No", *(["Tab"] * 4), "Return")
step("Delete: No", "Tab", "space")
activate_window()
step("Delete, answered Yes", "Return")
step("Delete: Yes", "Return")
activate_window()
step("Delete: Apply", "Return")
# Orca may still be catching up (it and the program can wait on each
# other's calls for a while).
time.sleep(30)
PY
INNER
A11Y_WORK="$work" "$root/tests/a11y/a11y-session.sh" bash "$work/sequence.sh" "$work" "$program" \
  "$root/tests/a11y" 2>"$work/session.err"
# What Orca would have spoken, in order, under the step that made it speak.
{
  grep -a -E "^[0-9:.]+ - SPEECH OUTPUT: '" "$work/orca.log" |
    sed -E "s/^([0-9:.]+) - SPEECH OUTPUT: '/\1 /; s/'( voice=[a-z]+)? ?\[?\{.*$//" || true
  cat "$work/steps.txt" 2>/dev/null || true
} | sort -s -k1,1 | cut -d' ' -f2- >"$work/spoken.txt"
if ! grep -qv '^== ' "$work/spoken.txt"; then
  echo "orca-sequence: Orca said nothing; its output:" >&2
  cat "$work/orca.out" "$work/session.err" >&2
  exit 1
fi
cat "$work/spoken.txt"
