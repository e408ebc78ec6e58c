#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Installs what is missing, builds Tomewise and starts it on a copy of the
# bundled sample catalogue (the repository's own sample files stay as they are).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Tomewise is a desktop window: without a display there is nothing to build it for.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scripts/run.sh: no graphical display (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Run it in a desktop session, or with the Debian package xvfb as: xvfb-run scripts/run.sh (the window is then invisible; Ctrl+C ends it and saves)." >&2
  exit 1
fi

scripts/deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target tomewise

catalogue="$root/build/sample-catalogue"
if [ ! -e "$catalogue/bBook.tmw" ]; then
  mkdir -p "$catalogue"
  cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$catalogue/"
fi
cd "$catalogue"
echo "Catalogue: $catalogue"
exec "$root/build/release/src/app/tomewise"
