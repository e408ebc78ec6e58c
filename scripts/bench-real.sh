#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The real program at growing sizes, under Xvfb, driven through the X server
# with xdotool: start to a painted window, Sort by author and by title, a Find
# that hits every second book, Exit to the end of the process, peak resident
# memory, and tomewise-export beside iconv of the same book file; then the
# sorts and the import against their limits (sorts_and_import_against_limits
# at the end).
#
# Usage: scripts/bench-real.sh [--realistic] [COUNT ...]
#        (default: 1000 10000 100000 1000000)
# --realistic measures catalogues whose authors and titles repeat as in a real
# library (tomewise-generate --realistic) instead of the varied ones.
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
    -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=ON
  quietly "$build/build.log" cmake --build "$build" -j "${JOBS:-6}"
  export TOMEWISE_BENCH_REAL_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

style=()
if [ "${1:-}" = "--realistic" ]; then
  style=(--realistic)
  shift
fi
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(1000 10000 100000 1000000)
program="$build/src/app/tomewise"
export_tool="$build/src/export/tomewise-export"
generate="$build/tools/tomewise-generate"
probe="$build/bench/libtomewise_window_probe.so"
for needed in "$program" "$export_tool" "$generate" "$probe"; do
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
ms() { echo $((($2 - $1) / 1000000)); }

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
  xdotool mousemove --sync "$x" "$y" click 1
}

# Clicks a push button and prints the milliseconds until its events were handled.
command_ms() {
  local name="$1" skip started finished
  skip="$(wc -l <"$log")"
  click "$name"
  started="$(await "^start $name " "$skip" | awk '{ print $3 }')"
  finished="$(await "^done $name " "$skip")"
  echo "$finished" >"$log.last"
  ms "$started" "$(echo "$finished" | awk '{ print $3 }')"
}

best_of_three() {
  local best="" t0 t1 elapsed
  for _ in 1 2 3; do
    t0="$(now)"
    "$@" >/dev/null
    t1="$(now)"
    elapsed="$(ms "$t0" "$t1")"
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best="$elapsed"; fi
  done
  echo "$best"
}

