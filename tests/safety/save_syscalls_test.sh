#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Records the system calls of every way the tools save (strace) and checks
# the order that makes each crash state safe, on strict POSIX as on ext4:
# - a new file's bytes are synced before it is renamed into place;
# - every rename (and every folder made) is followed by a sync of its folder
#   before the program ends;
# - a backup's new name is synced before the file it backs up is replaced;
# - --add-missing syncs all its new files before it renames the first.
# Usage: save_syscalls_test.sh TOMEWISE-TABLES TOMEWISE-IMPORT
set -euo pipefail
tables="$1"
import="$2"
command -v strace >/dev/null 2>&1 || { echo "strace is not installed"; exit 77; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# Prints what breaks the order in the trace $1; $2 is "all-first" when every
# new file must be synced before the first rename.
check() {
    awk -v mode="$2" '
    function dirname(p) { sub(/\/[^\/]*$/, "", p); return p }
    function unquote(s) { gsub(/"/, "", s); return s }
    function fdpath(s) { if (match(s, /<[^>]*>/)) return substr(s, RSTART + 1, RLENGTH - 2); return "" }
    / = -1 / { next }
    /fsync\(/ {
        p = fdpath($0); synced[p] = 1
        if (p in pending) delete pending[p]
        if (p in made) delete made[p]
        if (renamed && p ~ /\.saving-/ && mode == "all-first") print "a new file synced after the first rename: " p
        next
    }
    /linkat\(|link\(/ {
        n = split($0, q, "\""); linked[q[4]] = 1; next
    }
    /mkdir(at)?\(/ {
        n = split($0, q, "\""); made[dirname(q[2])] = q[2]; next
    }
    /rename(at2?)?\(/ {
        n = split($0, q, "\""); from = q[2]; to = q[4]; d = dirname(to)
        if (from ~ /\.saving-/ && !(from in synced) && !(from in linked)) print "renamed before its bytes were synced: " to
        if (to !~ /\.bak$/ && (d in pending) && pending[d] ~ /\.bak$/) print "replaced before its backup name was synced: " to
        pending[d] = to; renamed = 1; next
    }
    END {
        for (d in pending) print "folder never synced after renaming " pending[d]
        for (d in made) print "folder never synced after making " made[d]
    }' "$1"
}

# Runs "$@" under strace into trace $name and checks it.
traced() {
    local name="$1" mode="$2"
    shift 2
    # The leak checker cannot work under ptrace: off for a sanitizer build.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -y -qq -o "$scratch/$name.trace" \
        -e trace=mkdir,mkdirat,rename,renameat,renameat2,link,linkat,fsync,fdatasync "$@" >/dev/null 2>"$scratch/$name.err" ||
        { echo "FAIL: $name: the command failed: $(cat "$scratch/$name.err")"; failures=$((failures + 1)); return; }
    local problems
    problems=$(check "$scratch/$name.trace" "$mode")
    if [ -n "$problems" ]; then
        echo "FAIL: $name:"
        printf '%s\n' "$problems"
        failures=$((failures + 1))
    fi
    grep -q 'fsync' "$scratch/$name.trace" || { echo "FAIL: $name: no sync recorded"; failures=$((failures + 1)); }
}

catalogue="$scratch/home/new/Каталог"
traced init each "$tables" --dir "$catalogue" init
traced add each "$tables" --dir "$catalogue" add genre "Сказки"
traced rename each "$tables" --dir "$catalogue" rename shelf 0 "Кабинет"
printf 'Полка;Год;Название;Автор;Жанр\r\nНовая;1999;Книга;Автор;Новый\r\n' | iconv -f UTF-8 -t CP1251 >"$scratch/in.csv"
traced import all-first "$import" --dir "$catalogue" --add-missing "$scratch/in.csv"
# The second import of the run's folder replaces the backups made above.
traced import-again all-first "$import" --dir "$catalogue" --add-missing "$scratch/in.csv"

# The checker itself must see a dropped sync: the same trace without the
# folder's sync after the backup's rename.
awk '/rename\(.*\.bak"/ { print; skip = 1; next } skip && /fsync\(.*<[^>]*>\)/ && $0 !~ /saving/ { skip = 0; next } { print }' \
    "$scratch/add.trace" >"$scratch/dropped.trace"
if [ -z "$(check "$scratch/dropped.trace" each)" ]; then
    echo "FAIL: a dropped folder sync goes unnoticed"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "every save path syncs in order"
exit "$failures"
