#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Draws packaging/tomewise.svg at the sizes Windows shows an icon at (the
# list, the Start menu, the taskbar, Explorer's large icons) and packs them
# into tomewise.ico beside this script, which the .exe carries. Run it again
# whenever the SVG changes; it needs rsvg-convert (librsvg2-bin) and icotool
# (icoutils).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$here/../tomewise.svg"
  pngs+=("$work/$size.png")
done
# The large picture stays PNG inside the icon; the small ones are bitmaps, as
# older parts of Windows read them.
icotool -c -o "$here/tomewise.ico" "${pngs[@]:0:7}" -r "$work/256.png"
echo "Wrote $here/tomewise.ico"
