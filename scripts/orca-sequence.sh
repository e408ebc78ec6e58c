#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Runs the window under the Orca screen reader and prints what Orca says
# through a fixed sequence of keys, pressed as a person presses them: start,
# Tab through all controls, walk the list, Tab to the empty search box, a
# Find and F3 over its hits and past the last, Up and F3 again, an Edit
# through every field and its Apply, another program changing the book file
# while the status line has the focus, the credits read with the arrows,
# back to the list, an Add applied empty with Down a second later, a Delete
# answered No, a Delete answered Yes and its Apply, the last row deleted and
# Delete pressed again, a Sort by title and Exit. Works on a copy of the
# sample catalogue.
# By default no speech server is reached and the phrases come from Orca's
# log. With SPEECH=espeak, speech-dispatcher speaks them through espeak-ng
# (its sound going nowhere) and its log gives, for each phrase, when it was
# started and whether it was cut: each line is then the time from the last
# key to the start of its speech, the time it takes at this rate, and
# whether it was heard whole.
# Usage: [SPEECH=espeak] scripts/orca-sequence.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program="$build/src/app/tomewise"
[ -x "$program" ] || { echo "orca-sequence: no $program; build first" >&2; exit 1; }
"$root/scripts/deps.sh" a11y
speech="${SPEECH:-none}"
[ "$speech" = none ] || "$root/scripts/deps.sh" speech

