#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Runs the window under the Orca screen reader and prints what Orca says
# through a fixed sequence of keys, pressed as a person presses them: start,
# Tab through all controls, walk the list, Tab to the empty search box, a
# Find and F3 over its hits and past the last, Up and F3 again, an Edit
# through every field and its Apply, another program changing the book file
# while the status line has the focus, the credits read with the arrows,
# back to the list, the list's menu opened with the Menu key and its
# statistics read line by line and closed, an Add applied empty with Down a
# second later, a Delete answered No, a Delete answered Yes and its Apply,
# the last row deleted and Delete pressed again, a Sort by title and Exit.
# Works on a copy of the sample catalogue.
# Within a step the keys come 0.3 to 0.6 s apart (the same pauses every
# run); between steps the sequence waits until the speech has ended.
# By default no speech server is reached and the phrases come from Orca's
# log (each step then waits a fixed while). With SPEECH=espeak,
# speech-dispatcher speaks them through espeak-ng into a PulseAudio server
# of the sequence's own, whose null sink plays the sound at its real pace;
# its monitor is recorded, and the table after the phrases gives, for each
# message Orca spoke, when its sound started after the key, how long it was
# heard, and whether it was heard whole or cut.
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

# The sound heard: the sink's monitor read as it is played, and every 10 ms
# with sound in it written down with the clock time it was played at.
cat >"$work/heard.py" <<'PY'
import array
import subprocess
import sys
import time

RATE, FRAME = 16000, 160
recorder = subprocess.Popen(["parec", "-d", "heard.monitor", "--raw", "--format=s16le", "--rate=%d" % RATE,
                             "--channels=1", "--latency-msec=10"], stdout=subprocess.PIPE)
out = open(sys.argv[1], "w")
pending = b""
ready = False
while True:
    data = recorder.stdout.read1(4096)
    if not data:
        break
    now = time.time()
    if not ready:
        open(sys.argv[2], "w").close()
        ready = True
    pending += data
    frames = len(pending) // (2 * FRAME)
    left = (len(pending) - frames * 2 * FRAME) / 2 / RATE
    for index in range(frames):
        samples = array.array("h", pending[index * 2 * FRAME:(index + 1) * 2 * FRAME])
        if max(map(abs, samples)) > 100:
            # The frame's end was played when the chunk came, less what came after it.
            out.write("%.3f\n" % (now - left - (frames - 1 - index) * FRAME / RATE - FRAME / RATE))
    out.flush()
    pending = pending[frames * 2 * FRAME:]
PY

cat >"$work/sequence.sh" <<'INNER'
set -euo pipefail
work="$1" program="$2" keys="$3" speech="$4"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
if [ "$speech" = none ]; then
  # Speech stays on, so that every phrase is logged, but no speech server is
  # reached: the address names no socket and keeps one from being started.
  export SPEECHD_ADDRESS="unix_socket:$work/no-speech-server"
else
  # A sound server of its own with one sink that plays into nothing, at the
  # pace of its clock, and the recording of what it plays.
  export PULSE_SERVER="unix:$work/pulse.sock"
  pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock" \
    --load="module-null-sink sink_name=heard rate=22050 channels=1" >"$work/pulse.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  /usr/bin/python3 "$work/heard.py" "$work/sound.txt" "$work/sound.ready" 2>"$work/heard.err" &
  pids+=($!)
  for _ in $(seq 200); do [ -e "$work/sound.ready" ] && break; sleep 0.1; done
  [ -e "$work/sound.ready" ] || { echo "orca-sequence: the sound is not being recorded" >&2; exit 1; }
  # A speech server of its own, speaking Russian through espeak-ng at its
  # usual 175 words a minute into that sink, logging every message it is
  # given, starts, ends or cancels.
  mkdir -p "$work/speechd/modules" "$work/speechd-log"
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/speechd/modules/"
  cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 5
AudioOutputMethod "pulse"
AudioPulseServer "$PULSE_SERVER"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
  export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
  speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work/speechd-log" -c unix_socket -S "$work/speechd.sock" \
    >"$work/speechd.out" 2>&1 &
  pids+=($!)
  sleep 2
fi
# Orca speaks in the language of the locale it finds named; the Russian
# locale need not be installed for that. Python would otherwise name its
# own C.UTF-8 in the environment in place of a missing locale, which Orca
# reads as English and speaks the Russian phrases in an English voice.
env -u LC_ALL -u LC_CTYPE -u LANG LANGUAGE=ru_RU PYTHONCOERCECLOCALE=0 \
  orca --disable braille -u "$work/orca-prefs" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
