#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Fuzzes every libFuzzer target for a long time from a random seed, on the
# fast code paths and on their portable twins (TOMEWISE_PORTABLE=1), all at
# once: one process for each target and code path, each on a scratch copy
# of the committed corpus, so that the repository is never written. Not a
# gate (that is scripts/ci.d/20-fuzz.sh, which fuzzes a fixed run from a
# fixed seed): this is where new faults are found. On a finding it prints
# the input (base64) and how to add it to the corpus, and exits with 1.
# Usage: scripts/fuzz-long.sh [SECONDS]   time of each process (default 1800)
#   TOMEWISE_FUZZ_BUILD_JOBS   build jobs (default: one a core)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# shellcheck source=fuzz/fuzzing.sh
. "$root/fuzz/fuzzing.sh"

seconds="${1:-1800}"
case "$seconds" in
  '' | *[!0-9]*)
    echo "Usage: scripts/fuzz-long.sh [SECONDS]" >&2
    exit 2
    ;;
esac

build_fuzzers

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A pids=()
for name in "${fuzz_targets[@]}"; do
  for path in fast portable; do
    corpus="$work/corpus/$name-$path"
    mkdir -p "$corpus"
    cp -R "fuzz/corpus/$name/." "$corpus/"
    seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"
    echo "== $name, $path code paths: $seconds s from seed $seed"
    run_target "$name" "$path" "$work/$name-$path.log" -seed="$seed" -max_total_time="$seconds" \
      -print_final_stats=1 "$corpus" &
    pids[$name-$path]=$!
  done
done

findings=0
for name in "${fuzz_targets[@]}"; do
  for path in fast portable; do
    log="$work/$name-$path.log"
    if wait "${pids[$name-$path]}"; then
      echo "-- $name, $path code paths: no finding;" \
        "$(grep -E '^Done' "$log")," \
        "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)," \
        "peak $(grep -oE 'stat::peak_rss_mb: *[0-9]+' "$log" | grep -oE '[0-9]+$') MB"
    else
      report_failure "$name" "$path" "$log"
      findings=$((findings + 1))
    fi
  done
done
if [ "$findings" -ne 0 ]; then
  echo "fuzz-long.sh: $findings of the runs found a fault"
  exit 1
fi
echo "fuzz-long.sh: no finding in $seconds s of each target on each code path"
