#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# The window's AT-SPI test in a private desktop of its own.
# Usage: run-window-test.sh PROGRAM SAMPLE_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "window a11y test: $tool is missing (scripts/deps.sh a11y)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "window a11y test: python3-pyatspi is missing" >&2; exit 1; }
exec "$here/a11y-session.sh" /usr/bin/python3 "$here/window_a11y_test.py" "$1" "$2"
