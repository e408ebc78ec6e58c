#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# How many tests of a ctest run were skipped, and why: the first line of each
# GoogleTest skip's message, counted, from ctest's LastTest.log, e.g.
#   6 skipped: 4 cannot make a device node here, 2 no reason given
# Prints nothing when none was skipped.
# Usage: scripts/skipped-tests.sh BUILD/Testing/Temporary/LastTest.log
set -euo pipefail
log="$1"
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Testing: / { test++ }
  /^Skip regular expression found in output|^Test Skipped|^Test not run/ { skipped[test] = 1 }
  /: Skipped$/ {
    if ((getline reason) <= 0 || reason ~ /^\[/ || reason == "") reason = "no reason given"
    why[test] = reason
  }
  END {
    total = 0
    for (t in skipped) { total++; count[(t in why) ? why[t] : "no reason given"]++ }
    if (total == 0) exit
    line = total " skipped:"
    sep = " "
    n = 0
    for (r in count) reasons[++n] = r
    # The most frequent reason first, then by the reason.
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (count[reasons[j]] > count[reasons[i]] || (count[reasons[j]] == count[reasons[i]] && reasons[j] < reasons[i])) {
        r = reasons[i]; reasons[i] = reasons[j]; reasons[j] = r
      }
    for (i = 1; i <= n; i++) { line = line sep count[reasons[i]] " " reasons[i]; sep = ", " }
    print line
  }' "$log"
