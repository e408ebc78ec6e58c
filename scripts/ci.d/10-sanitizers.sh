#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite twice: on the widest code paths the processor
# has, then with TOMEWISE_PORTABLE=1, which puts every fast path on its
# portable twin. Any report fails the step (every sanitizer stops the
# program at its first finding).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOMEWISE_SANITIZE=address,undefined -DTOMEWISE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
TOMEWISE_PORTABLE=1 ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
