# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Sourced by the scripts that run others' steps:
#   end_leftovers NAME
# finds the processes that still write into this script's standard output or
# error when it is a pipe (so that `script | cat` would not end), other than
# this script and the ones that started it, says which they are and ends
# each by its PID.
end_leftovers() {
  local name="$1" ours=() keep=" " pid fd flags found=()
  local link
  for fd in 1 2; do
    link="$(readlink "/proc/$$/fd/$fd" 2>/dev/null || true)"
    case "$link" in pipe:*) ours+=("$link") ;; esac
  done
  [ "${#ours[@]}" -gt 0 ] || return 0
  # This script and its ancestors hold the pipe on purpose.
  pid=$$
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    keep="$keep$pid "
    pid="$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null || true)"
  done
  local patterns=()
  for link in "${ours[@]}"; do
    # pipe:[123] as a pattern of find: the brackets stand for themselves.
    link="${link//[/\\[}"
    patterns+=(-o -lname "${link//]/\\]}")
  done
  for fd in $(find /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 \( "${patterns[@]:1}" \) 2>/dev/null); do
    pid="${fd#/proc/}"
    pid="${pid%%/*}"
    case "$keep" in *" $pid "*) continue ;; esac
    # Only the writing end keeps the reader waiting.
    flags="$(awk '/^flags:/ {print $2}' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null || true)"
    [ -n "$flags" ] && [ $((8#$flags & 3)) -ne 0 ] || continue
    case " ${found[*]} " in *" $pid "*) continue ;; esac
    found+=("$pid")
  done
  [ "${#found[@]}" -gt 0 ] || return 0
  local named=()
  for pid in "${found[@]}"; do
    named+=("$pid $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')")
  done
  echo "$name: ending what the steps left running: $(printf '%s, ' "${named[@]}" | sed 's/, $//')" >&2
  kill "${found[@]}" 2>/dev/null || true
  sleep 1
  for pid in "${found[@]}"; do
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}
