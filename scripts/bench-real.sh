#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The real program, under Xvfb and driven through the X server with xdotool,
# beside the limits of the same work measured in the same run on the same
# cores: every figure is printed as time / limit = ratio, the median and the
# range of interleaved repetitions.
#
#   start   start to the painted window    / the empty catalogue's start +
#                                            a raw read of the book file
#   exit    Exit to the end of the process / the empty catalogue's exit +
#                                            one write of the file with fsync
#   export  tomewise-export to CSV         / iconv of the same file
#   memory  resident set when painted, and the peak / the book file
#   sorts   the core's SortBase at 100 000, 1 000 000, 5 000 000 books / the
#           same exchange passes on bare ranks, and its growth against theirs
#   import  tomewise-import of a UTF-8 CSV / Python's streaming csv.reader
#           of the same file
#
# Usage: scripts/bench-real.sh [--cores LIST] [--repeats N] [--shapes LIST]
#                              [--huge-pages with|without|both] [COUNT]
#   COUNT        books in each catalogue (default 1000000)
#   --cores      the cores every measured process runs on (taskset -c;
#                default 2,3)
#   --repeats    repetitions, at least 5 (default 5); each runs every shape
#                and every limit once, in turn
#   --shapes     of generated, realistic, shuffled (default all three):
#                tomewise-generate, with --realistic, with --realistic --shuffled
#   --huge-pages whether the program and the export may use transparent huge
#                pages: with (default), without (turned off for the process
#                with prctl), or both, each in every repetition
# The Release build goes to build/bench (BUILD_DIR overrides it); catalogues
# are generated under TOMEWISE_BENCH_DIR, or the system's temporary directory.
# A small preloaded library (bench/window_probe.cpp) only reports when the
# window has painted and when each command's events are all handled.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-$root/build/bench}"

if [ -z "${TOMEWISE_BENCH_REAL_XVFB:-}" ]; then
  scripts/deps.sh build test
  . "$root/scripts/quietly.sh"
  quietly "$build/configure.log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOMEWISE_BUILD_BENCH=ON -DTOMEWISE_BUILD_UI=ON
  quietly "$build/build.log" cmake --build "$build" -j "${JOBS:-4}" --target tomewise tomewise-export \
    tomewise-import tomewise_bench tomewise-generate tomewise_raw_read tomewise_without_huge_pages tomewise_window_probe
  export TOMEWISE_BENCH_REAL_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

count=1000000
cores=2,3
repeats=5
shapes=generated,realistic,shuffled
huge=with
usage() {
  sed -n '/^# Usage:/,/^# The Release/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="${2:?}"; shift 2 ;;
    --repeats) repeats="${2:?}"; shift 2 ;;
    --shapes) shapes="${2:?}"; shift 2 ;;
    --huge-pages) huge="${2:?}"; shift 2 ;;
    --help) usage ;;
    -*) usage ;;
    *) count="$1"; shift ;;
  esac
done
[ "$repeats" -ge 5 ] 2>/dev/null || { echo "bench-real: at least 5 repetitions" >&2; exit 2; }
case "$huge" in
  with) modes=(with) ;;
  without) modes=(without) ;;
  both) modes=(with without) ;;
  *) usage ;;
esac
IFS=, read -r -a shape_list <<<"$shapes"
for shape in "${shape_list[@]}"; do
  case "$shape" in generated | realistic | shuffled) ;; *) usage ;; esac
done

program="$build/src/app/tomewise"
export_tool="$build/src/export/tomewise-export"
generate="$build/tools/tomewise-generate"
raw_read="$build/bench/tomewise_raw_read"
without_huge_pages="$build/bench/tomewise_without_huge_pages"
probe="$build/bench/libtomewise_window_probe.so"
for needed in "$program" "$export_tool" "$generate" "$raw_read" "$without_huge_pages" "$probe"; do
  [ -e "$needed" ] || { echo "bench-real: $needed is missing" >&2; exit 1; }
done

scratch="$(mktemp -d "${TOMEWISE_BENCH_DIR:-${TMPDIR:-/tmp}}/tomewise-real-XXXXXX")"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' TERM

