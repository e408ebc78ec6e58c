#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The export opened in the real LibreOffice Calc (headless): a catalogue
# whose texts start with every formula trigger is exported in each mode and
# converted to ods and xlsx as Calc's CSV import takes it with the Russian
# profile's separators (tab, comma and semicolon). The safe modes must give
# no formula cell; --raw must give some (so the check can fail). Calc's own
# CSV of the safe export then imports back into the same books.
#   TOMEWISE_SPREADSHEET_BUILD  build folder with the tools (default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

scripts/deps.sh spreadsheet
build="${TOMEWISE_SPREADSHEET_BUILD:-build/test}"
if [ ! -x "$build/src/export/tomewise-export" ] || [ ! -x "$build/src/import/tomewise-import" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$(nproc)" --target tomewise-export tomewise-import
fi
export_tool="$root/$build/src/export/tomewise-export"
import_tool="$root/$build/src/import/tomewise-import"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/books" "$work/csv" "$work/sheets" "$work/back" "$work/again"

# Every trigger (= + - @ and tab) at the start of an author, a title, a genre
# or a shelf; a live hyperlink among them; a text that starts with the
# apostrophe itself; Calc's separators inside texts.
printf '%s\r\n' 8 \
  '1$=HYPERLINK("http://example.org";"клик")$=1+1$1985$0$0' \
  '2$+7 авторов$-минус$2000$1$1' \
  '3$@SUM(1;2)$=СУММ(1;2)$1999$2$2' \
  "4\$'=уже с апострофом\$''-два\$1999\$3\$0" \
  '5$-2+3$+-@=$1$0$1' \
  '6$Рассказы; том 2$a,b;c$2001$1$0' \
  '7$=A1$@A1$1$2$1' \
  '8$007$=cmd|'"'"' /C calc'"'"'!A0$1$3$2' |
  iconv -f UTF-8 -t CP1251 > "$work/books/bBook.tmw"
printf '%s\r\n' 3 '0$=Жанр' '1$+Жанр' '2$-Жанр' '3$@Жанр' | iconv -f UTF-8 -t CP1251 > "$work/books/bJanr.tmw"
printf '%s\r\n' 2 '0$=Полка' '1$-Полка' '2$+Полка' | iconv -f UTF-8 -t CP1251 > "$work/books/bPolka.tmw"

"$export_tool" --dir "$work/books" --output "$work/csv/safe.csv"
"$export_tool" --dir "$work/books" --excel --output "$work/csv/excel.csv"
"$export_tool" --dir "$work/books" --raw --output "$work/csv/raw.csv"

# One Calc start per conversion, all files at once: headless starts are slow.
# CSV filter: separators tab/comma/semicolon, quote ", UTF-8, from row 1.
soffice_run() {
  soffice -env:UserInstallation="file://$work/profile" --headless --norestore "$@" >"$work/soffice.log" 2>&1 ||
    { cat "$work/soffice.log"; exit 1; }
}
filter='CSV:9/44/59,34,76,1'
soffice_run --infilter="$filter" --convert-to ods --outdir "$work/sheets" "$work"/csv/*.csv
soffice_run --infilter="$filter" --convert-to xlsx --outdir "$work/sheets" "$work"/csv/*.csv

python3 - "$work/sheets" <<'PYTHON'
import sys, zipfile, pathlib
sheets = pathlib.Path(sys.argv[1])
def formulas(path):
    with zipfile.ZipFile(path) as z:
        if path.suffix == ".ods":
            return z.read("content.xml").decode().count("table:formula=")
        return sum(z.read(n).decode().count("<f>") + z.read(n).decode().count("<f ")
                   for n in z.namelist() if n.startswith("xl/worksheets/"))
failed = False
for name in ("safe", "excel", "raw"):
    for suffix in (".ods", ".xlsx"):
        path = sheets / (name + suffix)
        if not path.exists():
            print(f"{path.name}: Calc made no file"); failed = True; continue
        count = formulas(path)
        print(f"{path.name}: {count} formula cells")
        if (count == 0) == (name == "raw"):
            failed = True
sys.exit(1 if failed else 0)
PYTHON

# Read with "quoted field as text" ticked (the one setting that keeps "007" a
# text) and saved again by Calc (comma, quote, UTF-8), the safe export imports
# back to the same books, numbers and all.
soffice_run --infilter='CSV:9/44/59,34,76,1,,1049,true' \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work/back" "$work/csv/safe.csv"
cp "$work/books/bJanr.tmw" "$work/books/bPolka.tmw" "$work/again/"
printf '0\r\n' > "$work/again/bBook.tmw"
"$import_tool" --dir "$work/again" --keep-ids "$work/back/safe.csv"
cmp "$work/books/bBook.tmw" "$work/again/bBook.tmw"
echo "Calc's CSV of the export imports back to the same books."
