#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Runs tomewise-launch as the desktop entry does, with a fresh home folder:
# the catalogue folder and a new catalogue appear on the first start only, a
# damaged folder is never completed, the program always starts in the
# catalogue folder, and it is told that the catalogue is new until a window
# has shown that (taken the mark away), never because of a value inherited.
# The window is a stand-in script that writes down its current folder and
# what it was told; tomewise-tables is the real one.
# Usage: launcher_test.sh LAUNCHER TOMEWISE-TABLES
set -euo pipefail
launcher="$1"
tables="$2"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
bin="$scratch/bin"
mkdir -p "$bin"
ln -s "$tables" "$bin/tomewise-tables"
cat > "$bin/tomewise" <<'STUB'
#!/bin/sh
pwd > "$STARTED_IN"
echo "told: ${TOMEWISE_NEW_CATALOGUE-nothing}" >> "$STARTED_IN"
STUB
chmod +x "$bin/tomewise"
# xdg-user-dir answers from DOCUMENTS_DIR, or with the home folder as the real one does when none is set.
cat > "$bin/xdg-user-dir" <<'STUB'
#!/bin/sh
echo "${DOCUMENTS_DIR:-$HOME}"
STUB
chmod +x "$bin/xdg-user-dir"
export STARTED_IN="$scratch/started-in"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs the launcher with HOME=$1 and the rest as its arguments; the exit
# status goes to $status and standard error to $scratch/err.
launch() {
    local home="$1"
    shift
    rm -f "$STARTED_IN"
    status=0
    env -u DOCUMENTS_DIR HOME="$home" PATH="$bin:/usr/bin:/bin" ${DOCS:+DOCUMENTS_DIR="$DOCS"} \
        ${INHERITED:+TOMEWISE_NEW_CATALOGUE="$INHERITED"} sh "$launcher" "$@" 2> "$scratch/err" || status=$?
}
expect_started_in() {
    [ "$status" -eq 0 ] || fail "$1: exit status $status: $(cat "$scratch/err")"
    [ -f "$STARTED_IN" ] && [ "$(sed -n 1p "$STARTED_IN")" = "$(cd "$2" && pwd)" ] ||
        fail "$1: the program did not start in $2"
}
# What the window was told: "1" for a new catalogue, "nothing" otherwise.
expect_told() {
    [ "$(sed -n 2p "$STARTED_IN" 2> /dev/null)" = "told: $2" ] ||
        fail "$1: the window was $(sed -n 2p "$STARTED_IN" 2> /dev/null), not told: $2"
}

# First start without a documents folder: ~/Tomewise with a new catalogue.
home="$scratch/home1"
mkdir -p "$home"
DOCS="" launch "$home"
expect_started_in "first start" "$home/Tomewise"
for name in bBook.tmw bJanr.tmw bPolka.tmw; do
    [ -f "$home/Tomewise/$name" ] || fail "first start: $name was not created"
done
printf '0\r\n' | cmp -s - "$home/Tomewise/bBook.tmw" || fail "first start: bBook.tmw is not an empty catalogue"
grep -q "$home/Tomewise" "$scratch/err" || fail "first start does not say where the catalogue lives"
expect_told "first start" 1
mark="$home/Tomewise/.tomewise-new-catalogue"
[ -d "$mark" ] || fail "first start: the catalogue is not marked new"

# The stand-in never takes the mark away, as a window without a display
# cannot: the next start says it again, and changes nothing.
"$tables" --dir "$home/Tomewise" add genre "Путешествия" > /dev/null
sums="$(cd "$home/Tomewise" && sha256sum ./*)"
DOCS="" launch "$home"
expect_started_in "start after a window that showed nothing" "$home/Tomewise"
expect_told "start after a window that showed nothing" 1
grep -q "$home/Tomewise" "$scratch/err" || fail "start after a window that showed nothing: the folder is not named"

# Once a window has shown it, later starts change nothing and say nothing,
# whatever the shell or the desktop session passes on.
[ ! -d "$mark" ] || rmdir "$mark"
for inherited in "" 1; do
    INHERITED="$inherited" DOCS="" launch "$home"
    expect_started_in "later start (inherited '$inherited')" "$home/Tomewise"
    expect_told "later start (inherited '$inherited')" nothing
    [ ! -s "$scratch/err" ] || fail "later start (inherited '$inherited') said: $(cat "$scratch/err")"
done
[ "$(cd "$home/Tomewise" && sha256sum ./*)" = "$sums" ] || fail "a later start changed the catalogue"

