#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# lintian on the package, pedantic and with the info tags: any tag fails the
# check except those named here (a tag, or a tag on one word), each with the
# reason it stays.
set -euo pipefail
: "${DEB:?the package file}"

declare -A accepted=(
  # Every program has checked buffer functions (20-hardening.sh wants them
  # in each), but lintian leaves memcpy, memset and memmove out of the
  # functions it counts, and the tools' only other one, read, is called
  # through the platform layer's table of system calls, which no build flag
  # can check: lintian then sees only unchecked ones in the three tools.
  [hardening-no-fortify-functions]=1
)
# Words lintian takes for misspellings that are another program's own
# names: GCstar calls a book's series "serie" in its files, which the
# import reads and its manual page names.
declare -A accepted_words=(
  [spelling-error-in-binary]="serie series"
  [typo-in-manual-page]="serie series"
)

report="$(lintian -I -E --pedantic "$DEB" 2>/dev/null || true)"
printf '%s\n' "$report"
failed=0
while IFS= read -r line; do
  # "E: tomewise: tag-name [detail]"; N: lines only explain.
  case "$line" in [EWIPX]:\ *) ;; *) continue ;; esac
  tag="$(awk '{print $3}' <<<"$line")"
  word="${accepted_words[$tag]:-}"
  if [ -n "$word" ] && [[ "$line" == *" $tag $word "* ]]; then
    continue
  fi
  if [ -z "${accepted[$tag]:-}" ]; then
    echo "FAIL: lintian: $line"
    failed=1
  fi
done <<<"$report"
exit "$failed"
