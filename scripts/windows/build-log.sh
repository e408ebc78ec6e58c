# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# shellcheck shell=bash
# Sourced by the Windows scripts: a build of the project for Windows, shown
# and kept in FOLDER/build-output.log, that must print no compiler warning,
# and its time, kept in FOLDER/.tomewise-build-time as "SECONDS JOBS STEPS
# DATE LOAD" (the load average of the last minute as it ended) for
# scripts/windows/describe.sh (only when Ninja had something to
# do: a build that finds nothing to do keeps the last real one's).

# logged_build FOLDER JOBS COMMAND...
logged_build() {
  local folder="$1" jobs="$2" started steps warnings
  shift 2
  started=$(date +%s)
  "$@" 2>&1 | tee "$folder/build-output.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || return 1
  steps="$(grep -c -E '^\[[1-9][0-9]*/[0-9]+\] ' "$folder/build-output.log" || true)"
  if [ "$steps" -gt 0 ]; then
    echo "$(($(date +%s) - started)) $jobs $steps $(date -u +%Y-%m-%dT%H:%MZ) $(cut -d ' ' -f 1 /proc/loadavg)" \
      >"$folder/.tomewise-build-time"
  fi
  warnings="$(grep -E -i '(^|[: ])warning:' "$folder/build-output.log" || true)"
  if [ -n "$warnings" ]; then
    echo "The Windows build in $folder printed $(wc -l <<<"$warnings") warnings (see $folder/build-output.log):" >&2
    echo "$warnings" >&2
    return 1
  fi
}
