#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The window's installed manual pages, English and Russian, state what the
# README states: where the menu entry opens the catalogue, that the tables
# are kept with tomewise-tables, which signals save, and every other
# program's page in SEE ALSO.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
readme="$root/README.md"
facts=("xdg-user-dir DOCUMENTS" "~/Tomewise" "tomewise-tables" "SIGTERM" "SIGHUP" "SIGINT")
failed=0
for fact in "${facts[@]}"; do
  grep -qF -- "$fact" "$readme" || { echo "FAIL: the README no longer says \"$fact\""; failed=1; }
done
for page in /usr/share/man/man1/tomewise.1.gz /usr/share/man/ru/man1/tomewise.1.gz; do
  # One line, single spaces: a fact may be broken over two lines.
  text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | tr "\n" " " | tr -s " ")"
  for fact in "${facts[@]}"; do
    grep -qF -- "$fact" <<<"$text" || { echo "FAIL: $page does not say \"$fact\""; failed=1; }
  done
  for other in tomewise-export tomewise-import tomewise-tables tomewise-launch; do
    grep -qF -- "$other(1)" <<<"$text" || { echo "FAIL: $page does not refer to $other(1)"; failed=1; }
  done
done
[ "$failed" -eq 0 ] && echo "manual page facts: both pages of tomewise agree with the README"
exit "$failed"
