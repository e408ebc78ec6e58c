# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
"""Typing into the window under test as a user does: real key presses
through the X server, which the screen reader hears as well."""

import subprocess
import time


def press(*keys, pause=0.3):
    """Presses each key in turn, named as xdotool names them ("Tab",
    "ctrl+Down", "Return")."""
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(pause)


def type_text(text, pause=0.3):
    subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)
    time.sleep(pause)
