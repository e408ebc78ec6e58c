#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Every program of the installed package is built hardened: position
# independent, stack protector, read-only relocations bound at start-up, and
# checked buffer functions (_FORTIFY_SOURCE).
set -euo pipefail
: "${DEB:?the package file}"

programs=()
while IFS= read -r file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  if [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ]; then programs+=("$file"); fi
done < <(dpkg -L "$(dpkg-deb -f "$DEB" Package)")
[ "${#programs[@]}" -gt 0 ] || { echo "FAIL: no programs in the package"; exit 1; }

failed=0
for program in "${programs[@]}"; do
  # Control-flow protection is not among the flags Debian 12 builds with
  # (nor stack clash protection, which this hardening-check only reports).
  hardening-check --nocfprotection "$program" || failed=1
done
exit "$failed"
