#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# tomewise-merge on two catalogues of 1 000 000 books (limit: 2 s for the
# comparison, both loads and the printed report included), median of five:
#  - "1 % apart": the second is the first with 1 % of the books' years
#    changed, 1 % removed and 1 % new ones appended, in a folder of its own
#    with its own tables (the genre table in another order);
#  - "unrelated": two catalogues of other seeds, so that every book is on
#    one side only and the report lists two million books;
#  - the --take-new --take-changed run of the first case, save included
#    (on a fresh copy each time).
#
# Usage: scripts/bench-merge.sh [COUNT]
# The Release build goes to build/bench (BUILD_DIR overrides it); catalogues
# are generated under TOMEWISE_BENCH_DIR, or the system's temporary directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-$root/build/bench}"
count="${1:-1000000}"

scripts/deps.sh build
. "$root/scripts/quietly.sh"
quietly "$build/configure.log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_UI=OFF -DTOMEWISE_BUILD_BENCH=OFF
quietly "$build/build.log" cmake --build "$build" -j "${JOBS:-4}" --target tomewise-merge tomewise-generate

scratch="$(mktemp -d "${TOMEWISE_BENCH_DIR:-${TMPDIR:-/tmp}}/tomewise-merge-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

python3 - "$build" "$scratch" "$count" <<'PYTHON'
import os, random, shutil, statistics, subprocess, sys, time
build, scratch, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
merge = f"{build}/src/merge/tomewise-merge"
generate = f"{build}/tools/tomewise-generate"

def folder(name, seed):
    path = os.path.join(scratch, name)
    os.mkdir(path)
    subprocess.run([generate, str(count), path, "--seed", str(seed), "--realistic"], check=True,
                   stdout=subprocess.DEVNULL)
    return path

here = folder("here", 1)
unrelated = folder("unrelated", 2)

# The second side: 1 % of the years changed, 1 % of the books gone, 1 % new,
# and the genre table reversed, the books' genres renumbered to match.
other = os.path.join(scratch, "other")
os.mkdir(other)
shutil.copy(os.path.join(here, "bPolka.tmw"), other)
genres = open(os.path.join(here, "bJanr.tmw"), "rb").read().split(b"\r\n")[1:-1]
last = len(genres) - 1
with open(os.path.join(other, "bJanr.tmw"), "wb") as out:
    out.write(b"%d\r\n" % last)
    for position, line in enumerate(reversed(genres)):
        out.write(b"%d$%s\r\n" % (position, line.split(b"$", 1)[1]))
books = open(os.path.join(here, "bBook.tmw"), "rb").read().split(b"\r\n")[1:-1]
extra = open(os.path.join(unrelated, "bBook.tmw"), "rb").read().split(b"\r\n")[1:]
rng = random.Random(28)
kept = []
for line in books:
    fields = line.split(b"$")
    roll = rng.random()
    if roll < 0.01:
        continue
    if roll < 0.02:
        fields[3] = b"%d" % (int(fields[3]) + 1)
    fields[4] = b"%d" % (last - int(fields[4]))
    kept.append(b"$".join(fields))
for line in extra[: count // 100]:
    fields = line.split(b"$")
    fields[4] = b"%d" % (last - int(fields[4]))
    kept.append(b"$".join(fields))
with open(os.path.join(other, "bBook.tmw"), "wb") as out:
    out.write(b"%d\r\n" % len(kept))
    out.write(b"".join(line + b"\r\n" for line in kept))

def timed(args, cwd_copy=None):
    runs = []
    for _ in range(5):
        target = here
        if cwd_copy:
            target = os.path.join(scratch, "copy")
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(here, target)
        start = time.perf_counter()
        done = subprocess.run([merge, "--dir", target] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        runs.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit(f"tomewise-merge {' '.join(args)} exited {done.returncode}: {done.stderr.decode()}")
    return statistics.median(runs), min(runs), max(runs)

print(f"tomewise-merge, {count} x {count} books, median of 5 (min-max):")
for name, args, copy in [
        ("1 % apart, compare", [os.path.join(other, "bBook.tmw")], False),
        ("unrelated, compare", [os.path.join(unrelated, "bBook.tmw")], False),
        ("1 % apart, --take-new --take-changed", ["--take-new", "--take-changed", os.path.join(other, "bBook.tmw")], True)]:
    median, low, high = timed(args, copy)
    print(f"  {name}: {median * 1000:.0f} ms ({low * 1000:.0f}-{high * 1000:.0f})")
PYTHON
