#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The fuzzing gate. Builds the libFuzzer targets with clang, then runs each
# one on the fast code paths and on their portable twins (TOMEWISE_PORTABLE=1)
# side by side, one process a code path:
#  - every committed corpus input once (the regression cases among them);
#  - a fixed number of fuzzing runs from a fixed seed, on a scratch copy of
#    the corpus, so that the repository is never written.
# The same commit fuzzes the same inputs on every run, so it passes or fails
# the same way every time. Two things of libFuzzer's would make the runs
# differ, and are off: its tracing of comparisons, which feeds the mutations
# with values that differ between runs (addresses, file times), and its
# rereading of the corpus folder every second, which runs inputs again as
# the clock falls. Any crash, hang, leak or sanitizer report fails the step.
# Fuzzing for longer from random seeds, outside the gate: scripts/fuzz-long.sh.
#   TOMEWISE_FUZZ_SEED              the seed (default 1)
#   TOMEWISE_FUZZ_LOAD_SAVE_RUNS    runs of the load-save target on each code
#                                   path (default 7500)
#   TOMEWISE_FUZZ_COMMANDS_RUNS     runs of the commands target on each code
#                                   path (default 6000)
#   TOMEWISE_FUZZ_READER_RUNS       runs of each reader of another program's
#                                   file (Tellico, GCstar) on each code path
#                                   (default 300000)
#   TOMEWISE_FUZZ_BUILD_JOBS        build jobs (default: one a core)
# The defaults take about 105 s of fuzzing on two cores.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# shellcheck source=fuzz/fuzzing.sh
. "$root/fuzz/fuzzing.sh"

build_fuzzers

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

seed="${TOMEWISE_FUZZ_SEED:-1}"
declare -A runs=(
  [load_save]="${TOMEWISE_FUZZ_LOAD_SAVE_RUNS:-7500}"
  [catalogue_commands]="${TOMEWISE_FUZZ_COMMANDS_RUNS:-6000}"
  [tellico_reader]="${TOMEWISE_FUZZ_READER_RUNS:-300000}"
  [gcstar_reader]="${TOMEWISE_FUZZ_READER_RUNS:-300000}"
)

# on_both_paths NAME STEP: STEP NAME PATH for the two code paths at once,
# then what each said, in turn; any failure fails the gate.
on_both_paths() {
  local name="$1" step="$2" path failed=0
  local -A pids=()
  for path in fast portable; do
    "$step" "$name" "$path" >"$work/$name-$path.said" 2>&1 &
    pids[$path]=$!
  done
  for path in fast portable; do
    wait "${pids[$path]}" || failed=1
    cat "$work/$name-$path.said"
  done
  return "$failed"
}

# shellcheck disable=SC2317  # run by on_both_paths
replay() {
  local name="$1" path="$2" log="$work/$1-$2-replay.log"
  run_target "$name" "$path" "$log" "$root/fuzz/corpus/$name"/* || {
    report_failure "$name" "$path" "$log"
    return 1
  }
}

# shellcheck disable=SC2317  # run by on_both_paths
fuzz() {
  local name="$1" path="$2" log="$work/$1-$2.log"
  local corpus="$work/corpus/$name-$path"
  mkdir -p "$corpus"
  cp -R "fuzz/corpus/$name/." "$corpus/"
  local seeds
  seeds="$(find "$corpus" -type f | wc -l)"
  # No comparison tracing and no rereading of the corpus: see the top.
  run_target "$name" "$path" "$log" -seed="$seed" -runs="${runs[$name]}" -use_cmp=0 -reload=0 \
    -print_final_stats=1 "$corpus" || {
    report_failure "$name" "$path" "$log"
    return 1
  }
  echo "-- $name, $path code paths:" \
    "$(grep -E '^Done' "$log")," \
    "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)," \
    "peak $(grep -oE 'stat::peak_rss_mb: *[0-9]+' "$log" | grep -oE '[0-9]+$') MB;" \
    "corpus grew from $seeds to $(find "$corpus" -type f | wc -l) inputs"
}

status=0
for name in "${fuzz_targets[@]}"; do
  echo "== $name: replaying $(find "fuzz/corpus/$name" -type f | wc -l) corpus inputs on both code paths"
  on_both_paths "$name" replay || status=1
done
[ "$status" -eq 0 ] || exit 1
for name in "${fuzz_targets[@]}"; do
  echo "== $name: fuzzing ${runs[$name]} runs from seed $seed on both code paths"
  on_both_paths "$name" fuzz || status=1
done
exit "$status"
