#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The CSV tools against their limits, measured beside them in one run:
#  - tomewise-export in each mode beside iconv of the same book file, both
#    writing a file without syncing it (limit: 1.5 x iconv), best of three;
#  - tomewise-import of the export of 100 000 books into an empty catalogue
#    (limit: 1 s), best of three;
#  - Tellico's .tc of 100 000 books written and read back on one core
#    (limit: 2 s each, memory 4 x the input + 64 MiB), to the same bytes;
#  - the import's peak resident set (limit: 4 x the CSV + 64 MiB) for the
#    million books' export in UTF-8 and in Windows-1251, and for 100 MB of
#    short rows.
#
# Usage: scripts/bench-csv.sh
# The Release build goes to build/bench-csv (BUILD_DIR overrides it); catalogues
# are generated under TOMEWISE_BENCH_DIR, or the system's temporary directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-$root/build/bench-csv}"

scripts/deps.sh build
. "$root/scripts/quietly.sh"
quietly "$build/configure.log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_BENCH=OFF
quietly "$build/build.log" cmake --build "$build" -j "${JOBS:-4}" --target tomewise-export tomewise-import tomewise-generate

scratch="$(mktemp -d "${TOMEWISE_BENCH_DIR:-${TMPDIR:-/tmp}}/tomewise-csv-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

python3 - "$build" "$scratch" <<'PYTHON'
import os, shutil, subprocess, sys, time
build, scratch = sys.argv[1], sys.argv[2]
export_tool = f"{build}/src/export/tomewise-export"
import_tool = f"{build}/src/import/tomewise-import"
generate = f"{build}/tools/tomewise-generate"
MiB = 2**20

def run(cmd, output=None):
    start = time.perf_counter()
    out = open(output, "wb") if output else subprocess.DEVNULL
    child = subprocess.Popen(cmd, stdout=out, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if output:
        out.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench-csv: {' '.join(cmd)} failed: {child.stderr.read().decode()[:400]}")
    return seconds, usage.ru_maxrss * 1024

def best(cmd, setup=None, times=3):
    results = []
    for _ in range(times):
        if setup:
            setup()
        results.append(run(cmd))
    return min(r[0] for r in results), max(r[1] for r in results)

def empty_catalogue(source, target):
    def make():
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        for table in ("bJanr.tmw", "bPolka.tmw"):
            shutil.copy(f"{source}/{table}", target)
        with open(f"{target}/bBook.tmw", "wb") as f:
            f.write(b"0\r\n")
    return make

print("| measure | time or memory | limit | ratio | target |")
print("|---|---:|---|---:|---|")
for count in (100000, 1000000):
    books = f"{scratch}/c{count}"
    os.makedirs(books)
    subprocess.run([generate, str(count), books], check=True, stdout=subprocess.DEVNULL)
    os.sync()
    for mode in ([], ["--excel"], ["--raw"]):
        # iconv and the export by turns, so that both see the same machine,
        # each writing a file without syncing it (--output would also sync).
        iconv, seconds = float("inf"), float("inf")
        for _ in range(3):
            iconv = min(iconv, run(["iconv", "-f", "CP1251", "-t", "UTF-8", "-o", f"{scratch}/iconv.txt",
                                    f"{books}/bBook.tmw"])[0])
            seconds = min(seconds, run([export_tool, "--dir", books, *mode], output=f"{books}.csv")[0])
        name = " ".join(mode) or "default"
        print(f"| export {count} books, {name} | {seconds * 1000:.0f} ms | iconv {iconv * 1000:.0f} ms "
              f"| {seconds / iconv:.2f} | ≤ 1.5 |")
    csv = f"{books}.csv"
    subprocess.run([export_tool, "--dir", books, "--output", csv], check=True)
    seconds, peak = best([import_tool, "--dir", f"{scratch}/target", csv],
                         setup=empty_catalogue(books, f"{scratch}/target"))
    if count == 100000:
        print(f"| import {count} books (UTF-8, {os.path.getsize(csv) / MiB:.1f} MiB) | {seconds * 1000:.0f} ms "
              f"| 1 s | {seconds:.2f} | ≤ 1 |")
    inputs = [("UTF-8", csv)]
    if count == 1000000:
        cp1251 = f"{books}.cp1251.csv"
        subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP1251", "-o", cp1251, csv], check=True)
        inputs.append(("Windows-1251", cp1251))
        short = f"{scratch}/short.csv"
        with open(short, "w", encoding="utf-8") as f:
            f.write("Автор,Название,Год,Жанр,Полка\n")
            f.write("a,b,1,Роман,Полка 1\n" * 4_000_000)
        inputs.append(("short rows", short))
    for label, path in inputs:
        _, peak = best([import_tool, "--dir", f"{scratch}/target", path],
                       setup=empty_catalogue(books, f"{scratch}/target"), times=1)
        size = os.path.getsize(path)
        limit = 4 * size + 64 * MiB
        print(f"| import peak RSS, {label}, {size / MiB:.0f} MiB CSV | {peak / MiB:.0f} MiB "
              f"| 4 × CSV + 64 MiB = {limit / MiB:.0f} MiB | {peak / limit:.2f} | ≤ 1 |")
    if count == 100000:
        # Tellico's .tc and back with --keep-ids, on one core (limit: 2 s
        # each, memory 4 x the input + 64 MiB), the books coming back byte
        # for byte.
        tc = f"{books}.tc"
        core = str(os.cpu_count() - 1)
        seconds, peak = best(["taskset", "-c", core, export_tool, "--dir", books, "--format", "tellico",
                              "--output", tc])
        print(f"| export {count} books to Tellico (.tc, {os.path.getsize(tc) / MiB:.1f} MiB) "
              f"| {seconds * 1000:.0f} ms, {peak / MiB:.0f} MiB | 2 s | {seconds / 2:.2f} | ≤ 1 |")
        seconds, peak = best(["taskset", "-c", core, import_tool, "--dir", f"{scratch}/target", "--keep-ids", tc],
                             setup=empty_catalogue(books, f"{scratch}/target"))
        limit = 4 * os.path.getsize(tc) + 64 * MiB
        same = open(f"{scratch}/target/bBook.tmw", "rb").read() == open(f"{books}/bBook.tmw", "rb").read()
        print(f"| import {count} books from Tellico | {seconds * 1000:.0f} ms, {peak / MiB:.0f} MiB "
              f"| 2 s, {limit / MiB:.0f} MiB | {seconds / 2:.2f}, {peak / limit:.2f} | ≤ 1, "
              f"{'same bytes' if same else 'BOOK FILE DIFFERS'} |")
PYTHON
