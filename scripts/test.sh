#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/deps.sh
jobs="$(nproc)"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"

# Further checks (sanitizers, fuzzing, ...), each its own script. Steps marked
# "ci-only" (installing our own package) are CI's: .ci/run runs them after this.
for step in scripts/ci.d/*.sh; do
  [ -e "$step" ] || continue
  grep -q '^# ci-only' "$step" && continue
  echo "== $step"
  bash "$step"
done
