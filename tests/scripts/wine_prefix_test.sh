#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The Windows scripts' Wine prefix (scripts/windows/wine-prefix.sh): a prefix
# they make has no link out of itself, and what Wine's links led to is left
# alone. Wine itself is stood in for by a wineboot that makes a prefix as
# Wine 8 does (the user's shell folders linked to the home folder), so the
# test runs without Wine.
# Usage: wine_prefix_test.sh SOURCE_DIR
set -uo pipefail
root="$1"
# shellcheck source=tests/scripts/checks.sh
. "$root/tests/scripts/checks.sh"

# The home folder Wine links to, with a file of the user's in it.
home="$work/home"
mkdir -p "$home/Desktop"
echo "the user's own" >"$home/catalogue.txt"
mkdir -p "$work/stand-in"
cat >"$work/stand-in/wineboot" <<'SCRIPT'
#!/usr/bin/env bash
user="$WINEPREFIX/drive_c/users/me"
mkdir -p "$user/AppData/Roaming/Microsoft/Windows" "$user/Contacts" "$WINEPREFIX/dosdevices"
ln -s "$STAND_IN_HOME" "$user/Documents"
ln -s "$STAND_IN_HOME/Desktop" "$user/Desktop"
ln -s "$STAND_IN_HOME" "$user/AppData/Roaming/Microsoft/Windows/Templates"
ln -s ../Contacts "$user/AppData/Contacts"
# A sibling whose name begins with the prefix's is outside it too.
mkdir -p "$WINEPREFIX-other"
ln -s "$WINEPREFIX-other" "$user/Music"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
ln -s / "$WINEPREFIX/dosdevices/z:"
touch "$WINEPREFIX/system.reg"
SCRIPT
printf '#!/bin/sh\nexit 0\n' >"$work/stand-in/wineserver"
chmod +x "$work/stand-in/wineboot" "$work/stand-in/wineserver"

# shellcheck source=scripts/windows/wine-prefix.sh
. "$root/scripts/windows/wine-prefix.sh"
export WINEPREFIX="$work/wine" STAND_IN_HOME="$home"
PATH="$work/stand-in:$PATH" wine_prefix_ready >/dev/null
user="$WINEPREFIX/drive_c/users/me"
[ -f "$WINEPREFIX/system.reg" ] || fail "the prefix was not made"
left="$(wine_prefix_links_out "$WINEPREFIX")"
[ -z "$left" ] || fail "the prefix links out of itself: $left"
for folder in Documents Desktop Music AppData/Roaming/Microsoft/Windows/Templates; do
  if [ -L "$user/$folder" ] || [ ! -d "$user/$folder" ] || [ -n "$(ls -A "$user/$folder")" ]; then
    fail "$folder is not an empty folder of the prefix's own"
  fi
done
[ -L "$user/AppData/Contacts" ] || fail "a link inside the prefix was replaced"
[ "$(readlink "$WINEPREFIX/dosdevices/z:")" = / ] || fail "the prefix's drives were changed"
[ "$(cat "$home/catalogue.txt" 2>/dev/null)" = "the user's own" ] && [ -d "$home/Desktop" ] ||
  fail "what a link led to was touched"

# A prefix taken up again after Wine made a link anew (as an update of Wine
# may): the link goes then.
rm -rf "$user/Documents" && ln -s "$home" "$user/Documents"
[ "$(wine_prefix_links_out "$WINEPREFIX")" = "$user/Documents" ] ||
  fail "the new link out is not found: $(wine_prefix_links_out "$WINEPREFIX")"
PATH="$work/stand-in:$PATH" wine_prefix_ready >/dev/null
[ -z "$(wine_prefix_links_out "$WINEPREFIX")" ] || fail "a prefix taken up again keeps its link out"

finish "wine_prefix_test"