rows=()
window_sorts=()
for count in 0 "${sizes[@]}"; do
  data="$scratch/data-$count"
  "$generate" "$count" "$data" "${style[@]}" >/dev/null
  run="$scratch/run-$count"
  mkdir -p "$run"
  cp "$data"/*.tmw "$run/"
  bytes="$(stat -c %s "$data/bBook.tmw")"

  iconv_ms="$(best_of_three iconv -f CP1251 -t UTF-8 -o "$scratch/iconv.txt" "$data/bBook.tmw")"
  export_ms="$(best_of_three "$export_tool" --dir "$data" --output "$scratch/export.csv")"

  log="$scratch/probe-$count.log"
  : >"$log"
  t0="$(now)"
  (cd "$run" && QT_NO_GLIB=1 /usr/bin/time -f %M -o "$scratch/peak-$count" \
    env TOMEWISE_PROBE_LOG="$log" LD_PRELOAD="$probe" "$program" >/dev/null 2>&1) &
  pid=$!
  ready="$(await '^ready ')"
  start_ms="$(ms "$t0" "$(echo "$ready" | awk '{ print $2 }')")"
  # A window just mapped may miss the first click; the commands are timed
  # from the probe's own start line, so this wait is not measured.
  sleep 0.5

  if [ "$count" -gt 0 ]; then
    sort_author_ms="$(command_ms btnSort)"
    after_kb="$(awk '{ print $4 }' "$log.last")"
    click rbtnNAME
    sort_title_ms="$(command_ms btnSort)"
    after_kb="$(awk -v was="$after_kb" '{ print ($4 > was) ? $4 : was }' "$log.last")"
    # xdotool types a character outside the keyboard map by remapping a key,
    # and the program can see a key before its new meaning: the query is
    # typed again until the status line shows it whole.
    query="хроники"
    for attempt in 1 2 3 4 5 6; do
      click edtSearch
      xdotool key ctrl+a BackSpace
      xdotool type --delay 60 "$query"
      sleep 0.3
      find_ms="$(command_ms btnSearch)"
      grep -q "'$query'" "$log.last" && break
      [ "$attempt" -lt 6 ] || { echo "bench-real: could not type the query" >&2; exit 1; }
    done
    find_rss_kb="$(awk '{ print $4 }' "$log.last")"
    [ "$find_rss_kb" -gt "$after_kb" ] && after_kb="$find_rss_kb"
    echo "$count books, Find: $(cut -d ' ' -f 6- "$log.last")"
  else
    sort_author_ms=-; sort_title_ms=-; find_ms=-; find_rss_kb=0; after_kb=0
  fi
  skip="$(wc -l <"$log")"
  click btnExit
  exit_started="$(await '^start btnExit ' "$skip" | awk '{ print $3 }')"
  wait "$pid" || true
  exit_ms="$(ms "$exit_started" "$(now)")"
  pid=""
  peak_kb="$(cat "$scratch/peak-$count")"
  rows+=("$count $bytes $start_ms $sort_author_ms $sort_title_ms $find_ms $exit_ms $peak_kb $export_ms $iconv_ms $find_rss_kb $after_kb")
  window_sorts+=("$count $sort_author_ms $sort_title_ms")  # for sorts_and_import_against_limits
done

echo
printf '| books | file MB | start to painted, ms | Sort author, ms | Sort title, ms | Find half, ms | Exit to end, ms | peak RSS, MB | peak / file | RSS after Find, MB | most RSS after a command, MB | after / file | export, ms | iconv, ms |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for row in "${rows[@]}"; do
  echo "$row" | awk '{
    mb = $2 / 1048576; peak = $8 / 1024; after = $12 / 1024
    ratio = ($1 > 0) ? sprintf("%.2f", peak / mb) : "-"
    afterRatio = ($1 > 0) ? sprintf("%.2f", after / mb) : "-"
    printf "| %d | %.1f | %s | %s | %s | %s | %s | %.0f | %s | %.0f | %.0f | %s | %s | %s |\n", $1, mb, $3, $4, $5, $6, $7, peak, ratio, $11 / 1024, after, afterRatio, $9, $10
  }'
done

# Growth: each figure over the one at the size before, beside the growth of
# the book count. A linear command grows as the count does.
echo
printf '| books | count x | start x | Sort author x | Sort title x | Find x | Exit x | peak RSS x | export x |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
previous=""
for row in "${rows[@]}"; do
  set -- $row
  [ "$1" -eq 0 ] && continue
  if [ -n "$previous" ]; then
    echo "$previous $row" | awk '
      function x(a, b) { return (a > 0 && b != "-") ? sprintf("%.1f", b / a) : "-" }
      { printf "| %d | %s | %s | %s | %s | %s | %s | %s | %s |\n", $13, x($1, $13), x($3, $15), x($4, $16), x($5, $17), x($6, $18), x($7, $19), x($8, $20), x($9, $21) }'
  fi
  previous="$row"
done

# ---- The sorts and the import against their limits, a block of its own.
# The sort's limit is the same exchanges made the plain way on a bare int32
# array of the keys' ranks (tomewise_bench's base/BareExchange), measured in
# the same run: SortBase beside it at 100 000, 1 000 000 and 5 000 000 books
# (SORT_SIZES), medians of three by turns on one core (BENCH_CORE, default
# the last), and the window's Sort of the runs above beside the limit at the
# sizes they share. The import's limit is a streaming python3 csv.reader of
# the same file: tomewise-import of the export of 1 000 000 books into an
# empty catalogue (IMPORT_BOOKS), by turns with it, best of three, same core.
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
  printf '%s\n' "${window_sorts[@]}" >"$scratch/window-sorts"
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
window = [line.split() for line in open(f"{scratch}/window-sorts") if line.strip()]
shown = [(int(c), a, t) for c, a, t in window if int(c) in sizes]
if shown:
    print()
    print("The window's Sort (runs above) against the same limit:")
    print("| books | Sort author, ms | limit, ms | ratio | Sort title, ms | limit, ms | ratio |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for count, author, title in shown:
        la, lt = medians.get(f"base/BareExchange/author/shuffled/{count}"), medians.get(f"base/BareExchange/title/shuffled/{count}")
        print(f"| {count} | {author} | {ms(la)} | {int(author) / la:.2f} | {title} | {ms(lt)} | {int(title) / lt:.2f} |")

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