pids+=($!)
sleep 6
: >"$work/steps.txt"
echo "$(date +%H:%M:%S.%N | cut -c1-15) == start" >>"$work/steps.txt"
echo "$(date +%H:%M:%S.%N | cut -c1-15) -- result База загружена" >>"$work/steps.txt"
echo "$(date +%H:%M:%S.%N | cut -c1-15) -- key (the program started)" >>"$work/steps.txt"
(cd "$work" && exec "$program") >"$work/app.out" 2>&1 &
pids+=($!)
# No window manager gives the new window the keyboard; give it as one would.
xdotool search --sync --name '^Tomewise$' windowfocus --sync >/dev/null
PYTHONPATH="$keys" /usr/bin/python3 - "$work" "$speech" <<'PY'
import datetime
import os
import random
import subprocess
import sys
import time
from keys import press, type_text

work, speech = sys.argv[1], sys.argv[2]
steps = open(os.path.join(work, "steps.txt"), "a")
# The same pauses every run.
pauses = random.Random(20260104)


def note(text):
    steps.write(datetime.datetime.now().strftime("%H:%M:%S.%f") + " " + text + "\n")
    steps.flush()


def last_sound():
    try:
        with open(os.path.join(work, "sound.txt"), "rb") as sound:
            sound.seek(0, os.SEEK_END)
            sound.seek(max(0, sound.tell() - 64))
            lines = sound.read().split()
        return float(lines[-1]) if lines else 0.0
    except (OSError, ValueError):
        return 0.0


def settle():
    """Waits as a listener does before the next step: until the speech has
    ended (two seconds without sound, at least one after the last key), or,
    with no sound to hear, a fixed while."""
    if speech == "none":
        time.sleep(7.0)
        return
    pressed = time.time()
    while time.time() - pressed < 30:
        time.sleep(0.1)
        now = time.time()
        if now - pressed >= 1.0 and now - max(pressed, last_sound()) >= 2.0:
            return


def keys(*names):
    for number, name in enumerate(names):
        if number:
            time.sleep(pauses.uniform(0.3, 0.6))
        note("-- key " + name)
        press(name, pause=0)


def begin(title, result=None):
    """A step, and what its last key should make Orca say: the result, the
    first phrase after that key that holds this text."""
    note("== " + title)
    if result:
        note("-- result " + result)


def step(title, *names, result=None):
    begin(title, result)
    keys(*names)
    settle()


def activate_window():
    # What a window manager does when a box closes.
    subprocess.run(["xdotool", "search", "--name", "^Tomewise$", "windowfocus"], check=True)


def answer(title, key, result=None):
    # A key that closes a box: the window is active again at once, as a
    # window manager makes it.
    begin(title, result)
    note("-- key " + key)
    press(key, pause=0)
    activate_window()
    settle()


def change_book_file_outside():
    # Another program writes its own version of the book file: a title's
    # first letter changed.
    path = os.path.join(work, "bBook.tmw")
    data = bytearray(open(path, "rb").read())
    first = data.index(b"$", data.index(b"$") + 1) + 1
    data[first] = data[first] ^ 0x01
    with open(path + ".new", "wb") as new:
        new.write(data)
    os.replace(path + ".new", path)


