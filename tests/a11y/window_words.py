# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
"""The window's words as the program's texts (src/texts) word them, read
from their headers, so that the test compares with the constants and never
with a copy of the words."""

import os
import re

_TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "texts")
_CONSTANT = re.compile(r'inline constexpr const char\* (k\w+) =\s*((?:"(?:[^"\\]|\\.)*"\s*)+);')
_PIECE = re.compile(r'"((?:[^"\\]|\\.)*)"')
_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}


def _unescaped(piece):
    return re.sub(r"\\(.)", lambda m: _ESCAPES[m.group(1)], piece)


def _read():
    words = {}
    for name in sorted(os.listdir(_TEXTS)):
        if name.endswith(".h"):
            with open(os.path.join(_TEXTS, name), encoding="utf-8") as header:
                for constant in _CONSTANT.finditer(header.read()):
                    words[constant.group(1)] = "".join(_unescaped(p) for p in _PIECE.findall(constant.group(2)))
    return words


WORDS = _read()


def search_status(query, hits):
    """The status line after a search, as SearchStatusText makes it."""
    return WORDS["kSearchStatusOpening"] + query + WORDS["kSearchStatusFound"] + str(hits) + \
        WORDS["kSearchStatusClosing"]