now() { date +%s%N; }
ms() { echo "$(( ($2 - $1) / 1000 ))" | awk '{ printf "%.1f", $1 / 1000 }'; }

# The words that run a command on the cores, with or without transparent
# huge pages (bench/without_huge_pages.cpp: PR_SET_THP_DISABLE, which the
# command's children inherit), into the array `pin`.
pin_for() {
  pin=(taskset -c "$cores")
  [ "$1" = without ] && pin+=("$without_huge_pages")
  return 0
}
pinned() {
  local pin
  pin_for "$1"
  shift
  "${pin[@]}" "$@"
}

# Waits until the probe's log holds a line matching $1 after its first $2
# lines, and prints it.
await() {
  local pattern="$1" skip="${2:-0}" line="" deadline=$(($(now) + 120000000000))
  while ! line="$(tail -n +"$((skip + 1))" "$log" | grep -m 1 -E "$pattern")"; do
    if [ "$(now)" -gt "$deadline" ]; then
      echo "bench-real: timed out waiting for '$pattern'" >&2
      kill -TERM "$$"
      exit 1
    fi
    sleep 0.005
  done
  echo "$line"
}

click() {
  local name="$1" x y
  read -r x y < <(echo "$ready" | awk -v name="$name" '{ for (i = 3; i < NF; i += 3) if ($i == name) print $(i + 1), $(i + 2) }')
  [ -n "$x" ] || { echo "bench-real: no position for $name" >&2; kill -TERM "$$"; exit 1; }
  # Away first: a --sync move to where the pointer already is waits on.
  xdotool mousemove 0 0 mousemove --sync "$x" "$y" click 1
}

# Starts the program in $1 with huge pages $2, waits for its painted window,
# clicks Exit and waits for its end. Sets start_ms, exit_ms, painted_kb,
# peak_kb and system_ms.
run_program() {
  local dir="$1" mode="$2" t0 exit_started skip pin
  pin_for "$mode"
  log="$scratch/probe.log"
  : >"$log"
  t0="$(now)"
  (cd "$dir" && QT_NO_GLIB=1 TOMEWISE_PROBE_LOG="$log" LD_PRELOAD="$probe" \
    /usr/bin/time -f '%M %S' -o "$scratch/time" "${pin[@]}" "$program" >/dev/null 2>&1) &
  pid=$!
  ready="$(await '^ready ')"
  start_ms="$(ms "$t0" "$(echo "$ready" | awk '{ print $2 }')")"
  painted_kb="$(await '^memory ' | awk '{ print $2 }')"
  # A window just mapped may miss the first click; Exit is timed from the
  # probe's own start line, so this wait is not measured.
  sleep 0.5
  skip="$(wc -l <"$log")"
  click btnExit
  exit_started="$(await '^start btnExit ' "$skip" | awk '{ print $3 }')"
  wait "$pid" || true
  exit_ms="$(ms "$exit_started" "$(now)")"
  pid=""
  read -r peak_kb system_s <"$scratch/time"
  system_ms="$(awk -v s="$system_s" 'BEGIN { printf "%.0f", s * 1000 }')"
}

timed() {
  local t0
  t0="$(now)"
  "$@" >/dev/null
  ms "$t0" "$(now)"
}

generate_flags() {
  case "$1" in
    generated) ;;
    realistic) echo --realistic ;;
    shuffled) echo --realistic --shuffled ;;
  esac
}

load_before="$(cut -d ' ' -f 1-3 /proc/loadavg)"
"$generate" 0 "$scratch/empty" >/dev/null
for shape in "${shape_list[@]}"; do
  # shellcheck disable=SC2046
  "$generate" "$count" "$scratch/$shape" $(generate_flags "$shape") >/dev/null
done

