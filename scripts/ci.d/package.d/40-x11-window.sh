#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The installed window under a virtual X server, at scale 1 and 2, is
# pixel for pixel the pictures in docs/images: drawn in the font family it
# asks for (a fallback font moves every caption), which must be installed.
set -euo pipefail
: "${DEB:?the package file}"

family="DejaVu Sans Condensed"
resolved="$(fc-match -f '%{family}' "$family")"
case ",$resolved," in
  *",$family,"*) ;;
  *) echo "FAIL: the font \"$family\" is not installed; fontconfig gives \"$resolved\""; exit 1 ;;
esac

shots="$(dirname "$DEB")/screenshots"
mkdir -p "$shots"
failed=0
for scale in 1 2; do
  if [ "$scale" -eq 1 ]; then option=(); reference=docs/images/main-window.png
  else option=(--hidpi); reference=docs/images/main-window-hidpi.png; fi
  shot="$shots/x11-scale-$scale.png"
  scripts/screenshot.sh "${option[@]}" --program /usr/bin/tomewise "$shot" >/dev/null
  differing="$(compare -metric AE "$shot" "$reference" "$shots/x11-scale-$scale-difference.png" 2>&1 >/dev/null || true)"
  if [ "$differing" != 0 ]; then
    echo "FAIL: at scale $scale, $shot differs from $reference in $differing pixels (see $shots/x11-scale-$scale-difference.png)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "X11 window: in \"$family\", identical to docs/images at scale 1 and 2"
exit "$failed"
