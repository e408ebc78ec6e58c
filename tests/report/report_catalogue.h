// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/text_encoding.h"
#include "temp_catalogue_dir.h"

namespace tomewise::testing {

// The three data files of a small catalogue, written from UTF-8 lines as
// Windows-1251 with CR LF: "ID$NAME" for a table, the book file's six
// fields for a book.
inline std::string DataFile(std::size_t header, const std::vector<std::string>& lines) {
    std::string text = std::to_string(header) + "\r\n";
    for (const std::string& line : lines) text += Utf8ToCp1251(line).bytes + "\r\n";
    return text;
}

inline void WriteCatalogue(const TempCatalogueDir& dir, const std::vector<std::string>& shelves,
                           const std::vector<std::string>& genres, const std::vector<std::string>& books) {
    dir.Write("bPolka.tmw", DataFile(shelves.size() - 1, shelves));
    dir.Write("bJanr.tmw", DataFile(genres.size() - 1, genres));
    dir.Write("bBook.tmw", DataFile(books.size(), books));
}

// Shelves in an order that is not the alphabet's, one of them empty; books
// that differ in case, ё and е, doubled spaces and a closing dot, near
// misses one letter away, a shelf and a genre the tables do not have, and
// a year that is not known.
inline const std::vector<std::string> kShelves = {"1$Кабинет", "2$Гостиная", "3$Чулан", "4$Детская"};
inline const std::vector<std::string> kGenres = {"1$Роман", "2$Поэзия"};
inline const std::vector<std::string> kBooks = {
    "1$ёлкин а.$Зима$1990$0$1",      "2$Ёлкин А.$зима.$1991$1$1",     "3$Абрамов Ф.$Дом$1978$0$1",
    "4$Елкин А.$Весна$2001$0$1",     "5$Пушкин  А.С.$Стихи$1830$1$0", "6$Пушкин А.С.$Стихи$1835$1$3",
    "7$Пушкин А.С.$Стихия$1835$1$0", "8$Бунин И.$Тёмные аллеи$0$0$7", "9$Zola E.$Nana$1880$5$0",
};

}  // namespace tomewise::testing
