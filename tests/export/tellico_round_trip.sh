#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The real Tellico (Debian's package) between two Tomewise catalogues, driven
# over D-Bus under a virtual X server:
#  1. tomewise-export --format tellico writes a catalogue's .tc file;
#  2. Tellico opens it (importTellico) and writes it again as its own .tc,
#     its bare XML and its CSV (exportZip, exportXML, exportCSV), then adds a
#     book of its own (addEntry, setEntryValue) and writes a second .tc;
#  3. tomewise-import reads Tellico's files into empty catalogues with the
#     same tables: the .tc and the XML give back the book file byte for
#     byte, the CSV names every book, the second .tc brings the added book.
# Usage: tellico_round_trip.sh EXPORT IMPORT CATALOGUE_DIR
set -uo pipefail
export_tool="$1" import_tool="$2" catalogue="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/source" "$work/home"
cp "$catalogue/bBook.tmw" "$catalogue/bJanr.tmw" "$catalogue/bPolka.tmw" "$work/source/"
"$export_tool" --dir "$work/source" --format tellico --output "$work/tomewise.tc" || { echo "FAIL: export"; exit 1; }

# What runs inside the X server and the session bus.
cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
work="$1"
export HOME="$work/home" QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb
tellico --nofile >"$work/tellico.log" 2>&1 &
tellico=$!
call() { gdbus call --session --dest org.kde.tellico --object-path "$1" --method "org.kde.tellico.$2" "${@:3}"; }
for _ in $(seq 1 90); do
  call /Tellico filteredEntries >/dev/null 2>&1 && break
  sleep 1
done
call /Tellico importTellico "$work/tomewise.tc" replace
call /Tellico exportZip "$work/tellico.tc"
call /Tellico exportXML "$work/tellico.xml"
call /Tellico exportCSV "$work/tellico.csv"
entry="$(call /Collections addEntry | tr -dc '0-9')"
call /Collections setEntryValue "$entry" title "Книга из Tellico"
call /Collections setEntryValue "$entry" author "Тельев Т.Т."
call /Collections setEntryValue "$entry" pub_year 2003
call /Collections setEntryValue "$entry" genre "Поэзия"
call /Collections setEntryValue "$entry" polka "$(call /Collections allValues polka | sed -n "s/.*'\([^']*\)'.*/\1/p" | head -1)"
call /Tellico exportZip "$work/tellico-added.tc"
kill "$tellico"
wait "$tellico" 2>/dev/null
DRIVE
chmod +x "$work/drive.sh"
timeout 240 xvfb-run -a dbus-run-session -- "$work/drive.sh" "$work" >"$work/drive.log" 2>&1
grep -q "(true,)" "$work/drive.log" || { cat "$work/drive.log"; tail -20 "$work/tellico.log"; fail "Tellico did not answer"; }

import_into() {
  local name="$1" file="$2"
  mkdir -p "$work/$name"
  cp "$work/source/bJanr.tmw" "$work/source/bPolka.tmw" "$work/$name/"
  printf '0\r\n' >"$work/$name/bBook.tmw"
  "$import_tool" --dir "$work/$name" "$file" >"$work/$name.out" 2>&1 || { cat "$work/$name.out"; fail "$name: import refused"; }
}
for kind in tc xml; do
  [ -s "$work/tellico.$kind" ] || { fail "Tellico wrote no .$kind"; continue; }
  import_into "back-$kind" "$work/tellico.$kind"
  cmp -s "$work/source/bBook.tmw" "$work/back-$kind/bBook.tmw" ||
    fail "Tellico's .$kind did not give back the same bBook.tmw"
done
books="$(head -1 "$work/source/bBook.tmw" | tr -dc '0-9')"
rows="$(($(grep -c . "$work/tellico.csv") - 1))"
[ "$rows" -eq "$books" ] || fail "Tellico's CSV has $rows books, the catalogue $books"

import_into added "$work/tellico-added.tc"
grep -q "Книга из Tellico" <(iconv -f CP1251 -t UTF-8 "$work/added/bBook.tmw") ||
  fail "the book Tellico added did not come: $(cat "$work/added.out")"
[ "$(head -1 "$work/added/bBook.tmw" | tr -dc '0-9')" -eq "$((books + 1))" ] || fail "not every book of Tellico's file came"

[ "$failed" -eq 0 ] && echo "Tellico round trip: $books books through Tellico's .tc and XML came back byte for byte; Tellico's own book came too"
exit "$failed"
