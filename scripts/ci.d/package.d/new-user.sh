#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# A new user's first start, with the installed package, under a virtual X
# server: the desktop entry's Exec line, run with a fresh home folder, makes
# the catalogue folder in the documents folder with a new catalogue, opens
# the window on it with a box that says where the catalogue is (closed with
# Enter), and within a minute the user adds a book with a genre and
# a shelf (clicks and typing sent to the real window) and leaves with Exit.
# TOMEWISE_PREFIX (default /usr) is where the package is installed; with
# NEW_USER_SCREENSHOT set, the picture of the first start is saved there.
set -euo pipefail
prefix="${TOMEWISE_PREFIX:-/usr}"
entry="$prefix/share/applications/tomewise.desktop"
[ -f "$entry" ] || { echo "FAIL: $entry is not installed"; exit 1; }
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
case "$exec_line" in
  tomewise-launch | tomewise-launch\ *) ;;
  *) echo "FAIL: the desktop entry starts '$exec_line', not tomewise-launch"; exit 1 ;;
esac
for program in tomewise-launch tomewise-tables tomewise-import tomewise-merge; do
  "$prefix/bin/$program" --help > /dev/null || { echo "FAIL: $prefix/bin/$program --help"; exit 1; }
done
for tool in xvfb-run xdotool xwininfo import convert xdg-user-dir; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/deps/package.txt)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home/.config" "$home/Документы"
# The documents folder as a Russian desktop sets it up.
printf 'XDG_DOCUMENTS_DIR="$HOME/Документы"\n' > "$home/.config/user-dirs.dirs"
folder="$home/Документы/Tomewise"

export NEW_USER_EXEC="$exec_line" NEW_USER_WORK="$work" NEW_USER_PATH="$prefix/bin:/usr/bin:/bin"
export NEW_USER_SHOT="${NEW_USER_SCREENSHOT:-$work/first-start.png}"
started=$SECONDS
xvfb-run -a -s "-screen 0 900x600x24" \
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u QT_QPA_PLATFORM HOME="$home" LANG=C.UTF-8 bash -c '
  set -euo pipefail
  export PATH="$NEW_USER_PATH"
  cd "$HOME"
  sh -c "$NEW_USER_EXEC" 2> "$NEW_USER_WORK/launch.err" &
  program=$!
  # The main window, and the box over it that says where the new catalogue
  # is: both are named Tomewise; the window is the one of the fixed size.
  window="" box=""
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^Tomewise\$" 2> /dev/null || true); do
      if xwininfo -id "$id" | grep -q "Width: 714"; then window="$id"; else box="$id"; fi
    done
    [ -n "$window" ] && [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$window" ] || [ -z "$box" ]; then
    echo "FAIL: the window and its first-start box did not appear (window ${window:-none}, box ${box:-none})"
    cat "$NEW_USER_WORK/launch.err"; kill "$program" || true; exit 1
  fi
  sleep 1  # the first paint
  info="$(xwininfo -id "$window")"
  geometry="$(awk "/Width:/ {w=\$2} /Height:/ {h=\$2} /Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4} END {print w \"x\" h \"+\" x \"+\" y}" <<< "$info")"
  import -window root "$NEW_USER_WORK/screen.png"
  convert "$NEW_USER_WORK/screen.png" -crop "$geometry" +repage -strip "$NEW_USER_SHOT"
  # "ОК" closes the box, as a window manager would give it the keyboard.
  xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^Tomewise\$" 2> /dev/null | grep -qx "$box" || break
    sleep 0.1
  done
  if xdotool search --onlyvisible --name "^Tomewise\$" 2> /dev/null | grep -qx "$box"; then
    echo "FAIL: the first-start box did not close on Enter"; kill "$program" || true; exit 1
  fi

  # Points inside the window, from its fixed layout.
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
  click 130 300                     # Добавить
  click 642 30                      # Автор
  xdotool type --delay 120 "Толстой Л.Н."
  click 642 60                      # Назв.
  xdotool type --delay 120 "Война и мир"
  click 660 91                      # Год издания: 1900 + 69
  xdotool key --delay 10 --repeat 69 Down; xdotool key Return; sleep 0.3
  click 645 119                     # Жанр: position 5
  xdotool key --delay 50 --repeat 5 Down; xdotool key Return; sleep 0.3
  click 645 149                     # Полка: position 2
  xdotool key --delay 50 --repeat 2 Down; xdotool key Return; sleep 0.3
  click 625 182                     # Создать
  sleep 1
  cp "$HOME/Документы/Tomewise/bBook.tmw" "$NEW_USER_WORK/after-add.tmw" || true
  click 660 300                     # Выход
  for _ in $(seq 100); do
    kill -0 "$program" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2> /dev/null; then
    echo "FAIL: Tomewise did not end on Exit"; kill "$program"; exit 1
  fi
  wait "$program"
'
took=$((SECONDS - started))

fail() { echo "FAIL: $*"; exit 1; }
[ -d "$folder" ] || fail "the catalogue folder $folder was not made"
[ ! -e "$home/Tomewise" ] || fail "a second catalogue folder was made in the home folder"
grep -q "$folder" "$work/launch.err" || fail "the first start did not say where the catalogue lives"
[ "$(sed -n 1p "$folder/bJanr.tmw" | tr -d '\r')" = 12 ] || fail "bJanr.tmw is not the starter table"
[ "$(sed -n 1p "$folder/bPolka.tmw" | tr -d '\r')" = 4 ] || fail "bPolka.tmw is not the starter table"
# "Толстой Л.Н.", "Война и мир", 1969, genre 5 (Фантастика), shelf 2 (Полка 3), in Windows-1251.
expected="$(printf '1\r\n1$Толстой Л.Н.$Война и мир$1969$5$2\r\n' | iconv -f UTF-8 -t WINDOWS-1251)"
[ "$(cat "$work/after-add.tmw")" = "$expected" ] || fail "after Add, bBook.tmw is: $(iconv -f WINDOWS-1251 -t UTF-8 < "$work/after-add.tmw")"
[ "$(cat "$folder/bBook.tmw")" = "$expected" ] || fail "after Exit, bBook.tmw is: $(iconv -f WINDOWS-1251 -t UTF-8 < "$folder/bBook.tmw")"
[ "$took" -lt 60 ] || fail "the first book took $took s"
[ -s "$NEW_USER_SHOT" ] || fail "no picture of the first start"
echo "new user: catalogue made in ~/Документы/Tomewise, a book with genre and shelf added and saved in ${took} s"
