#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Installs the Debian packages listed in scripts/deps/*.txt that are missing.
# Says first whether it can, then one line per step; apt's and dpkg's own
# progress goes to build/deps.log.
# Usage: scripts/deps.sh [list ...]   (names without .txt; default: every list)
# A list may name another as @name; it is installed with it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

names=()
if [ "$#" -gt 0 ]; then
  names=("$@")
else
  for list in "$here"/deps/*.txt; do names+=("$(basename "$list" .txt)"); done
fi

# A word "@name" in a list brings in the list name.txt too: build.txt says
# which lists every build needs, so that a script asks for "build" alone.
seen=" "
packages_of() {
  local name="$1" word
  case "$seen" in *" $name "*) return 0 ;; esac
  seen="$seen$name "
  if [ ! -f "$here/deps/$name.txt" ]; then
    echo "deps.sh: there is no list scripts/deps/$name.txt" >&2
    exit 2
  fi
  for word in $(sed -e 's/#.*//' "$here/deps/$name.txt"); do
    case "$word" in
      @*) packages_of "${word#@}" ;;
      *) echo "$word" ;;
    esac
  done
}
wanted="$(for name in "${names[@]}"; do packages_of "$name"; done)" || exit 2
wanted="$(echo "$wanted" | sed '/^$/d' | sort -u)"
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

# Why this account cannot install them, and the command that does.
cannot_install() {
  echo "deps.sh: missing Debian packages: ${missing[*]}" >&2
  echo "deps.sh: $1" >&2
  echo "deps.sh: an administrator installs them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

# What may be done is known before anything is said of doing it.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || cannot_install "this account is not root and sudo is not installed."
  if ! refusal="$(sudo -n true 2>&1)"; then
    case "$refusal" in
      *password*)
        # Debian lets the groups sudo (and admin or wheel elsewhere) use sudo;
        # an account in none of them would be refused after its password.
        case " $(id -nG 2>/dev/null) " in
          *" sudo "* | *" admin "* | *" wheel "*) ;;
          *) cannot_install "this account may not use sudo (it is in none of the groups sudo, admin and wheel); ask an administrator to install them." ;;
        esac
        if [ ! -t 0 ] || [ ! -t 2 ]; then
          cannot_install "sudo asks for a password here, and there is no terminal to type it in; run this in a terminal."
        fi
        echo "deps.sh: sudo will ask for your password to install packages." ;;
      *) cannot_install "sudo does not let this account install packages (${refusal:-no reason given})." ;;
    esac
  fi
  as_root=(sudo)
fi

mkdir -p "$root/build"
log="$root/build/deps.log"
: >"$log"
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -o Dpkg::Use-Pty=0)

# One step: its line, then "done" or why it failed.
step() {
  local title="$1"
  shift
  printf 'deps.sh: %s... ' "$title"
  echo "== $title" >>"$log"
  if "$@" >>"$log" 2>&1 </dev/null; then
    echo "done"
    return 0
  fi
  echo "failed"
  if grep -q 'Could not get lock\|Unable to acquire the dpkg frontend lock' "$log"; then
    echo "deps.sh: another package manager (for example unattended-upgrades) held the package lock for five minutes; try again when it has finished." >&2
  fi
  echo "deps.sh: the last lines of $log:" >&2
  tail -n 15 "$log" >&2
  echo "deps.sh: once that is mended, this installs them:" >&2
  echo "  sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

echo "deps.sh: installing the missing Debian packages: ${missing[*]}"
echo "deps.sh: apt's progress goes to $log; it waits up to five minutes for another package manager to finish."
step "updating the package lists" "${apt[@]}" update
step "installing the packages" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
