#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The reports of the Windows package under Wine, held to the Linux build:
# - tomewise-report.exe's PDF of each report of the sample catalogue and of
#   a generated one has the Linux tool's text (pdftotext -layout), its pages
#   and page size (pdfinfo) and its fonts, every one embedded (pdffonts);
# - the window's whole list saved as a PDF (ui_tests under Wine, offscreen)
#   reads the same as the Linux tool's inventory of that catalogue;
# - the window on the Windows platform in a virtual X server opens Qt's
#   print preview on Ctrl+P, which is pictured, and the catalogue's files
#   stay byte for byte as they were.
# The first page of each PDF is drawn (pdftoppm) beside the Linux one's.
# Usage: tests/windows/report_pdf_under_wine.sh BIN TESTS_BIN OUT [LINUX_BUILD]
#   BIN          the package's folder (build/windows/bin)
#   TESTS_BIN    the window's tests laid out with their DLLs (build/windows/window-tests)
#   OUT          where the PDFs, texts, pictures and logs go (emptied first)
#   LINUX_BUILD  the Linux build that makes tomewise-report and
#                tomewise-generate (default: the suite's build/test when it
#                is configured, else OUT-linux, configured when new)
# Wine's prefix and settings come from the environment, as
# scripts/windows.sh --window-tests sets them; CMAKE_BUILD_PARALLEL_LEVEL
# bounds the Linux build's jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bin="$(realpath "${1:?the package folder}")"
tests_bin="$(realpath "${2:?the window tests folder}")"
out="$(realpath -m "${3:?the results folder}")"
linux="$root/build/test"
[ -f "$linux/build.ninja" ] || linux="$out-linux"
linux="$(realpath -m "${4:-$linux}")"
wine=$(command -v wine64 || command -v wine)
for tool in pdftotext pdfinfo pdffonts pdftoppm xvfb-run xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps/test.txt)"; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# A Unix path as Wine's drive Z: names it.
windows_path() { local path="${1//\//\\}"; printf 'Z:%s' "$path"; }

# The Linux tools, with the host's Qt and fontconfig (the Wine leg hides
# the machine's fonts from Wine with FONTCONFIG_FILE, not from these).
if [ ! -f "$linux/build.ninja" ]; then
  cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF \
    -DTOMEWISE_BUILD_BENCH=OFF >"$out/linux-configure.log" 2>&1 ||
    { cat "$out/linux-configure.log" >&2; exit 1; }
fi
cmake --build "$linux" --target tomewise-report tomewise-generate >"$out/linux-build.log" 2>&1 ||
  { tail -n 40 "$out/linux-build.log" >&2; exit 1; }
linux_report() { env -u FONTCONFIG_FILE "$linux/src/report_tool/tomewise-report" "$@"; }

# compare_pdfs NAME: NAME-linux.pdf against NAME-windows.pdf in OUT.
compare_pdfs() {
  local name="$1" side pages
  for side in linux windows; do
    pdftotext -layout "$out/$name-$side.pdf" "$out/$name-$side.txt"
    pdfinfo "$out/$name-$side.pdf" | grep -E '^(Pages|Page size):' >"$out/$name-$side.info"
    # name, type and the embedded column (the fifth from the end)
    pdffonts "$out/$name-$side.pdf" | tail -n +3 | awk '{print $1, $(NF-4)}' | sort >"$out/$name-$side.fonts"
    pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$out/$name-$side.pdf" "$out/$name-$side"
  done
  pages="$(sed -n 's/^Pages: *//p' "$out/$name-windows.info")"
  cmp -s "$out/$name-linux.txt" "$out/$name-windows.txt" ||
    { fail "$name: the text differs from Linux's"; diff "$out/$name-linux.txt" "$out/$name-windows.txt" >"$out/$name.diff" || true; head -n 20 "$out/$name.diff"; }
  cmp -s "$out/$name-linux.info" "$out/$name-windows.info" ||
    fail "$name: pages $(tr '\n' ' ' <"$out/$name-windows.info")where Linux has $(tr '\n' ' ' <"$out/$name-linux.info")"
  cmp -s "$out/$name-linux.fonts" "$out/$name-windows.fonts" ||
    fail "$name: the fonts $(tr '\n' ' ' <"$out/$name-windows.fonts")where Linux has $(tr '\n' ' ' <"$out/$name-linux.fonts")"
  grep -q '^DejaVuSans yes$' "$out/$name-windows.fonts" || fail "$name: DejaVu Sans is not embedded"
  if grep -qv ' yes$' "$out/$name-windows.fonts"; then fail "$name: a font is not embedded"; fi
  echo "$name: $pages pages, $(wc -l <"$out/$name-windows.txt") lines of text as on Linux," \
    "fonts $(cut -d' ' -f1 "$out/$name-windows.fonts" | tr '\n' ' ')embedded;" \
    "page 1 differs from Linux's in $(compare -metric AE "$out/$name-windows.png" "$out/$name-linux.png" \
      /dev/null 2>&1 || true) pixels"
}

