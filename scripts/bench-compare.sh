#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The core's benchmarks of an earlier commit beside this tree's, in one run:
# both are built in Release, then run by turns on one core, and each
# benchmark's median is printed with the ratio now / then.
#
# Usage: scripts/bench-compare.sh REVISION [FILTER] [ROUNDS] [CORE]
#   e.g. scripts/bench-compare.sh main~5 'core/(LoadBase|SaveBase).*/100000/' 5 3
# The earlier commit is checked out in a temporary worktree, removed after.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
revision="${1:?which commit to compare with, e.g. main~5}"
filter="${2:-core/(LoadBase|SaveBase).*/100000/}"
rounds="${3:-5}"
core="${4:-0}"

scripts/deps.sh build test
. "$root/scripts/quietly.sh"
then_tree="$(mktemp -d)"
trap 'git worktree remove --force "$then_tree" >/dev/null 2>&1 || rm -rf "$then_tree"' EXIT
git worktree add --detach "$then_tree" "$revision" >/dev/null 2>&1
for tree in "$then_tree" "$root"; do
  quietly "$tree/build/compare/configure.log" cmake -S "$tree" -B "$tree/build/compare" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=ON
  quietly "$tree/build/compare/build.log" cmake --build "$tree/build/compare" -j "${JOBS:-4}" --target tomewise_bench
done

export QT_QPA_PLATFORM=offscreen
results="$(mktemp -d)"
for round in $(seq "$rounds"); do
  for side in then now; do
    tree="$root"
    [ "$side" = then ] && tree="$then_tree"
    taskset -c "$core" "$tree/build/compare/bench/tomewise_bench" --benchmark_filter="$filter" \
      --benchmark_min_time=0.3 --benchmark_format=json >"$results/$side-$round.json" 2>/dev/null
  done
done
python3 - "$results" "$revision" <<'PYTHON'
import glob, json, os, statistics, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
times = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    side = os.path.basename(path).split("-")[0]
    for run in json.load(open(path))["benchmarks"]:
        ms = run["real_time"] * scale[run.get("time_unit", "ns")]
        times.setdefault(run["name"], {}).setdefault(side, []).append(ms)
print(f"| benchmark | {sys.argv[2]} (median) | now (median) | now / then |")
print("|---|---:|---:|---:|")
for name, sides in times.items():
    then, now = statistics.median(sides.get("then", [0])), statistics.median(sides.get("now", [0]))
    ratio = now / then if then else float("nan")
    print(f"| {name} | {then:.2f} ms | {now:.2f} ms | {ratio:.2f} |")
PYTHON
rm -rf "$results"