# One line per measurement: shape, mode, repetition, figure, value, limit.
results="$scratch/results.tsv"
: >"$results"
record() { printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$results"; }

for repetition in $(seq "$repeats"); do
  for shape in "${shape_list[@]}"; do
    data="$scratch/$shape"
    bytes="$(stat -c %s "$data/bBook.tmw")"
    raw_ms="$(pinned with "$raw_read" "$data/bBook.tmw" | awk '{ print $1 }')"
    iconv_ms="$(timed pinned with iconv -f CP1251 -t UTF-8 -o "$scratch/iconv.txt" "$data/bBook.tmw")"
    write_ms="$(timed pinned with dd if="$data/bBook.tmw" of="$scratch/written" bs=1M conv=fsync status=none)"
    rm -f "$scratch/written"
    for mode in "${modes[@]}"; do
      run="$scratch/run"
      rm -rf "$run" && mkdir -p "$run" && cp "$scratch/empty"/*.tmw "$run/"
      run_program "$run" "$mode"
      empty_start="$start_ms"
      empty_exit="$exit_ms"
      rm -rf "$run" && mkdir -p "$run" && cp "$data"/*.tmw "$run/"
      run_program "$run" "$mode"
      record "$shape" "$mode" "$repetition" start "$start_ms" "$empty_start+$raw_ms"
      record "$shape" "$mode" "$repetition" "start, system time" "$system_ms" -
      record "$shape" "$mode" "$repetition" exit "$exit_ms" "$empty_exit+$write_ms"
      record "$shape" "$mode" "$repetition" "resident when painted" "$painted_kb" "file:$bytes"
      record "$shape" "$mode" "$repetition" "peak resident" "$peak_kb" "file:$bytes"
      export_ms="$(timed pinned "$mode" "$export_tool" --dir "$data" --output "$scratch/export.csv")"
      record "$shape" "$mode" "$repetition" export "$export_ms" "$iconv_ms"
    done
  done
  echo "bench-real: repetition $repetition of $repeats done" >&2
done

model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
echo "$count books; cores $cores ($model); $(date -u '+%Y-%m-%d %H:%M UTC'); load average at the start $load_before, at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"
python3 - "$results" "$repeats" "$count" <<'PYTHON'
import statistics, sys

rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
repeats = sys.argv[2]
# The memory bound is the whole program's, so it holds only where the
# books outweigh the empty program (a million books).
memory_bound = int(sys.argv[3]) >= 1000000
TARGETS = {"start": 1.8, "exit": 1.5, "export": 2.0, "resident when painted": 2.0}
groups = {}
for shape, mode, _, figure, value, limit in rows:
    groups.setdefault((shape, mode, figure), []).append((float(value), limit))

def limit_value(limit):
    if limit.startswith("file:"):
        return float(limit[5:]) / 1024  # kB, as the values
    return sum(float(part) for part in limit.split("+"))

def span(values, form):
    return f"{form.format(statistics.median(values))} ({form.format(min(values))}–{form.format(max(values))})"

print(f"\n| shape | huge pages | figure | median (range) of {repeats} | limit, median | ratio, median (range) | target |")
print("|---|---|---|---:|---|---:|---|")
for (shape, mode, figure), measured in groups.items():
    values = [v for v, _ in measured]
    memory = measured[0][1].startswith("file:")
    if measured[0][1] == "-":
        print(f"| {shape} | {mode} | {figure} | {span(values, '{:.0f}')} ms | | | |")
        continue
    limits = [limit_value(l) for _, l in measured]
    ratios = [v / l for v, l in zip(values, limits)]
    if memory:
        shown = span([v / 1024 for v in values], "{:.0f}") + " MiB"
        limit_text = f"the book file, {statistics.median(limits) / 1024:.1f} MiB"
    else:
        shown = span(values, "{:.0f}") + " ms"
        parts = [[float(p) for p in l.split("+")] for _, l in measured]
        medians = [statistics.median(column) for column in zip(*parts)]
        limit_text = " + ".join(f"{m:.0f}" for m in medians) + " ms" if len(medians) > 1 else f"{medians[0]:.0f} ms"
    target = TARGETS.get(figure)
    if memory and not memory_bound:
        target = None
    mark = "" if target is None else (f"≤ {target:g}" + ("" if statistics.median(ratios) <= target else " MISSED"))
    print(f"| {shape} | {mode} | {figure} | {shown} | {limit_text} | {span(ratios, '{:.2f}')} | {mark} |")
PYTHON

# ---- The sorts and the import, each against its own limit: the core's
# SortBase against the same exchange passes on bare ranks (tomewise_bench,
# by turns on one core) at 100 000, 1 000 000 and 5 000 000 books, and the
# import of a UTF-8 CSV against Python's streaming csv.reader of the same file.
#   BENCH_CORE (default the last core), SORT_SIZES, IMPORT_BOOKS
sorts_and_import_against_limits() {
  local core="${BENCH_CORE:-$(($(nproc) - 1))}" sort_sizes="${SORT_SIZES:-100000,1000000,5000000}"
  local books="${IMPORT_BOOKS:-1000000}" bench="$build/bench/tomewise_bench"
  local import_tool="$build/src/import/tomewise-import"
  [ -e "$bench" ] && [ -e "$import_tool" ] || { echo "bench-real: tomewise_bench or tomewise-import is missing" >&2; return 1; }
  QT_QPA_PLATFORM=offscreen taskset -c "$core" "$bench" --tomewise_sizes="$sort_sizes" \
    --benchmark_filter='^(core/SortBase|base/BareExchange)/(id|author|title|year)/shuffled/' \
    --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.01 \
    --benchmark_format=json >"$scratch/sorts.json" 2>/dev/null
  local data="$scratch/import-data" csv="$scratch/import.csv"
  "$generate" "$books" "$data" >/dev/null
  "$export_tool" --dir "$data" --output "$csv"
  python3 - "$scratch" "$core" "$import_tool" "$data" "$csv" "$books" <<'PYTHON'
import json, os, shutil, statistics, subprocess, sys, time
scratch, core, import_tool, data, csv_path, books = sys.argv[1:]
def ms(value):
    return f"{value:.1f}" if value >= 10 else f"{value:.3f}"

medians = {}
for run in json.load(open(f"{scratch}/sorts.json"))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        medians[run["run_name"].removesuffix("/real_time")] = run["real_time"]
print()
print(f"Sorts against their limit (SortBase and the bare exchanges, medians of 3 by turns on core {core}):")
print("| books | key | SortBase, ms | bare exchanges, ms | ratio | target |")
print("|---:|---|---:|---:|---:|---|")
sizes = sorted({int(name.rsplit("/", 1)[1]) for name in medians})
for key in ("author", "title", "year", "id"):
    for size in sizes:
        now, limit = medians.get(f"core/SortBase/{key}/shuffled/{size}"), medians.get(f"base/BareExchange/{key}/shuffled/{size}")
        if now and limit:
            target = "≤ 1.5" if size <= 100000 else "≤ 1.3"
            print(f"| {size} | {key} | {ms(now)} | {ms(limit)} | {now / limit:.2f} | {target} |")
    growth = [(size, medians.get(f"core/SortBase/{key}/shuffled/{size}"), medians.get(f"base/BareExchange/{key}/shuffled/{size}")) for size in sizes]
    for (a, sa, la), (b, sb, lb) in zip(growth, growth[1:]):
        if a >= 1000000 and sa and sb and la and lb:
            print(f"| {a} → {b} | {key} | × {sb / sa:.2f} | × {lb / la:.2f} | {(sb / sa) / (lb / la):.2f} | ≤ 1 (grows no faster) |")
def timed(command):
    start = time.perf_counter()
    subprocess.run(["taskset", "-c", core, *command], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def empty_catalogue(target):
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for table in ("bJanr.tmw", "bPolka.tmw"):
        shutil.copy(f"{data}/{table}", target)
    with open(f"{target}/bBook.tmw", "wb") as f:
        f.write(b"0\r\n")

reader = ("import csv, sys\n"
          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
          "    for row in csv.reader(f): pass\n")
python, ours = float("inf"), float("inf")
for _ in range(3):
    python = min(python, timed([sys.executable, "-c", reader, csv_path]))
    empty_catalogue(f"{scratch}/import-target")
    ours = min(ours, timed([import_tool, "--dir", f"{scratch}/import-target", csv_path]))
print()
print("| measure | time | limit | ratio | target |")
print("|---|---:|---|---:|---|")
print(f"| import, {books} rows of UTF-8 CSV ({os.path.getsize(csv_path) / 2**20:.0f} MiB), best of 3 by turns on core {core} "
      f"| {ours * 1000:.0f} ms | python3 csv.reader {python * 1000:.0f} ms | {ours / python:.2f} | ≤ 1.3 |")
PYTHON
}
sorts_and_import_against_limits
