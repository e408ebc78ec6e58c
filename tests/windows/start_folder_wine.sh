#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# tomewise.exe under Wine started where no catalogue belongs, on a virtual X
# server of its own for each start:
#   - in its own folder (a double click in the unpacked zip): the window opens
#     Documents\Tomewise with a new catalogue and says so in its first-start
#     box; nothing is written beside the program;
#   - in a folder longer than Windows' limit, and in one deleted before the
#     start (Wine then starts the program in C:\windows): a box names the
#     folder the program got and why it opens nothing; nothing is written,
#     in C:\windows least of all.
# Each box is pictured (cut out of the screen) into PICTURES.
# Usage: start_folder_wine.sh WINE BIN PICTURES   (WINEPREFIX set, a prefix
# whose Documents is a folder of its own)
set -euo pipefail
wine="$1" bin="$2" pictures="$3"
mkdir -p "$pictures"
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
documents="$user_dir/Documents/Tomewise"
windows_dir="$WINEPREFIX/drive_c/windows"
scratch="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
failed=0

say() { echo "start folder under Wine: $*"; }

# Starts tomewise.exe in FOLDER (deleted first when GONE is 1) on a virtual
# X server, waits for a top-level window titled "Tomewise" no bigger than a
# box, pictures it into PICTURE, and ends the program. The inner shell
# takes what it needs from the environment.
# shellcheck disable=SC2016,SC2034
start_and_picture() {
  local folder="$1" gone="$2" picture="$3"
  wineserver -k 2>/dev/null || true
  TOMEWISE_WINE="$wine" TOMEWISE_EXE="$bin/tomewise.exe" TOMEWISE_FOLDER="$folder" TOMEWISE_GONE="$gone" \
    TOMEWISE_PICTURE="$picture" TOMEWISE_SCREEN="$scratch/screen.png" \
    xvfb-run -a -s "-screen 0 900x600x24" bash -c '
      set -euo pipefail
      cd "$TOMEWISE_FOLDER"
      if [ "$TOMEWISE_GONE" = 1 ]; then rmdir "$TOMEWISE_FOLDER"; fi
      "$TOMEWISE_WINE" "$TOMEWISE_EXE" 2>"$TOMEWISE_SCREEN.err" &
      program=$!
      geometry=""
      for _ in $(seq 300); do
        # A box: a "Tomewise" window narrower than the main window (714).
        geometry="$(xwininfo -root -tree 2>/dev/null | grep "\"Tomewise\": (" |
          awk "{for (i = 1; i <= NF; i++) if (\$i ~ /^[0-9]+x[0-9]+\\+[0-9]+\\+[0-9]+$/) print \$i}" |
          awk -Fx "\$1 > 1 && \$1 < 700" | head -n 1 || true)"
        [ -n "$geometry" ] && break
        sleep 0.1
      done
      if [ -z "$geometry" ]; then echo "no box came up" >&2; kill "$program"; exit 1; fi
      sleep 2  # the first paint
      import -window root "$TOMEWISE_SCREEN"
      kill "$program"
      wineserver -k 2>/dev/null || true
      convert "$TOMEWISE_SCREEN" -crop "$geometry" +repage -strip "$TOMEWISE_PICTURE"
    '
}

# In its own folder: a copy of the program's folder, as the zip unpacks.
rm -rf "$documents"
own="$scratch/tomewise-windows-x64"
cp -r "$bin" "$own"
before="$(cd "$own" && find . | sort)"
if bin="$own" start_and_picture "$own" 0 "$pictures/first-start-box-wine.png" &&
  [ "$(cd "$own" && find . | sort)" = "$before" ] &&
  [ -f "$documents/bBook.tmw" ] && [ -f "$documents/bJanr.tmw" ] && [ -f "$documents/bPolka.tmw" ]; then
  say "in its own folder it opened Documents\\Tomewise with a new catalogue and wrote nothing beside itself"
else
  say "FAIL: in its own folder ($(cd "$own" && find . -newer "$own/tomewise.exe" -type f | head -n 3 | tr '\n' ' '))"
  failed=1
fi

# In a folder Wine cannot give the program, with a catalogue in it that
# must stay as it is.
# (each name within the 255 bytes a Linux name may have, the path past 260 characters)
long="$scratch$(printf '/Очень длинное имя папки каталога книг%.0s' {1..8})"
mkdir -p "$long"
printf '0\r\n' >"$long/bBook.tmw"
gone="$scratch/Удалённая папка"
mkdir -p "$gone"
for start in long gone; do
  folder="$long" deleted=0
  if [ "$start" = gone ]; then folder="$gone" deleted=1; fi
  windows_before="$(find "$windows_dir" -maxdepth 1 -name 'b*.tmw*' | wc -l)"
  rm -rf "$documents"
  if start_and_picture "$folder" "$deleted" "$pictures/start-folder-box-wine-$start.png" &&
    grep -q "которую нельзя открыть" "$scratch/screen.png.err" && [ ! -e "$documents" ] &&
    [ "$(find "$windows_dir" -maxdepth 1 -name 'b*.tmw*' | wc -l)" -eq "$windows_before" ] &&
    { [ "$start" = gone ] || [ "$(ls -A "$long")" = bBook.tmw ]; }; then
    say "in the $start folder a box named the folder and why, and nothing was written"
  else
    say "FAIL: in the $start folder ($(find "$windows_dir" -maxdepth 1 -name 'b*.tmw*' | tr '\n' ' '))"
    failed=1
  fi
done
exit "$failed"
