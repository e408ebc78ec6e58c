// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ops/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;

Catalogue SearchCatalogue() {
    Catalogue catalogue;
    catalogue.books = {
        cBook{},
        {1, Cp(u"Толстой Л.Н."), Cp(u"Война и мир"), 1978, {0, Cp(u"Роман")}, {0, Cp(u"Полка 2 (гостиная)")}},
        {2, "Twain M.", "Tom Sawyer", 1981, {1, Cp(u"Приключения")}, {1, Cp(u"Полка 6 (детская)")}},
        {3,
         Cp(u"Шевченко Т.Г."),
         Cp(u"Кобзар, ї та ґ"),
         2004,
         {2, Cp(u"Поэзия")},
         {1, Cp(u"Полка 6 (детская)")}},
        {40, Cp(u"Ёлкин"), "x$y", 2000, {2, Cp(u"Поэзия")}, {0, Cp(u"Полка 2 (гостиная)")}},
        cBook{},
    };
    catalogue.bookCount = 4;
    return catalogue;
}

TEST(FindMatchesTest, QueriesAndTheirRows) {
    const Catalogue catalogue = SearchCatalogue();
    struct Case {
        std::u16string query;
        std::vector<std::int32_t> rows;
    };
    const Case cases[] = {
        {u"1", {0, 1}},   // year 1978, ID 1, year 1981
        {u"4", {2, 3}},   // year 2004, ID 40
        {u"война", {0}},  // Cyrillic, folded
        {u"ВОЙНА И МИР", {0}},
        {u"вОйНа", {0}},
        {u"tom sawyer", {1}},  // Latin, folded
        {u"TWAIN", {1}},
        {u"КОБЗАР, Ї ТА Ґ", {2}},  // the other Cyrillic small letters fold too
        {u"ёлкин", {3}},
        {u"Н. Война", {0}},          // end of the author and start of the title
        {u"1978 Роман Полка", {0}},  // year, genre and shelf
        {u"40 Ёлкин", {3}},          // ID and author
        {u"детская", {1, 2}},        // shelf name
        {u" ", {0, 1, 2, 3}},        // every line has a space
        {u"x$y", {3}},
        {u"Достоевский", {}},
        {u"мир 1978", {0}},  // title and year, joined by one space
        {u"мир1978", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindMatches(catalogue, Cp(c.query)), c.rows) << Cp(c.query);
    }
}

TEST(FindMatchesTest, LooksOnlyAtBookSlots) {
    Catalogue catalogue = SearchCatalogue();
    catalogue.books[0].AVTOR = "slot zero";
    catalogue.books[5].AVTOR = "spare slot";
    EXPECT_TRUE(FindMatches(catalogue, "slot").empty());
    Catalogue empty;
    EXPECT_TRUE(FindMatches(empty, " ").empty());
}

}  // namespace
}  // namespace tomewise
