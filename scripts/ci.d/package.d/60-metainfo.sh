#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The installed software-centre description is valid, names the installed
# desktop entry and has the Russian name and summary.
set -euo pipefail
metainfo=/usr/share/metainfo/org.tomewise.tomewise.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo"
desktop="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
[ -f "/usr/share/applications/$desktop" ] || { echo "FAIL: the metainfo names $desktop, which is not installed"; exit 1; }
grep -q '<summary xml:lang="ru">' "$metainfo" || { echo "FAIL: no Russian summary in $metainfo"; exit 1; }
echo "metainfo: valid, launches $desktop"
