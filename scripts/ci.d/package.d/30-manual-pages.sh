#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Every program of the installed package has a manual page in English and in
# Russian, and every page of the package renders with man without a warning
# and has a NAME line that whatis can read.
set -euo pipefail
: "${DEB:?the package file}"
package="$(dpkg-deb -f "$DEB" Package)"
files="$(dpkg -L "$package")"

failed=0
while IFS= read -r program; do
  name="$(basename "$program")"
  for dir in /usr/share/man/man1 /usr/share/man/ru/man1; do
    [ -f "$dir/$name.1.gz" ] || { echo "FAIL: $name has no page in $dir"; failed=1; }
  done
done < <(grep '^/usr/bin/.' <<<"$files")

while IFS= read -r page; do
  [ -f "$page" ] || continue
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:"
    printf '%s\n' "$warnings"
    failed=1
  fi
  if ! lexgrog "$page" >/dev/null; then
    echo "FAIL: $page has no NAME line that whatis can read"
    failed=1
  fi
done < <(grep '^/usr/share/man/.*\.gz$' <<<"$files")
[ "$failed" -eq 0 ] && echo "manual pages: $(grep -c '^/usr/share/man/.*\.gz$' <<<"$files") pages render"
exit "$failed"
