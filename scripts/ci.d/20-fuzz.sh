#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Builds the libFuzzer targets with clang, runs every committed corpus input
# once (the regression cases among them), then fuzzes each target for a
# bounded time on a scratch copy of its corpus, so that the repository is
# never written. Any crash, hang or sanitizer report fails the step.
#   TOMEWISE_FUZZ_SECONDS  time of the load-save fuzzer (default 60); the
#                          commands fuzzer gets half of it
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

scripts/deps.sh fuzz
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOMEWISE_BUILD_FUZZ=ON -DTOMEWISE_SANITIZE=address,undefined \
  -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target load_save_fuzzer catalogue_commands_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1

seconds="${TOMEWISE_FUZZ_SECONDS:-60}"

report_failure() {
  local log="$1"
  tail -n 60 "$log"
  echo "The fuzzer failed. Inputs that made it fail (base64):"
  for artifact in "$work"/artifacts/*; do
    [ -e "$artifact" ] || continue
    echo "-- $(basename "$artifact")"
    base64 "$artifact"
  done
  exit 1
}

# fuzz NAME SECONDS [libFuzzer options...]
fuzz() {
  local name="$1" time="$2"
  shift 2
  local fuzzer="$root/$build/fuzz/${name}_fuzzer"
  local corpus="$work/corpus/$name"
  mkdir -p "$corpus" "$work/artifacts"
  cp -R "fuzz/corpus/$name/." "$corpus/"
  local seeds
  seeds="$(ls "$corpus" | wc -l)"

  echo "== $name: replaying $seeds corpus inputs"
  (cd "$work" && "$fuzzer" -timeout=10 -artifact_prefix="$work/artifacts/" "$corpus"/*) \
    >"$work/$name-replay.log" 2>&1 || report_failure "$work/$name-replay.log"

  echo "== $name: fuzzing for $time s"
  (cd "$work" && "$fuzzer" "$@" -max_total_time="$time" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$corpus") \
    >"$work/$name.log" 2>&1 || report_failure "$work/$name.log"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$name.log" || true
  echo "corpus grew from $seeds to $(ls "$corpus" | wc -l) inputs"
}

fuzz load_save "$seconds" -dict="$root/fuzz/load_save.dict"
fuzz catalogue_commands "$((seconds / 2))"