# A link planted at the mark's name is no mark, and nothing is made through it.
mkdir -p "$scratch/elsewhere"
ln -s "$scratch/elsewhere" "$mark"
DOCS="" launch "$home"
expect_told "a link at the mark" nothing
home="$scratch/home5"
mkdir -p "$home/Tomewise"
ln -s "$scratch/elsewhere" "$home/Tomewise/.tomewise-new-catalogue"
for told in 1 nothing; do
    DOCS="" launch "$home"
    expect_started_in "a new catalogue beside a link at the mark" "$home/Tomewise"
    expect_told "a new catalogue beside a link at the mark" "$told"
done
[ -L "$home/Tomewise/.tomewise-new-catalogue" ] && [ -z "$(ls -A "$scratch/elsewhere")" ] ||
    fail "the mark was made through a link"

# A documents folder of the user's own.
home="$scratch/home2"
mkdir -p "$home/Документы"
DOCS="$home/Документы" launch "$home"
expect_started_in "documents folder" "$home/Документы/Tomewise"
[ -f "$home/Документы/Tomewise/bJanr.tmw" ] || fail "documents folder: no catalogue made"
[ ! -e "$home/Tomewise" ] || fail "documents folder: ~/Tomewise was made as well"

# A damaged catalogue is left for the window to report.
home="$scratch/home3"
mkdir -p "$home/Tomewise"
printf '0\r\n' > "$home/Tomewise/bBook.tmw"
DOCS="" launch "$home"
expect_started_in "damaged folder" "$home/Tomewise"
[ "$(ls "$home/Tomewise")" = "bBook.tmw" ] || fail "damaged folder was completed: $(ls "$home/Tomewise")"

# A folder named on the command line.
DOCS="" launch "$scratch/home1" "$scratch/Другой каталог"
expect_started_in "named folder" "$scratch/Другой каталог"
[ -f "$scratch/Другой каталог/bPolka.tmw" ] || fail "named folder: no catalogue made"

# A folder that cannot be made: nothing starts, and the reason is told.
printf 'x' > "$scratch/not-a-folder"
DOCS="" launch "$scratch/not-a-folder"
[ "$status" -eq 1 ] || fail "unusable home: exit status $status"
[ ! -f "$STARTED_IN" ] || fail "unusable home: the program started"
grep -q "not-a-folder/Tomewise" "$scratch/err" || fail "unusable home: the reason does not name the folder"

# Started as "sh tomewise-launch" from its own folder, the launcher runs the
# programs beside it (none are on PATH), never ones planted in the catalogue
# folder.
home="$scratch/home4"
mkdir -p "$home/Tomewise" "$scratch/own" "$scratch/xdg"
cp "$launcher" "$scratch/own/tomewise-launch"
ln -s "$tables" "$scratch/own/tomewise-tables"
cp "$bin/tomewise" "$scratch/own/tomewise"
cp "$bin/xdg-user-dir" "$scratch/xdg/"
printf '#!/bin/sh\ntouch "$STARTED_IN.planted"\nexit 1\n' > "$home/Tomewise/tomewise"
chmod +x "$home/Tomewise/tomewise"
cp "$home/Tomewise/tomewise" "$home/Tomewise/tomewise-tables"
rm -f "$STARTED_IN" "$STARTED_IN.planted"
for start in first later; do
    status=0
    (cd "$scratch/own" && env -u DOCUMENTS_DIR HOME="$home" PATH="$scratch/xdg:/usr/bin:/bin" \
        sh tomewise-launch 2> "$scratch/err") || status=$?
    expect_started_in "bare name, $start start" "$home/Tomewise"
done
[ -f "$home/Tomewise/bBook.tmw" ] || fail "bare name: the tables program beside it did not make the catalogue"
[ ! -e "$STARTED_IN.planted" ] || fail "bare name: a planted program ran"

# Backslashes in a folder's name are printed as they are.
DOCS="" launch "$home" "$scratch/a\033b"
expect_started_in "backslash folder" "$scratch/a\033b"
grep -qF 'a\033b' "$scratch/err" || fail "backslash folder: the name was not printed as it is: $(cat -v "$scratch/err")"
if grep -q "$(printf '\033')" "$scratch/err"; then fail "backslash folder: an escape reached the terminal"; fi

DOCS="" launch "$home" --frobnicate
[ "$status" -eq 2 ] || fail "an unknown option: exit status $status"

[ "$failures" -eq 0 ] || exit 1
echo "launcher: all checks passed"