work="$(mktemp -d)"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT; echo "work: $work" >&2
cp "$root"/data/sample/*.tmw "$work/"

cat >"$work/sequence.sh" <<'INNER'
set -euo pipefail
work="$1" program="$2" keys="$3" speech="$4"
if [ "$speech" = none ]; then
  # Speech stays on, so that every phrase is logged, but no speech server is
  # reached: the address names no socket and keeps one from being started.
  export SPEECHD_ADDRESS="unix_socket:$work/no-speech-server"
else
  # A speech server of its own, speaking Russian through espeak-ng at its
  # usual 175 words a minute into libao's null device, logging every
  # message it is given, starts, ends or cancels.
  mkdir -p "$work/speechd/modules" "$work/speechd-log"
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/speechd/modules/"
  cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 5
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
  echo "default_driver=null" >"$HOME/.libao"
  export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
  speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work/speechd-log" -c unix_socket -S "$work/speechd.sock" \
    >"$work/speechd.out" 2>&1 &
  speechd_pid=$!
  sleep 2
fi
# Orca speaks in the language of the locale it finds named; the Russian
# locale need not be installed for that.
env -u LC_ALL -u LC_CTYPE -u LANG LANGUAGE=ru_RU \
  orca --disable braille -u "$work/orca-prefs" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
trap 'kill "$orca_pid" "${app_pid:-}" "${speechd_pid:-}" 2>/dev/null || true' EXIT
sleep 6
(cd "$work" && exec "$program") >"$work/app.out" 2>&1 &
app_pid=$!
# No window manager gives the new window the keyboard; give it as one would.
xdotool search --sync --name '^Tomewise$' windowfocus --sync >/dev/null
sleep 4
PYTHONPATH="$keys" /usr/bin/python3 - "$work/steps.txt" <<'PY'
import datetime
import os
import subprocess
import sys
import time
from keys import press, type_text


def activate_window():
    # What a window manager does when the question box closes.
    subprocess.run(["xdotool", "search", "--name", "^Tomewise$", "windowfocus"], check=True)

def answer(title, key):
    # A key that closes the question box: the window is active again at
    # once, as a window manager makes it.
    note("== " + title)
    note("-- key " + key)
    press(key, pause=0.2)
    activate_window()
    time.sleep(LISTEN)

steps = open(sys.argv[1], "w")

def note(text):
    steps.write(datetime.datetime.now().strftime("%H:%M:%S.%f") + " " + text + "\n")
    steps.flush()

# Keys come as a person presses them: moving on through controls at once,
# and after a command or a key that should say something, listening for a
# while before the next.
MOVE, LISTEN = 0.7, 7.0

def step(title, *keys, listen=LISTEN):
    note("== " + title)
    for number, key in enumerate(keys):
        note("-- key " + key)
        press(key, pause=listen if number == len(keys) - 1 else MOVE)

def change_book_file_outside():
    # Another program writes its own version of the book file: a title's
    # first letter changed.
    path = os.path.join(os.environ["A11Y_WORK"], "bBook.tmw")
    data = bytearray(open(path, "rb").read())
    first = data.index(b"$", data.index(b"$") + 1) + 1
    data[first] = data[first] ^ 0x01
    with open(path + ".new", "wb") as new:
        new.write(data)
    os.replace(path + ".new", path)

step("Tab through all controls", *(["Tab"] * 11))
step("Walk the list", "Down", "Down")
step("Find: Tab to the empty search box", *(["Tab"] * 8))
type_text("Пушкин")
step("Find: Enter", "Return")
step("Find: to the list and F3 over the hits, past the last", *(["Tab"] * 4), "F3", "F3", "F3")
step("Find: Up leaves the hits, F3 goes on to the next", "shift+F3", "Up", "F3")
step("Edit", *(["Tab"] * 4), "Return")
step("Edit: through the panel", "Tab", "Tab", "Down", "Tab", "Tab", "Tab")
step("Edit: Apply", "Return")
step("Back to the list from the status line", "shift+Tab", "shift+Tab", "shift+Tab")
step("Add", *(["Tab"] * 5), "Return")
note("== Add: Apply empty, Down a second later")
press("Tab", "Tab", "Tab", "Tab", "Tab", pause=MOVE)
note("-- key Return")
press("Return", pause=1.0)
note("-- key Down")
press("Down", pause=LISTEN)
step("Add refused: Up says the error again", "Up")
step("Delete, answered No", *(["Tab"] * 5), "Return")
note("== Delete: No")
note("-- key Tab")
press("Tab", pause=MOVE)
answer("Delete: No", "space")
step("Delete, answered Yes", "Return")
answer("Delete: Yes", "Return")
step("Delete: the fields, then Apply", "shift+Tab", "shift+Tab", "Tab", "Tab", "Return")
note("== Another program changes bBook.tmw, the status line keeping the focus")
change_book_file_outside()
time.sleep(6)
step("The credits, read line by line", "space", "Down", "Down", "ctrl+End", "Escape")
step("Delete the last row", "shift+Tab", "shift+Tab", "shift+Tab", "End", *(["Tab"] * 6), "Return")
answer("Delete the last row: Yes", "Return")
step("Delete the last row: Apply", "Return")
step("Delete again", "Tab", "Tab", "Tab", "Return")
step("Sort by title", *(["Tab"] * 4), "Down", "Tab", "Return")
step("Exit", "shift+Tab", "shift+Tab", "Return")
# Orca may still be catching up (it and the program can wait on each
# other's calls for a while).
time.sleep(30)
PY
INNER
A11Y_WORK="$work" "$root/tests/a11y/a11y-session.sh" bash "$work/sequence.sh" "$work" "$program" \
  "$root/tests/a11y" "$speech" 2>"$work/session.err"
# What Orca would have spoken, in order, under the step that made it speak.
{
  grep -a -E "^[0-9:.]+ - SPEECH OUTPUT: '" "$work/orca.log" |
    sed -E "s/^([0-9:.]+) - SPEECH OUTPUT: '/\1 /; s/'( voice=[a-z]+)? ?\[?\{.*$//" || true
  cat "$work/steps.txt" 2>/dev/null || true
} | sort -s -k1,1 >"$work/spoken.txt"
if ! grep -qv '^== ' "$work/spoken.txt"; then
  echo "orca-sequence: Orca said nothing; its output:" >&2
  cat "$work/orca.out" "$work/session.err" >&2
  exit 1
fi
cat "$work/spoken.txt"
[ "$speech" = none ] && exit 0

# Each message of the status line that Orca spoke: after which key, how
# long after it its speech started, how long the message takes at this rate
# (espeak-ng into a file), and whether it was spoken whole or cut. The sound
# goes to a null device, which takes it at once, so the module's BEGIN and
# END events come as fast as espeak-ng synthesises: the speech is laid out
# as a listener hears it, each message starting when the module begins it
# or when the one before has been heard for its length, whichever is later,
# and cut by the first CANCEL that Orca sends before it has been heard whole
# (a CANCEL before it starts means it was never heard).
echo
echo "step | key | speech starts after the key | length | ended | message"
/usr/bin/python3 - "$work/speechd-log/speech-dispatcher.log" "$work/steps.txt" <<'PY'
import os
import re
import subprocess
import sys
import tempfile
import wave

stamp = re.compile(r"^\[\w+ \w+ +\d+ (\d+):(\d+):(\d+) \d+ : (\d+)\] (.*)$")


def seconds(hours, minutes, whole, micro):
    return int(hours) * 3600 + int(minutes) * 60 + int(whole) + int(micro) / 1e6


# Every message given to speech-dispatcher gets a number (225-N); the
# module's first event for it comes back to the client as 701-N (begun).
said, waiting = {}, None
begun, cancels = {}, []
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    match = stamp.match(line.rstrip("\n"))
    if not match:
        continue
    when, rest = seconds(*match.groups()[:4]), match.group(5)
    if "DATA:|<speak>" in rest:
        waiting = re.sub(r"<[^>]+>", "", rest.split("DATA:|", 1)[1])
        continue
    if "DATA:|CANCEL" in rest or "DATA:|STOP" in rest:
        cancels.append(when)
        continue
    reply = re.search(r"REPLY:\|(\d{3})-(\d+)$", rest)
    if not reply:
        continue
    code, number = reply.group(1), int(reply.group(2))
    if code == "225" and waiting is not None:
        said[number], waiting = waiting, None
    elif code == "701":
        begun.setdefault(number, when)
notes = []
for line in open(sys.argv[2], encoding="utf-8"):
    clock, text = line.rstrip("\n").split(" ", 1)
    hours, minutes, rest = clock.split(":")
    whole, micro = rest.split(".")
    notes.append((seconds(hours, minutes, whole, micro.ljust(6, "0")[:6]), text))


lengths = {}


def length(text):
    if text in lengths:
        return lengths[text]
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as sound:
        name = sound.name
    subprocess.run(["espeak-ng", "-v", "ru", "-s", "175", "-w", name, text], check=True)
    with wave.open(name) as sound:
        frames, rate = sound.getnframes(), sound.getframerate()
    os.unlink(name)
    lengths[text] = frames / rate
    return lengths[text]


messages = ("Продолжайте работу", "нажмите", "База загружена", "Отсортировано", "Больше найденных",
            "текущая запись", "другой программой")
# The listener's timeline: when each message starts and ends as heard.
heard_from, heard_to, cut_after = {}, {}, {}
free = 0.0
for number in sorted(said):
    if number not in begun:
        continue
    start = max(begun[number], free)
    if any(begun[number] <= cancel < start for cancel in cancels):
        free = begun[number]  # flushed before it was heard
        continue
    end = start + length(said[number])
    cut = next((cancel for cancel in cancels if start <= cancel < end), None)
    if cut is not None and cut - start < 0.05:
        free = cut  # flushed as it came to its turn
        continue
    if cut is not None:
        cut_after[number], end = cut - start, cut
    heard_from[number], heard_to[number] = start, end
    free = end
for number in sorted(said):
    text = said[number]
    if not any(part in text for part in messages):
        continue
    spoken = length(text)
    # The status line read as the focus names its message first.
    if text.endswith(" statusbar.") or text.endswith(" строка состояния."):
        text = text.rsplit(" ", 2 if text.endswith("состояния.") else 1)[0] + " (as the focus)"
    start = heard_from.get(number)
    if start is None:
        print(f"- | - | never heard (flushed by a later key) | {spoken:.2f} s | - | {text}")
        continue
    before = [note for note in notes if note[0] <= start]
    key = next((note for note in reversed(before) if note[1].startswith("-- key ")), None)
    step = next((note[1][3:] for note in reversed(before) if note[1].startswith("== ")), "start")
    how = f"cut after {cut_after[number]:.2f} s" if number in cut_after else "whole"
    after = f"{start - key[0]:.2f} s" if key else "-"
    print(f"{step} | {key[1][7:] if key else '-'} | {after} | {spoken:.2f} s | {how} | {text}")
PY
