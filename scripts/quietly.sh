# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Sourced by the scripts that keep CMake's output off the screen:
#   quietly LOG COMMAND [ARGUMENT ...]
# runs the command with its output in LOG; when it fails, shows the last
# lines of LOG and where the rest is, and returns the command's status.
quietly() {
  local log="$1" status=0
  shift
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$(basename "$0"): this failed (status $status): $*" >&2
    echo "$(basename "$0"): the last lines of $log:" >&2
    tail -n 25 "$log" >&2
  fi
  return "$status"
}
