#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# What the scripts that run the steps add at their end: whatever a step left
# writing into their output is ended (so that `script | cat` returns), and
# the tests' skips are counted by reason.
# Usage: step_scripts_test.sh SOURCE_DIR
set -uo pipefail
root="$1"
# shellcheck source=tests/scripts/checks.sh
. "$root/tests/scripts/checks.sh"

# Whether the process of the PID in FILE runs (a zombie no longer does).
runs() {
  local pid
  pid="$(cat "$1")"
  [ -r "/proc/$pid/stat" ] && [ "$(awk '{print $3}' "/proc/$pid/stat")" != Z ]
}

# A step that leaves one process writing into the output and one that is
# not (its output elsewhere): the first is named and ended, the second
# stays, and the reader of the pipe is not waited for past the script.
cat >"$work/runner.sh" <<'SCRIPT'
. "$1/scripts/leftovers.sh"
(sleep 20 & echo $! >"$2/held")
(sleep 20 >/dev/null 2>&1 & echo $! >"$2/quiet")
sleep 0.2
end_leftovers runner
echo "runner: done"
SCRIPT
started=$(date +%s)
bash "$work/runner.sh" "$root" "$work" 2>&1 | cat >"$work/runner.out"
took=$(($(date +%s) - started))
[ "$took" -lt 15 ] || fail "the pipe stayed open for $took s after the script"
grep -q '^runner: ending what the steps left running: [0-9]* sleep$' "$work/runner.out" ||
  fail "the leftover was not named: $(cat "$work/runner.out")"
grep -q '^runner: done$' "$work/runner.out" || fail "the script did not go on: $(cat "$work/runner.out")"
runs "$work/held" && fail "the process that held the pipe still runs"
runs "$work/quiet" || fail "a process that does not hold the pipe was ended too"
kill "$(cat "$work/held")" "$(cat "$work/quiet")" 2>/dev/null

# Without a pipe there is nothing to wait for, and nothing is said.
bash "$work/runner.sh" "$root" "$work" >"$work/file.out" 2>&1
grep -q 'ending' "$work/file.out" && fail "with its output in a file, it ended something: $(cat "$work/file.out")"
runs "$work/held" || fail "with its output in a file, the step's process was ended"
kill "$(cat "$work/held")" "$(cat "$work/quiet")" 2>/dev/null

# The skips of a ctest log, counted by reason, most frequent first; a skip
# without a message and one marked only by ctest count as "no reason given".
skip_block() {  # NUMBER NAME REASON
  printf '%s/9 Testing: %s\nOutput:\n[ RUN      ] %s\n' "$1" "$2" "$2"
  if [ -n "$3" ]; then printf 'tests/a.cpp:12: Skipped\n%s\n' "$3"; else printf 'tests/a.cpp:12: Skipped\n\n'; fi
  printf '[  SKIPPED ] %s (0 ms)\n<end of output>\nTest Pass Reason:\nSkip regular expression found in output. Regex=[\\[  SKIPPED \\]]\n' "$2"
}
{
  printf '1/9 Testing: A.Passes\nOutput:\n[ RUN      ] A.Passes\n[       OK ] A.Passes (0 ms)\n<end of output>\nTest Passed.\n'
  skip_block 2 B.One "cannot drop root privileges here"
  skip_block 3 B.Two "cannot make a device node here"
  skip_block 4 B.Three "cannot make a device node here"
  skip_block 5 B.Four ""
  printf '6/9 Testing: C.Passes\nOutput:\nno Skipped line here\n<end of output>\nTest Passed.\n'
} >"$work/LastTest.log"
summary="$(bash "$root/scripts/skipped-tests.sh" "$work/LastTest.log")"
expected="4 skipped: 2 cannot make a device node here, 1 cannot drop root privileges here, 1 no reason given"
[ "$summary" = "$expected" ] || fail "skips: \"$summary\", expected \"$expected\""
printf '1/1 Testing: A.Passes\nTest Passed.\n' >"$work/none.log"
summary="$(bash "$root/scripts/skipped-tests.sh" "$work/none.log")"
[ -z "$summary" ] || fail "a run without skips gave \"$summary\""

finish "step scripts"
