#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
"""Prints the figures of one tomewise_bench run beside their baselines.

usage: report.py RESULTS.json [MEMORY.json] [--markdown] [--size N]

RESULTS.json is Google Benchmark's JSON output of tomewise_bench; MEMORY.json
holds one JSON object per line from tomewise_memory (and the real program);
a line with a "shape" is a whole catalogue's peak against its book file, and
the shuffled realistic one's must stay within twice the file (exit status 1
otherwise).
Targets apply from 100 000 books up (the time limits at 100 000 only); the
smaller sizes show the ratios only. tomewise_bench --tomewise_million adds
1 000 000 books.
"""
import json
import sys

TARGET_SIZE = 100000
SORT_LIMIT_MS = 1000.0
QUERIES = ["nohit", "rare", "half", "all"]
KEYS = ["id", "author", "title", "year"]


def load_times(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    times, errors = {}, {}
    for b in data.get("benchmarks", []):
        name = b["name"]
        if name.endswith("/real_time"):
            name = name[: -len("/real_time")]
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        times[name] = b["real_time"] * scale
    return data.get("context", {}), times, errors


def sizes_in(times):
    found = set()
    for name in times:
        last = name.rsplit("/", 1)[-1]
        if last.isdigit():
            found.add(int(last))
    return sorted(found)


def rows(times, errors, size):
    """(figure, ms, baseline text, baseline ms, target ratio or None)."""
    out = []

    def t(name):
        return times.get(f"{name}/{size}")

    def add(label, figure, base_label, base, target=None, limit_ms=None):
        out.append((label, figure, base_label, base, target, limit_ms))

    add("LoadBase", t("core/LoadBase"), "read + count lines", t("base/ReadAndCount"), 3.0)
    add("LoadBase", t("core/LoadBase"), "making the records alone", t("base/MakeRecords"))
    for shape in ["realistic", "shuffled"]:
        add(f"LoadBase, {shape}", t(f"core/LoadBase/{shape}"), "read + count lines",
            t(f"base/ReadAndCount/{shape}"), 3.0)
    add("SaveBase", t("core/SaveBase"), "one write + same syncs", t("base/WriteAndSync"), 3.0)
    for order in ["shuffled", "ordered"]:
        for key in KEYS:
            add(f"SortBase {key}, {order}", t(f"core/SortBase/{key}/{order}"), "std::sort, same key",
                t(f"base/StdSort/{key}/{order}"), None, SORT_LIMIT_MS)
            add(f"SortBase {key}, {order}", t(f"core/SortBase/{key}/{order}"), "bare int32 exchanges",
                t(f"base/BareExchange/{key}/{order}"), 1.3)
    for q in QUERIES:
        add(f"search {q}", t(f"core/Search/{q}"), "fold + memmem", t(f"base/FoldAndMemmem/{q}"), 1.5)
    # Each fast path beside its portable twin: a ratio below 1 is what the
    # trick gains.
    add("LoadBase", t("core/LoadBase"), "portable code", t("portable/LoadBase"))
    for shape in ["realistic", "shuffled"]:
        add(f"LoadBase, {shape}", t(f"core/LoadBase/{shape}"), "portable code", t(f"portable/LoadBase/{shape}"))
    for key in KEYS:
        add(f"SortBase {key}, shuffled", t(f"core/SortBase/{key}/shuffled"), "portable code",
            t(f"portable/SortBase/{key}/shuffled"))
    for q in QUERIES:
        add(f"search {q}", t(f"core/Search/{q}"), "portable code", t(f"portable/Search/{q}"))
    for q in ["nohit", "half", "all"]:
        add(f"window Find {q}", t(f"ui/Find/{q}"), "core search, same query", t(f"core/Search/{q}"), 2.0)
    empty = times.get("ui/StartupEmpty")
    load = t("core/LoadBase")
    add("window start-up", t("ui/Startup"), "LoadBase + empty start-up",
        None if empty is None or load is None else load + empty, 2.0)
    save = t("core/SaveBase")
    add("Add's Apply", t("ui/AddApply"), "SaveBase + LoadBase",
        None if save is None or load is None else save + load, 1.5)
    add("FillView", t("ui/FillView"), "LoadBase", load)
    for key in ["author", "title", "year"]:
        add(f"Sort {key} + refill", t(f"ui/SortRefill/{key}"), "SortBase, same key",
            t(f"core/SortBase/{key}/shuffled"))
    # tomewise-report on a realistic catalogue: text within half a second at
    # 100 000 books (3 s at a million), PDF within 30 s.
    for kind in ["inventory", "duplicates", "statistics"]:
        add(f"report {kind}, text", t(f"report/{kind}/text"), "LoadBase, realistic",
            t("core/LoadBase/realistic"), None, 500.0)
        add(f"report {kind}, PDF", t(f"report/{kind}/pdf"), "report as text", t(f"report/{kind}/text"),
            None, 30000.0)
    return [r for r in out if r[1] is not None]


def ms(value):
    if value is None:
        return "-"
    return f"{value:.3f}" if value < 10 else f"{value:.1f}"


def verdict(size, figure, base, target, limit_ms):
    if size < TARGET_SIZE or figure is None:
        return ""
    if limit_ms is not None:
        if size != TARGET_SIZE:
            return ""
        return "ok" if figure <= limit_ms else f"MISSED (> {limit_ms:.0f} ms)"
    if target is None or base is None:
        return ""
    return "ok" if figure <= target * base else f"MISSED (> {target:g}x)"


def print_table(header, lines, markdown):
    if markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "|".join("---" for _ in header) + "|")
        for line in lines:
            print("| " + " | ".join(line) + " |")
        return
    widths = [max(len(h), *(len(l[i]) for l in lines)) if lines else len(h) for i, h in enumerate(header)]
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    for line in lines:
        print("  ".join(c.ljust(w) for c, w in zip(line, widths)))


