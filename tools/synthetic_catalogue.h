// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/catalogue.h"

namespace tomewise::synthetic {

// A made-up catalogue for measurements: `count` books numbered 1 .. count in
// a shuffled order, authors of 10 to 40 and titles of 5 to 80 characters
// mixing Cyrillic and Latin words, years 1900 .. 2004, 20 genres and 10
// shelves. The same count and seed always give the same catalogue, whatever
// the standard library: only std::mt19937's raw output is used, every
// distribution is computed here.
inline constexpr std::uint32_t kDefaultSeed = 1251;
inline constexpr std::int32_t kGenreCount = 20;
inline constexpr std::int32_t kShelfCount = 10;

// How the books' texts are made.
enum class Style {
    // Every author and title made anew, as described above.
    Varied,
    // As in a real library: most authors and titles come back. A book takes
    // an author of an earlier book with a chance of 81 % and the base of an
    // earlier title with a chance of 91 % (the markers of the queries go in
    // front of it); new authors are one surname with initials and new titles
    // one to four words, so a line is about half as long. At 1 000 000
    // books about 81 % of the books repeat an earlier author and 91 % an
    // earlier title, and the book file takes about 48.6 MiB.
    Realistic,
    // The books of Realistic in a shuffled order, numbers and all: a text's
    // repeats are spread over the whole file instead of following its first
    // occurrence, so that the first few thousand books repeat little (about
    // one author in twelve) while the whole file repeats as much.
    ShuffledRealistic,
};

// Books 1 .. count in slots 1 .. count, genre and shelf names resolved, as a
// load of the written files gives them back.
Catalogue MakeCatalogue(std::int32_t count, std::uint32_t seed = kDefaultSeed, Style style = Style::Varied);

// The three data files of the catalogue, Windows-1251 with CR LF line ends.
struct DataFiles {
    std::string book;
    std::string janr;
    std::string polka;
};
DataFiles FormatDataFiles(const Catalogue& catalogue);

// Writes "bBook.tmw", "bJanr.tmw" and "bPolka.tmw" into `dir` (created when
// missing). Returns an empty string on success, otherwise what went wrong.
std::string WriteDataFiles(const Catalogue& catalogue, const std::filesystem::path& dir);

// Search texts (Windows-1251) whose number of hits in every synthetic
// catalogue is known in advance. They are typed in small letters, so a search
// must fold both sides to find them.
enum class Query {
    NoHit,  // a word that occurs nowhere
    Rare,   // a title word of every 100th book made: 1 %, rounded up
    Half,   // a title word of every second book made
    All     // part of every shelf name
};
std::string QueryText(Query query);
std::int32_t ExpectedHits(Query query, std::int32_t count);

}  // namespace tomewise::synthetic