settle()
step("Tab through all controls", *(["Tab"] * 11), result="Все записи")
step("Walk the list", "Down", "Down")
begin("Find: Tab to the empty search box, type Пушкин")
keys(*(["Tab"] * 8))
time.sleep(pauses.uniform(0.3, 0.6))
type_text("Пушкин", pause=0)
settle()
step("Find: Enter", "Return", result="по вашему запросу")
step("Find: to the list and F3 over the hits, past the last", *(["Tab"] * 4), "F3", "F3", "F3", result="Больше найденных")
step("Find: Up leaves the hits, F3 goes on to the next", "shift+F3", "Up", "F3")
step("Edit", *(["Tab"] * 4), "Return", result="Измените поля")
step("Edit: through the panel", "Tab", "Tab", "Down", "Tab", "Tab", "Tab", result="Применить")
step("Edit: Apply", "Return", result="Запись успешно изменена")
step("Back to the list from the status line", "shift+Tab", "shift+Tab", "shift+Tab", result="Все записи")
step("The list's menu: the Menu key", "Menu", result="Печать…")
step("The list's menu: Up round to Статистика…, Enter", "Up", "Return", result="Статистика")
step("The statistics, read line by line", "Down", "Down", "ctrl+End")
step("The statistics: Tab to Сохранить…", "Tab", result="Сохранить…")
answer("The statistics closed with Escape", "Escape", result="Все записи")
step("Add", *(["Tab"] * 5), "Return", result="Введите поля")
begin("Add: Apply empty, Down a second later", result="Была допущена ошибка")
keys("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
time.sleep(1.0)
note("-- key Down")
press("Down", pause=0)
settle()
step("Add refused: Up says the error again", "Up", result="Была допущена ошибка")
step("Delete, answered No", *(["Tab"] * 5), "Return", result="Это удалит")
step("Delete: to No", "Tab", result="Нет")
answer("Delete: No", "space", result="Удалить")
step("Delete, answered Yes", "Return", result="Это удалит")
answer("Delete: Yes", "Return", result="Проверьте поля")
step("Delete: the fields, then Apply", "shift+Tab", "shift+Tab", "Tab", "Tab", "Return", result="Запись успешно удалена")
begin("Another program changes bBook.tmw, the status line keeping the focus", result="другой программой")
note("-- key (the file replaced)")
change_book_file_outside()
time.sleep(2.0)
settle()
step("The credits, read line by line", "space", "Down", "Down", "ctrl+End", "Escape", result="другой программой")
step("Delete the last row", "shift+Tab", "shift+Tab", "shift+Tab", "End", *(["Tab"] * 6), "Return", result="Это удалит")
answer("Delete the last row: Yes", "Return", result="Проверьте поля")
step("Delete the last row: Apply", "Return", result="Запись успешно удалена")
step("Delete again", "Tab", "Tab", "Tab", "Return", result="сначала выберите")
step("Sort by title", *(["Tab"] * 4), "Down", "Tab", "Return", result="Отсортировано")
step("Exit", "shift+Tab", "shift+Tab", "Return")
# Orca may still be catching up (it and the program can wait on each
# other's calls for a while).
time.sleep(10 if speech != "none" else 30)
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
if ! grep -qv '^[0-9:.]* \(==\|--\) ' "$work/spoken.txt"; then
  echo "orca-sequence: Orca said nothing; its output:" >&2
  cat "$work/orca.out" "$work/session.err" >&2
  exit 1
fi
cat "$work/spoken.txt"
[ "$speech" = none ] && exit 0

# What was heard. Every message Orca gave speech-dispatcher has a number
# (225-N); the events 701-N, 702-N and 703-N say when the module began it,
# ended it and cancelled it. Its sound is what the sink played from its
# beginning to the next message's: it started with the first 10 ms of sound
# there, was heard whole if it ended, and was cut if Orca cancelled it
# while it was being heard (never heard if before any of its sound).
/usr/bin/python3 - "$work/speechd-log/speech-dispatcher.log" "$work/steps.txt" "$work/sound.txt" <<'PY'
import bisect
import datetime
import re
import sys

stamp = re.compile(r"^\[\w+ \w+ +\d+ (\d+):(\d+):(\d+) \d+ : (\d+)\] (.*)$")


def seconds(hours, minutes, whole, micro):
    return int(hours) * 3600 + int(minutes) * 60 + int(whole) + int(micro) / 1e6


said, waiting = {}, None
events, queued = {}, {}
previous = 0.0
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    match = stamp.match(line.rstrip("\n"))
    if not match:
        continue
    when, rest = seconds(*match.groups()[:4]), match.group(5)
    # The log takes its second and its microseconds from two readings of
    # the clock: at a second's turn the microseconds start again under the
    # second before.
    if when < previous - 0.5:
        when += 1.0
    previous = when
    if "DATA:|<speak>" in rest:
        waiting = re.sub(r"<[^>]+>", "", rest.split("DATA:|", 1)[1]).rstrip("|")
        continue
    reply = re.search(r"REPLY:\|(\d{3})-(\d+)$", rest)
    if not reply:
        continue
    code, number = reply.group(1), int(reply.group(2))
    if code == "225" and waiting is not None:
        said[number], waiting = waiting, None
        queued[number] = when
    elif code in ("701", "702", "703"):
        events.setdefault(number, {}).setdefault(code, when)

notes = []
for line in open(sys.argv[2], encoding="utf-8"):
    clock, text = line.rstrip("\n").split(" ", 1)
    hours, minutes, rest = clock.split(":")
    whole, micro = rest.split(".")
    notes.append((seconds(hours, minutes, whole, micro.ljust(6, "0")[:6]), text))


def day_seconds(epoch):
    moment = datetime.datetime.fromtimestamp(epoch)
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


sound = [day_seconds(float(line)) for line in open(sys.argv[3]) if line.strip()]
sound.sort()

begun = sorted((event["701"], number) for number, event in events.items() if "701" in event)
heard = []  # (start, number, played, how)
for index, (began, number) in enumerate(begun):
    event = events[number]
    stop = event.get("702", event.get("703"))
    following = begun[index + 1][0] if index + 1 < len(begun) else None
    until = min(t for t in (stop + 0.5 if stop else None, following) if t is not None) if (stop or following) \
        else began + 30
    first = bisect.bisect_left(sound, began)
    last = bisect.bisect_left(sound, until)
    frames = sound[first:last]
    if "703" in event and not frames:
        heard.append((began, number, 0.0, "never heard (cancelled before its sound)"))
        continue
    if not frames:
        heard.append((began, number, 0.0, "no sound"))
        continue
    played = frames[-1] + 0.01 - frames[0]
    how = "cut after %.2f s" % (event["703"] - frames[0]) if "703" in event else "whole"
    heard.append((frames[0], number, played, how))
never = [number for number in said if number not in events or "701" not in events[number]]

def step_and_key(start):
    before = [note for note in notes if note[0] <= start]
    key = next((note for note in reversed(before) if note[1].startswith("-- key ")), None)
    title = next((note[1][3:] for note in reversed(before) if note[1].startswith("== ")), "start")
    return title, key


def keys_of(title):
    """The keys of a step, as pressed: Tab Tab Tab written Tab×3."""
    pressed, inside = [], False
    for _, text in notes:
        if text.startswith("== "):
            inside = text[3:] == title
        elif inside and text.startswith("-- key "):
            pressed.append(text[7:])
    runs = []
    for name in pressed:
        if runs and runs[-1][0] == name:
            runs[-1][1] += 1
        else:
            runs.append([name, 1])
    return " ".join(name if count == 1 else "%s×%d" % (name, count) for name, count in runs)


print()
print("What was heard: step | keys | the key before | speech starts after that key | heard for | "
      "whole or cut | what was spoken")
# A message never begun is listed where Orca gave it.
rows = sorted(heard + [(queued[number], number, None, None) for number in never if number in queued])
for start, number, played, how in rows:
    title, key = step_and_key(start)
    text = said.get(number, "?")
    pressed = key[1][7:] if key else "-"
    if played is None:
        print(f"{title} | {keys_of(title)} | {pressed} | never begun (cancelled in the queue) | - | - | {text}")
        continue
    after = "%.2f s" % (start - key[0]) if key else "-"
    print(f"{title} | {keys_of(title)} | {pressed} | {after} | {played:.2f} s | {how} | {text}")

# Each step's result: the first phrase heard after its last key that holds
# the step's result, and what was heard from that key up to it.
print()
print("The result of each step: step | keys | what was heard after the last key, up to the result | "
      "the result's speech starts after that key | whole or cut")
steps_seen = []
for index, (when, text) in enumerate(notes):
    if text.startswith("== "):
        steps_seen.append({"title": text[3:], "result": None, "key": None,
                           "end": next((n[0] for n in notes[index + 1:] if n[1].startswith("== ")), 1e9)})
    elif text.startswith("-- result ") and steps_seen:
        steps_seen[-1]["result"] = text[10:]
    elif text.startswith("-- key ") and steps_seen:
        steps_seen[-1]["key"] = (when, text[7:])
for seen in steps_seen:
    if not seen["result"] or not seen["key"]:
        continue
    pressed_at, pressed = seen["key"]
    after_key = [(start, number, played, how) for start, number, played, how in sorted(heard)
                 if pressed_at <= start < seen["end"] and played > 0]
    found = next((row for row in after_key if seen["result"] in said.get(row[1], "")), None)
    if found is None:
        spoken = " / ".join(said.get(row[1], "?").strip() for row in after_key) or "nothing"
        print(f"{seen['title']} | {keys_of(seen['title'])} | {spoken} | result not heard | -")
        continue
    spoken = " / ".join(said.get(row[1], "?").strip() for row in after_key[:after_key.index(found) + 1])
    print(f"{seen['title']} | {keys_of(seen['title'])} | {spoken} | {found[0] - pressed_at:.2f} s (after {pressed}) | "
          f"{found[3]}")
PY