def memory_lines(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                entries.append(json.loads(line))
    return entries


def main(argv):
    markdown = "--markdown" in argv
    only_size = None
    args = []
    rest = iter(argv[1:])
    for a in rest:
        if a == "--markdown":
            continue
        if a == "--size":
            only_size = int(next(rest))
            continue
        args.append(a)
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    context, times, errors = load_times(args[0])
    caches = ", ".join(f"L{c['level']} {c['size'] // 1024} KiB" for c in context.get("caches", [])
                       if c.get("type") in ("Data", "Unified"))
    print(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz"
          f" ({caches}); {context.get('date', '')}")
    for name, message in sorted(errors.items()):
        print(f"ERROR {name}: {message}")
    header = ["books", "figure", "ms", "baseline", "baseline ms", "ratio", "target"]
    lines = []
    for size in sizes_in(times):
        if only_size is not None and size != only_size:
            continue
        for label, figure, base_label, base, target, limit_ms in rows(times, errors, size):
            ratio = "-" if figure is None or not base else f"{figure / base:.2f}"
            goal = f"<= {target:g}x" if target else (f"<= {limit_ms:.0f} ms" if limit_ms and size == TARGET_SIZE else "")
            mark = verdict(size, figure, base, target, limit_ms)
            lines.append([f"{size}", label, ms(figure), base_label, ms(base), ratio,
                          (goal + (" " + mark if mark else "")).strip()])
    if "ui/StartupEmpty" in times:
        lines.append(["0", "empty window start-up", ms(times["ui/StartupEmpty"]), "", "", "", ""])
    print_table(header, lines, markdown)

    if len(args) > 1:
        entries = memory_lines(args[1])
        print()
        header = ["program", "books", "book file", "peak RSS", "RSS shown", "above empty", "x file", "target"]
        lines = []
        # The empty catalogue's line of each kind is the base; an Add into it
        # leaves one book.
        def is_empty(e):
            return e.get("books") == 0 or (e.get("books") == 1 and e["what"].endswith("an Add"))
        empty = {e["what"]: e for e in entries if is_empty(e)}
        missed = []
        for e in entries:
            if is_empty(e) or e.get("shape"):
                continue
            base = empty.get(e["what"])
            line = [e["what"], str(e["books"]), f"{e['file_bytes'] / 1e6:.2f} MB", f"{e['peak_kb'] / 1024:.1f} MiB",
                    f"{e['rss_kb'] / 1024:.1f} MiB" if e.get("rss_kb") else "-"]
            if base:
                above = (e["peak_kb"] - base["peak_kb"]) * 1024
                ratio = above / e["file_bytes"]
                mark = "ok" if ratio <= 3 else "MISSED"
                if ratio > 3:
                    missed.append(e["what"])
                line += [f"{above / 1048576:.1f} MiB", f"{ratio:.2f}", f"<= 3x {mark}"]
            else:
                line += ["-", "-", ""]
            lines.append(line)
        for what, e in sorted(empty.items()):
            lines.append([what, str(e["books"]), "-", f"{e['peak_kb'] / 1024:.1f} MiB",
                          f"{e['rss_kb'] / 1024:.1f} MiB" if e.get("rss_kb") else "-", "", "", ""])
        print_table(header, lines, markdown)
        # A catalogue of a given shape, whole: the program's peak resident set,
        # the empty program's included, against its book file. The shuffled
        # realistic one (repeats spread over the whole file) must share its
        # repeated texts to stay within twice the file.
        shaped = [e for e in entries if e.get("shape")]
        if shaped:
            print()
            header = ["program", "shape", "books", "book file", "peak RSS", "x file", "target"]
            lines = []
            for e in shaped:
                ratio = e["peak_kb"] * 1024 / e["file_bytes"]
                line = [e["what"], e["shape"], str(e["books"]), f"{e['file_bytes'] / 1048576:.1f} MiB",
                        f"{e['peak_kb'] / 1024:.1f} MiB", f"{ratio:.2f}"]
                if e["shape"] == "shuffled":
                    line.append("<= 2x " + ("ok" if ratio <= 2 else "MISSED"))
                    if ratio > 2:
                        missed.append(f"{e['what']} ({e['shape']})")
                else:
                    line.append("")
                lines.append(line)
            print_table(header, lines, markdown)
        if missed:
            print("memory above its bound: " + ", ".join(missed), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