# --- The tool, on the sample catalogue and a generated one ------------------
catalogues="$out/catalogues"
mkdir -p "$catalogues/sample"
cp "$root"/data/sample/b*.tmw "$catalogues/sample/"
"$linux/tools/tomewise-generate" 3000 "$catalogues/generated" --seed 11 --realistic >/dev/null
for catalogue in sample generated; do
  (cd "$catalogues/$catalogue" && sha256sum b*.tmw) >"$out/$catalogue.sha256"
  for report in inventory duplicates statistics; do
    name="$catalogue-$report"
    linux_report --dir "$catalogues/$catalogue" "$report" --format pdf --output "$out/$name-linux.pdf"
    "$wine" "$bin/tomewise-report.exe" --dir "$(windows_path "$catalogues/$catalogue")" "$report" \
      --format pdf --output "$(windows_path "$out/$name-windows.pdf")" >"$out/$name.log" 2>&1 ||
      { fail "$name: tomewise-report.exe ended with $? ($(cat "$out/$name.log"))"; continue; }
    [ ! -s "$out/$name.log" ] || fail "$name: tomewise-report.exe said: $(cat "$out/$name.log")"
    compare_pdfs "$name"
  done
  (cd "$catalogues/$catalogue" && sha256sum --quiet -c "$out/$catalogue.sha256") ||
    fail "the tool changed a file of the $catalogue catalogue"
done

# --- The window's list saved as a PDF -----------------------------------------
# The test saves through the list's menu with the file dialog answered, and
# keeps the PDF and its catalogue for this side.
window="$out/window"
(cd "$tests_bin" && "$wine" cmd /c "set QT_FORCE_STDERR_LOGGING=1&& set TOMEWISE_KEEP_SAVED_PDF=$(windows_path "$window")&& ui_tests.exe --gtest_brief=1 --gtest_filter=ListMenuTest.SavedListOfEveryBookReadsAsTheToolsPdf") \
  >"$out/window-save.log" 2>&1 || fail "the window's save under Wine failed (log: $out/window-save.log)"
if [ -f "$window/window.pdf" ]; then
  cp "$window/window.pdf" "$out/window-windows.pdf"
  linux_report --dir "$window" inventory --format pdf --output "$out/window-linux.pdf"
  compare_pdfs window
else
  fail "the window saved no PDF under Wine (log: $out/window-save.log)"
fi

# --- The print preview on the Windows platform -------------------------------
# The window on the sample catalogue; Ctrl+P, pressed as a keyboard would
# (XTEST, which Wine takes, unlike events sent to a window), opens Qt's
# preview; the picture is the dialog where the window system puts it.
preview="$catalogues/preview"
mkdir -p "$preview"
cp "$root"/data/sample/b*.tmw "$preview/"
(cd "$preview" && sha256sum b*.tmw) >"$out/preview.sha256"
wineserver -k 2>/dev/null || true
export TOMEWISE_WINE="$wine" TOMEWISE_EXE="$bin/tomewise.exe" TOMEWISE_CATALOGUE="$preview" TOMEWISE_OUT="$out"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  cd "$TOMEWISE_CATALOGUE"
  "$TOMEWISE_WINE" "$TOMEWISE_EXE" &
  program=$!
  finish() { kill "$program" 2>/dev/null || true; wineserver -k 2>/dev/null || true; }
  trap finish EXIT
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name "^Tomewise$" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "The window did not appear under Wine." >&2; exit 1; }
  sleep 2  # the first paint
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
  xdotool key ctrl+p
  line=""
  for _ in $(seq 200); do
    line="$(xwininfo -root -tree 2>/dev/null | grep -E "\"[^\"]*(росмотр|ечат)[^\"]*\": \(" | grep -v " 1x1+" | head -n 1 || true)"
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || { import -window root "$TOMEWISE_OUT/print-preview-screen.png"; echo "No print preview opened on Ctrl+P." >&2; exit 1; }
  echo "$line" >"$TOMEWISE_OUT/print-preview.window"
  sleep 3  # the pages drawn
  import -window root "$TOMEWISE_OUT/print-preview-screen.png"
  size="$(xwininfo -id "$(awk "{print \$1}" <<<"$line")" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} /Absolute upper-left X:/ {x=\$4} /Absolute upper-left Y:/ {y=\$4} END {print w \"x\" h \"+\" x \"+\" y}")"
  convert "$TOMEWISE_OUT/print-preview-screen.png" -crop "$size" +repage -strip "$TOMEWISE_OUT/print-preview.png"
' >"$out/print-preview.log" 2>&1 || fail "the print preview under Wine: $(tail -n 3 "$out/print-preview.log")"
if [ -f "$out/print-preview.png" ]; then
  echo "The print preview on the Windows platform: $out/print-preview.png" \
    "($(identify -format %wx%h "$out/print-preview.png"), $(sed -n 's/^ *\(0x[0-9a-f]*\) \("[^"]*"\).*/\2/p' "$out/print-preview.window"))"
fi
(cd "$preview" && sha256sum --quiet -c "$out/preview.sha256") || fail "the window's print changed a catalogue file"

exit "$failed"
