# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# shellcheck shell=bash
# The Wine prefix of the Windows build, sourced by the scripts that run Wine
# (scripts/windows.sh, scripts/windows/build-tools.sh,
# scripts/ci.d/50-windows.sh); WINEPREFIX names it.
#
# Wine makes the user's Documents, Desktop, Downloads, Music, Pictures,
# Videos and Templates links to the home folder of this machine: a program
# under Wine that writes into its Documents (the launcher makes
# Documents\Tomewise, the installer's tests remove it again) would write into
# the build account's real home. Each prefix is given folders of its own in
# their place as soon as it is made, and again whenever a script takes it up
# (an update of Wine can make the links again). Its drives (dosdevices: Z:
# is /) are how Wine reaches the build's files, and stay.

# Prints every link under drive_c of the prefix that leads out of it.
wine_prefix_links_out() {  # the prefix
  local prefix link
  prefix="$(realpath "$1")"
  [ -d "$prefix/drive_c" ] || return 0
  while IFS= read -r -d '' link; do
    case "$(realpath -m "$link")" in
      "$prefix" | "$prefix"/*) ;;
      *) printf '%s\n' "$link" ;;
    esac
  done < <(find "$prefix/drive_c" -type l -print0)
}

# Replaces those links with empty folders (the link goes, never what it
# leads to).
wine_prefix_own_folders() {  # the prefix
  local link
  while IFS= read -r link; do
    rm -- "$link" && mkdir -- "$link"
  done < <(wine_prefix_links_out "$1")
}

# Makes $WINEPREFIX when it is not there (or was never finished), waits for
# Wine to settle, and gives it folders of its own.
wine_prefix_ready() {
  : "${WINEPREFIX:?WINEPREFIX names the prefix}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
  fi
  wine_prefix_own_folders "$WINEPREFIX"
}

# Ends the prefix's server and every Windows program still running in it
# (for a trap on EXIT: it never fails).
wine_prefix_end() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
