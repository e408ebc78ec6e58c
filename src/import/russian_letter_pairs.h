// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How much bytes read in an 8-bit code page look like Russian text, by their letter pairs.
#pragma once

#include <string_view>

#include "import/csv_encoding.h"

namespace tomewise {

// How much the bytes of a file read in an 8-bit encoding look like Russian
// text: each pair of Russian letters inside a word that Russian words have
// counts one up, a pair they do not have two down; a character no Russian
// text holds (box drawing, another language's Cyrillic letter, a sign such
// as ® or ¤) four down; a small letter followed by a capital inside a word
// six down, and a Russian letter touching a Latin one three down. A reading in the
// wrong code page scores low: its letters pair oddly, its case is inverted,
// or its letters turn into signs.
struct RussianReading {
    int score = 0;
    int pairs = 0;  // pairs of Russian letters met
};

// Scores the first megabyte of `bytes` read in `encoding` (one of the three
// 8-bit ones); a byte the encoding leaves undefined scores as a sign no
// Russian text holds.
RussianReading ScoreRussianReading(std::string_view bytes, CsvEncoding encoding);

}  // namespace tomewise
