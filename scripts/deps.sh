#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Installs the Debian packages listed in scripts/deps/*.txt that are missing.
# Usage: scripts/deps.sh [list ...]   (names without .txt; default: every list)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

lists=()
if [ "$#" -gt 0 ]; then
  for name in "$@"; do lists+=("$here/deps/$name.txt"); done
else
  lists=("$here"/deps/*.txt)
fi

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

# Tells what is missing and the one command that installs it, then fails.
ask_administrator() {
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "They could not be installed from this account. An administrator installs them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo must be there, and either needs no password or can ask for one here.
  command -v sudo >/dev/null 2>&1 || ask_administrator
  if ! sudo -n true 2>/dev/null && [ ! -t 0 ]; then ask_administrator; fi
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq || ask_administrator
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
  ask_administrator
