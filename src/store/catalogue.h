// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The records of a catalogue (`cJanr`, `cPolka`, `cBook`) and the `Catalogue` that holds their slots.
#pragma once

#include <cstdint>
#include <vector>

#include "store/text.h"

namespace tomewise {

// Text in the catalogue is held as Windows-1251 bytes, exactly as the data
// files store it; the core never converts it. A load puts every text of a
// file into one arena and a book's genre and shelf names are the table
// entries' own bytes (see Text); texts are still values, so changing one
// book never changes another.

// One genre. In the table: ID is the number of the file's first column.
// Inside a book: ID is the position of the genre in `janrs`.
struct cJanr {
    std::int32_t ID = 0;
    Text NAME;
};

// One shelf, laid out like a genre.
struct cPolka {
    std::int32_t ID = 0;
    Text NAME;
};

// One book.
struct cBook {
    std::int32_t ID = 0;
    Text AVTOR;            // author or authors
    Text NAME;             // title
    std::int32_t GOD = 0;  // year of publication
    cJanr JANR;
    cPolka POLKA;
};

// A million books take 48 MB of records; their texts live in arenas.
static_assert(sizeof(cBook) == 48 && sizeof(cJanr) == 12 && sizeof(cPolka) == 12);

// The one catalogue of a running program.
//
// `books` has bookCount + 2 slots: slot 0 holds no book and is never listed
// or saved, books live in slots 1 .. bookCount, and slot bookCount + 1 is the
// spare slot an add fills. `janrs` has janrMax + 1 entries (an empty table has
// janrMax == -1), `polkas` likewise.
struct Catalogue {
    std::vector<cBook> books = std::vector<cBook>(2);
    std::int32_t bookCount = 0;
    std::vector<cJanr> janrs;
    std::int32_t janrMax = -1;
    std::vector<cPolka> polkas;
    std::int32_t polkaMax = -1;

    std::int32_t curRec = 0;  // 1-based slot of the current record, 0 for none yet
    std::int32_t mode = 0;    // what Apply will do: 1 edit, 2 add, 3 delete
    cBook activeBook;         // copy of the current record shown in the window

    // True when slot is a book: 1 .. bookCount.
    [[nodiscard]] bool IsBookSlot(std::int32_t slot) const { return slot >= 1 && slot <= bookCount; }
};

// The program's one catalogue: the window's, shown and changed by it. Its
// arrays are never freed.
Catalogue& ProgramCatalogue();

}  // namespace tomewise
