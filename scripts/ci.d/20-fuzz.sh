#!/usr/bin/env bash
# Builds the libFuzzer target with clang, runs every committed corpus input
# once (the regression cases among them), then fuzzes the load-save-load
# round trip for a bounded time on a scratch copy of the corpus, so that the
# repository is never written. Any crash or sanitizer report fails the step.
#   TOMEWISE_FUZZ_SECONDS  fuzzing time (default 60)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

scripts/deps.sh fuzz
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOMEWISE_BUILD_FUZZ=ON -DTOMEWISE_SANITIZE=address,undefined \
  -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target load_save_fuzzer
fuzzer="$root/$build/fuzz/load_save_fuzzer"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R fuzz/corpus "$work/corpus"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1

report_crash() {
  echo "The fuzzer failed. Inputs that crashed it (base64):"
  for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$artifact" ] || continue
    echo "-- $(basename "$artifact")"
    base64 "$artifact"
  done
  exit 1
}

echo "Replaying $(ls "$work/corpus" | wc -l) corpus inputs"
(cd "$work" && "$fuzzer" -artifact_prefix="$work/" "$work"/corpus/*) >"$work/replay.log" 2>&1 ||
  { tail -n 40 "$work/replay.log"; report_crash; }

seconds="${TOMEWISE_FUZZ_SECONDS:-60}"
echo "Fuzzing for $seconds s"
(cd "$work" && "$fuzzer" -dict="$root/fuzz/load_save.dict" -max_total_time="$seconds" \
  -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus") \
  >"$work/fuzz.log" 2>&1 || { tail -n 60 "$work/fuzz.log"; report_crash; }
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/fuzz.log" || true
echo "Corpus grew from $(ls fuzz/corpus | wc -l) to $(ls "$work/corpus" | wc -l) inputs"
