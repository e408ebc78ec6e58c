#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Builds Tomewise in Release, runs tomewise_bench and the memory probe, and
# prints every figure beside its baseline as a ratio; fails when a memory
# bound is broken (the shuffled realistic catalogue's among them).
#
# Usage: scripts/bench.sh [--markdown] [--tomewise_million] [benchmark flags ...]
#   e.g. scripts/bench.sh --benchmark_filter=/100000 --benchmark_min_time=1
# The build goes to build/bench (BUILD_DIR overrides it); the raw results are
# left in it as bench-results.json and memory.json. Catalogues are generated
# under TOMEWISE_BENCH_DIR, or the system's temporary directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

report_flags=()
bench_flags=()
for argument in "$@"; do
  case "$argument" in
    --markdown) report_flags+=(--markdown) ;;
    *) bench_flags+=("$argument") ;;
  esac
done

build="${BUILD_DIR:-$root/build/bench}"
scripts/deps.sh build test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
results="$build/bench-results.json"
"$build/bench/tomewise_bench" --benchmark_out="$results" --benchmark_out_format=json "${bench_flags[@]}"

# Peak resident memory: an empty catalogue and 100 000 books, loaded and shown.
memory="$build/memory.json"
: >"$memory"
scratch="$(mktemp -d "${TOMEWISE_BENCH_DIR:-${TMPDIR:-/tmp}}/tomewise-memory-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$build/tools/tomewise-generate" 0 "$scratch/empty" >/dev/null
"$build/tools/tomewise-generate" 100000 "$scratch/books" >/dev/null
if [ -x "$build/bench/tomewise_memory" ]; then
  for catalogue in empty books; do
    "$build/bench/tomewise_memory" "$scratch/$catalogue" >>"$memory"
    "$build/bench/tomewise_memory" --core-only "$scratch/$catalogue" >>"$memory"
    # An Add saves and reloads: it must not hold two catalogues at once.
    cp -r "$scratch/$catalogue" "$scratch/$catalogue-add"
    "$build/bench/tomewise_memory" --core-only --add "$scratch/$catalogue-add" >>"$memory"
    rm -rf "$scratch/$catalogue-add"
  done
fi
# The whole program's peak with a shuffled realistic catalogue, whose
# repeats are spread over the file (TOMEWISE_MEMORY_BOOKS books, a million
# unless set): report.py holds it to twice the book file.
if [ -x "$build/bench/tomewise_memory" ]; then
  "$build/tools/tomewise-generate" "${TOMEWISE_MEMORY_BOOKS:-1000000}" "$scratch/shuffled" --realistic --shuffled >/dev/null
  "$build/bench/tomewise_memory" --shape shuffled "$scratch/shuffled" >>"$memory"
  "$build/bench/tomewise_memory" --core-only --shape shuffled "$scratch/shuffled" >>"$memory"
  rm -rf "$scratch/shuffled"
fi
# The real program, stopped after a few seconds, when GNU time is there.
program="$build/src/app/tomewise"
if [ -x /usr/bin/time ] && [ -x "$program" ]; then
  for catalogue in empty books; do
    log="$scratch/time-$catalogue.txt"
    (cd "$scratch/$catalogue" && /usr/bin/time -v -o "$log" timeout -s TERM 8 "$program" >/dev/null 2>&1) || true
    peak="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$log")"
    books="$(head -n 1 "$scratch/$catalogue/bBook.tmw" | tr -d '\r')"
    size="$(stat -c %s "$scratch/$catalogue/bBook.tmw")"
    [ -n "$peak" ] && printf '{"what": "tomewise (GNU time)", "books": %s, "file_bytes": %s, "peak_kb": %s}\n' \
      "$books" "$size" "$peak" >>"$memory"
  done
fi

echo
python3 bench/report.py "$results" "$memory" "${report_flags[@]}"
