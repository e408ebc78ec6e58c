#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# What the scripts a new user runs say on a machine that lacks something:
# scripts/run.sh without a display, scripts/deps.sh without the rights to
# install. Usage: user_scripts_test.sh SOURCE_DIR
set -uo pipefail
root="$1"
# shellcheck source=tests/scripts/checks.sh
. "$root/tests/scripts/checks.sh"

# expect NAME STATUS PATTERN OUTPUT_FILE: the run ended with STATUS and printed PATTERN.
expect() {
  local name="$1" status="$2" pattern="$3" output="$4" actual="$5"
  [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, expected $status"
  grep -qF -- "$pattern" "$output" || { fail "$name: missing \"$pattern\" in:"; cat "$output"; }
}

# No display: run.sh says what is needed before it builds anything.
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$PATH" bash "$root/scripts/run.sh" >"$work/run.out" 2>&1 </dev/null
status=$?
expect "run.sh without a display" 1 "xvfb-run scripts/run.sh" "$work/run.out" "$status"
[ "$(wc -l <"$work/run.out")" -le 2 ] || fail "run.sh without a display did more than explain: $(cat "$work/run.out")"

# A user account with every package missing: id says not root, dpkg-query
# knows no package.
mkdir -p "$work/bin"
# id -nG gives the groups in FAKE_GROUPS.
printf '#!/bin/sh\ncase "$1" in -nG) echo "${FAKE_GROUPS:-reader sudo}" ;; *) echo 1000 ;; esac\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
# The build needs its own list and the lists it names (the import's uchardet,
# expat and libzip).
wanted="$(sed -e 's/#.*//' "$root/scripts/deps/build.txt" "$root/scripts/deps/encodings.txt" \
  "$root/scripts/deps/catalogue-files.txt" |
  tr -s ' \t' '\n\n' | sed '/^$/d;/^@/d' | sort -u | tr '\n' ' ')"
case " $wanted " in *" libuchardet-dev "*) ;; *) fail "the build's lists do not name libuchardet-dev: $wanted" ;; esac

# deps.sh runs from a copy of the scripts, so that its log (build/deps.log
# beside the scripts) is the copy's and never the user's own.
mkdir -p "$work/tree/scripts"
cp -r "$root/scripts/deps.sh" "$root/scripts/deps" "$work/tree/scripts/"
deps="$work/tree/scripts/deps.sh"
command_line="sudo apt-get update && sudo apt-get install --no-install-recommends ${wanted% }"

# ... where sudo refuses.
printf '#!/bin/sh\necho "user is not in the sudoers file." >&2\nexit 1\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
PATH="$work/bin:$PATH" bash "$deps" build >"$work/deps.out" 2>&1 </dev/null
status=$?
expect "deps.sh where sudo refuses" 1 "missing Debian packages: ${wanted% }" "$work/deps.out" "$status"
expect "deps.sh where sudo refuses" 1 "$command_line" "$work/deps.out" "$status"
expect "deps.sh where sudo refuses" 1 "not in the sudoers file" "$work/deps.out" "$status"
grep -q "installing" "$work/deps.out" && fail "deps.sh where sudo refuses said it was installing: $(cat "$work/deps.out")"

# ... where sudo wants a password and no terminal can give it.
printf '#!/bin/sh
echo "sudo: a password is required" >&2
exit 1
' >"$work/bin/sudo"
PATH="$work/bin:$PATH" bash "$deps" build >"$work/deps.out" 2>&1 </dev/null
status=$?
expect "deps.sh where sudo needs a password" 1 "no terminal" "$work/deps.out" "$status"
grep -q "installing" "$work/deps.out" && fail "deps.sh without a terminal said it was installing: $(cat "$work/deps.out")"

# ... where the account has no right to use sudo at all: a terminal would
# not help, an administrator would.
FAKE_GROUPS="reader users" PATH="$work/bin:$PATH" bash "$deps" build >"$work/deps.out" 2>&1 </dev/null
status=$?
expect "deps.sh without sudo rights" 1 "ask an administrator" "$work/deps.out" "$status"
expect "deps.sh without sudo rights" 1 "$command_line" "$work/deps.out" "$status"
grep -q "terminal" "$work/deps.out" && fail "deps.sh without sudo rights spoke of a terminal: $(cat "$work/deps.out")"

# ... where sudo works but apt-get cannot install.
printf '#!/bin/sh\n[ "$1" = -n ] && shift\n"$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho "E: Could not open lock file" >&2\nexit 100\n' >"$work/bin/apt-get"
chmod +x "$work/bin/"*
PATH="$work/bin:$PATH" bash "$deps" build >"$work/deps.out" 2>&1 </dev/null
status=$?
expect "deps.sh where apt-get fails" 1 "$command_line" "$work/deps.out" "$status"

# ... where sudo and apt-get work: one line a step; apt's own output goes to
# the log; apt waits for the package lock and gets DEBIAN_FRONTEND through
# sudo.
printf '#!/bin/sh
[ "$1" = -n ] && shift
env -u DEBIAN_FRONTEND "$@"
' >"$work/bin/sudo"
printf '#!/bin/sh
echo "$DEBIAN_FRONTEND $*" >>"%s"
seq 500
' "$work/apt-calls" >"$work/bin/apt-get"
chmod +x "$work/bin/"*
PATH="$work/bin:$PATH" bash "$deps" build >"$work/deps.out" 2>&1 </dev/null
status=$?
expect "deps.sh where apt-get works" 0 "installing the packages... done" "$work/deps.out" "$status"
[ "$(wc -l <"$work/deps.out")" -le 4 ] || fail "deps.sh printed apt's progress: $(wc -l <"$work/deps.out") lines"
grep -q "install -y --no-install-recommends ${wanted% }\$" "$work/apt-calls" ||
  fail "apt-get install was not asked for the build's packages: $(cat "$work/apt-calls")"
[ "$(wc -l <"$work/tree/build/deps.log")" -ge 500 ] || fail "apt's output did not go to the copy's build/deps.log"
grep -q "^noninteractive .*DPkg::Lock::Timeout=300.* install " "$work/apt-calls" ||
  fail "apt-get install was not given DEBIAN_FRONTEND and the lock timeout: $(cat "$work/apt-calls")"

finish "user scripts"
