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

# The tests' own D-Bus session bus: a program of a test that finds none
# would start one of its own (dbus-launch --autolaunch) that outlives the run.
bus_pid=""
start_bus() {
  command -v dbus-daemon >/dev/null 2>&1 || return 0
  local started
  started="$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)" || return 0
  export DBUS_SESSION_BUS_ADDRESS="${started%%$'\n'*}"
  bus_pid="${started##*$'\n'}"
}
end_bus() {
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null || true
    bus_pid=""
  fi
}
trap end_bus EXIT
. scripts/leftovers.sh

run deps scripts/deps.sh
if [ "$failed" -eq 0 ]; then
  run build bash -c "cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build/test -j $jobs"
fi
if [ "$failed" -eq 0 ] && [ "$build_only" -eq 0 ]; then
  start_bus
  rm -f build/test/Testing/Temporary/LastTest.log
  run tests env QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
  skipped="$(scripts/skipped-tests.sh build/test/Testing/Temporary/LastTest.log)"
  if [ -n "$skipped" ]; then results[-1]="${results[-1]} ($skipped)"; fi
  # Further checks (sanitizers, fuzzing, ...), each its own script. Steps
  # marked "ci-only" (installing our own package) are CI's: .ci/run runs them
  # after this.
  for step in scripts/ci.d/*.sh; do
    [ -e "$step" ] || continue
    grep -q '^# ci-only' "$step" && continue
    run "$(basename "$step" .sh)" bash "$step"
  done
fi
end_bus
end_leftovers test.sh
summary
[ "$failed" -eq 0 ]
