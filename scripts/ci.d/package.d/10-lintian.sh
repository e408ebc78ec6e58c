#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# lintian on the package, pedantic and with the info tags: any tag fails the
# check except those named here, each with the reason it stays.
set -euo pipefail
: "${DEB:?the package file}"

declare -A accepted=(
  # The window's own code makes no call whose buffer size the compiler can
  # see, so _FORTIFY_SOURCE has nothing to replace in that program; it is
  # built with the same flags as tomewise-export, whose checked calls
  # 20-hardening.sh requires.
  [hardening-no-fortify-functions]=1
)

report="$(lintian -I -E --pedantic "$DEB" 2>/dev/null || true)"
printf '%s\n' "$report"
failed=0
while IFS= read -r line; do
  # "E: tomewise: tag-name [detail]"; N: lines only explain.
  case "$line" in [EWIPX]:\ *) ;; *) continue ;; esac
  tag="$(awk '{print $3}' <<<"$line")"
  if [ -z "${accepted[$tag]:-}" ]; then
    echo "FAIL: lintian: $line"
    failed=1
  fi
done <<<"$report"
exit "$failed"
