#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Installs what is missing, builds everything and runs every test, then ends
# with one line that gives every step's result.
#   --build-only   the install and build steps alone (CI runs them on a fresh
#                  system, where the tests themselves are not run again)
set -uo pipefail
build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *) echo "Usage: scripts/test.sh [--build-only]" >&2; exit 2 ;;
esac
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# The Python checks leave no compiled files in the clone.
export PYTHONDONTWRITEBYTECODE=1

jobs="$(nproc)"
passed=0
failed=0
results=()

# Runs one step; a step that needs an earlier failed one does not run.
run() {
  local name="$1"
  shift
  echo "== $name"
  if "$@"; then
    passed=$((passed + 1))
    results+=("$name passed")
  else
    failed=$((failed + 1))
    results+=("$name FAILED")
  fi
}

summary() {
  local joined
  joined="$(printf '%s, ' "${results[@]}")"
  echo "test.sh: ${joined%, }; $passed passed, $failed failed"
}

run deps scripts/deps.sh
if [ "$failed" -eq 0 ]; then
  run build bash -c "cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build/test -j $jobs"
fi
if [ "$failed" -eq 0 ] && [ "$build_only" -eq 0 ]; then
  run tests env QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
  # Further checks (sanitizers, fuzzing, ...), each its own script. Steps
  # marked "ci-only" (installing our own package) are CI's: .ci/run runs them
  # after this.
  for step in scripts/ci.d/*.sh; do
    [ -e "$step" ] || continue
    grep -q '^# ci-only' "$step" && continue
    run "$(basename "$step" .sh)" bash "$step"
  done
fi
summary
[ "$failed" -eq 0 ]
