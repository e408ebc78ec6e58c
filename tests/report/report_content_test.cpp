// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reports' content and text, exactly, on a small catalogue loaded from
// its files: the fold, the duplicates' rules, the order of shelves and
// books, and the filters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_model.h"
#include "report/report_text.h"
#include "report_catalogue.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "store/text_encoding.h"

namespace tomewise {
namespace {

using testing::kBooks;
using testing::kGenres;
using testing::kShelves;

// Runs the report code on small catalogues and compares folded strings, full report texts and
// counts with exact expected values. Expected names are written in UTF-8 and pass through Bytes,
// because the catalogue and the fold work on Windows-1251. The fixture writes and loads the shared
// sample catalogue before each of its tests. Text then selects the books, makes the report from
// the selection and formats it, so a filter acts before any grouping or counting.
std::string Bytes(const std::string& utf8) { return Utf8ToCp1251(utf8).bytes; }

// The order fold changes letters alone: capitals throughout, and ё as е. The duplicates fold also
// removes outer spaces, dots and commas and makes repeated spaces single.
TEST(ReportFold, FoldsCaseAndYoAndForDuplicatesSpacesAndEndMarks) {
    struct Case {
        std::string text, forOrder, forDuplicates;
    };
    // Only the ends are stripped: ",.Толстой Л.Н.," becomes "ТОЛСТОЙ Л.Н", the dot inside "Т. 1"
    // stays, and so does the closing "!". A text of nothing but dots folds to an empty string.
    const std::vector<Case> cases = {
        {"ёлка Ёж", "ЕЛКА ЕЖ", "ЕЛКА ЕЖ"},
        {"abc эюя", "ABC ЭЮЯ", "ABC ЭЮЯ"},
        {"Ўў Її Єє Ґґ", "ЎЎ ЇЇ ЄЄ ҐҐ", "ЎЎ ЇЇ ЄЄ ҐҐ"},
        {"  Война   и  мир. ", "  ВОЙНА   И  МИР. ", "ВОЙНА И МИР"},
        {",.Толстой Л.Н.,", ",.ТОЛСТОЙ Л.Н.,", "ТОЛСТОЙ Л.Н"},
        {"Т. 1", "Т. 1", "Т. 1"},
        {"...", "...", ""},
        {"№ 5!", "№ 5!", "№ 5!"},
    };
    for (const Case& c : cases) {
        // Adds the case's text to any failure, since a loop reports the same line for each case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldForOrder(Bytes(c.text)), Bytes(c.forOrder));
        EXPECT_EQ(FoldForDuplicates(Bytes(c.text)), Bytes(c.forDuplicates));
    }
}

class ReportText : public ::testing::Test {
  protected:
    void SetUp() override {
        // Entries are found by position from 0, not by the number written in their line. Book 5
        // has shelf 0 and genre 1, and so stands on Кабинет, written as "1$Кабинет", with genre
        // Поэзия.
        testing::WriteCatalogue(dir_, kShelves, kGenres, kBooks);
        CatalogueFiles files(dir_.path());
        LoadBase(catalogue_, files);
    }

    // Returns a value, so a failed selection cannot stop the test with ASSERT. It is recorded as a
    // failure and gives an empty text, which then differs from the expected one as well.
    std::string Text(ReportKind kind, const ReportFilter& filter = {}) {
        const auto selection = SelectBooks(catalogue_, filter);
        EXPECT_TRUE(selection.ok());
        if (!selection) return {};
        return FormatReportText(catalogue_, MakeReport(catalogue_, kind, selection.value()));
    }

    testing::TempCatalogueDir dir_;
    Catalogue catalogue_;
};

TEST_F(ReportText, EachReportExactlyWithAndWithoutFilters) {
    struct Case {
        const char* name;
        ReportKind kind;
        // Shelves come first and genres second. An empty list sets no limit, and names match in
        // any case.
        ReportFilter filter;
        std::string text;
    };
    // Sorting uses folded bytes, so Zola comes before the Cyrillic names and "Пушкин  А.С." with
    // two spaces before the one with one. An empty shelf is left out of a full inventory but shown
    // when the filter names it. Books 5 and 6 are duplicates on different shelves, so filtering to
    // Кабинет leaves no group. Books 1, 2 and 4 count as one author, shown as the first selected
    // book spells it: "ёлкин а." in the full statistics, "Ёлкин А." when the genre filter leaves
    // just book 2.
    const std::vector<Case> cases = {
        {"inventory: shelves in table order, the empty one left out, books by folded author and title",
         ReportKind::Inventory,
         {},
         "Опись книг по полкам: 4 полки, 9 книг\n"
         "\n"
         "Полка «Кабинет»: 3 книги\n"
         "[ ] 9 | Zola E. | Nana | 1880 | без жанра\n"
         "[ ] 5 | Пушкин  А.С. | Стихи | 1830 | Поэзия\n"
         "[ ] 7 | Пушкин А.С. | Стихия | 1835 | Поэзия\n"
         "Проверено: ___ из 3\n"
         "\n"
         "Полка «Гостиная»: 4 книги\n"
         "[ ] 3 | Абрамов Ф. | Дом | 1978 | Роман\n"
         "[ ] 4 | Елкин А. | Весна | 2001 | Роман\n"
         "[ ] 1 | ёлкин а. | Зима | 1990 | Роман\n"
         "[ ] 2 | Ёлкин А. | зима. | 1991 | Поэзия\n"
         "Проверено: ___ из 4\n"
         "\n"
         "Полка «Детская»: 1 книга\n"
         "[ ] 6 | Пушкин А.С. | Стихи | 1835 | Поэзия\n"
         "Проверено: ___ из 1\n"
         "\n"
         "Без полки: 1 книга\n"
         "[ ] 8 | Бунин И. | Тёмные аллеи | 0 | Роман\n"
         "Проверено: ___ из 1\n"},
        {"inventory of shelves named in another case, one of them empty, and of one genre",
         ReportKind::Inventory,
         {{Bytes("гостиная"), Bytes("ЧУЛАН")}, {Bytes("Роман")}},
         "Опись книг по полкам: 2 полки, 3 книги\n"
         "\n"
         "Полка «Гостиная»: 3 книги\n"
         "[ ] 3 | Абрамов Ф. | Дом | 1978 | Роман\n"
         "[ ] 4 | Елкин А. | Весна | 2001 | Роман\n"
         "[ ] 1 | ёлкин а. | Зима | 1990 | Роман\n"
         "Проверено: ___ из 3\n"
         "\n"
         "Полка «Чулан»: 0 книг\n"
         "Проверено: ___ из 0\n"},
        {"duplicates: case, ё and е, a closing dot, doubled spaces; near misses stay apart",
         ReportKind::Duplicates,
         {},
         "Повторы: 2 группы, 4 книги\n"
         "\n"
         "ёлкин а. — Зима: 2 книги\n"
         "  1 | 1990 | Роман | Гостиная\n"
         "  2 | 1991 | Поэзия | Гостиная\n"
         "\n"
         "Пушкин  А.С. — Стихи: 2 книги\n"
         "  5 | 1830 | Поэзия | Кабинет\n"
         "  6 | 1835 | Поэзия | Детская\n"},
        {"duplicates within one shelf only",
         ReportKind::Duplicates,
         {{Bytes("Кабинет")}, {}},
         "Повторы: 0 групп, 0 книг\n"
         "Повторов нет.\n"},
        {"statistics: every shelf and genre, decades, authors by count then fold",
         ReportKind::Statistics,
         {},
         "Статистика: 9 книг\n"
         "\n"
         "По полкам:\n"
         "  Кабинет    3\n"
         "  Гостиная   4\n"
         "  Чулан      0\n"
         "  Детская    1\n"
         "  без полки  1\n"
         "\n"
         "По жанрам:\n"
         "  Роман      4\n"
         "  Поэзия     4\n"
         "  без жанра  1\n"
         "\n"
         "По десятилетиям:\n"
         "  1830-е         3\n"
         "  1880-е         1\n"
         "  1970-е         1\n"
         "  1990-е         2\n"
         "  2000-е         1\n"
         "  год не указан  1\n"
         "\n"
         "Авторы с наибольшим числом книг (первые 20):\n"
         "  ёлкин а.      3\n"
         "  Пушкин  А.С.  3\n"
         "  Zola E.       1\n"
         "  Абрамов Ф.    1\n"
         "  Бунин И.      1\n"},
        {"statistics of one genre",
         ReportKind::Statistics,
         {{}, {Bytes("поэзия")}},
         "Статистика: 4 книги\n"
         "\n"
         "По полкам:\n"
         "  Кабинет   2\n"
         "  Гостиная  1\n"
         "  Чулан     0\n"
         "  Детская   1\n"
         "\n"
         "По жанрам:\n"
         "  Поэзия  4\n"
         "\n"
         "По десятилетиям:\n"
         "  1830-е  3\n"
         "  1990-е  1\n"
         "\n"
         "Авторы с наибольшим числом книг (первые 20):\n"
         "  Пушкин  А.С.  3\n"
         "  Ёлкин А.      1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.kind, c.filter), c.text);
    }
}

// The first shelf name is valid, so the error has to name the second. Кабинет is then refused as a
// genre although a shelf has that name, because each list is looked up in its own table.
TEST_F(ReportText, NameInNoTableIsRefusedWithItsTable) {
    const auto shelf = SelectBooks(catalogue_, {{Bytes("Кабинет"), Bytes("Чердак")}, {}});
    // Must stop the test here, as the error is read next and exists only for a failed selection.
    ASSERT_FALSE(shelf.ok());
    EXPECT_EQ(shelf.error().table, UnknownName::Table::Shelves);
    EXPECT_EQ(shelf.error().name, Bytes("Чердак"));
    const auto genre = SelectBooks(catalogue_, {{}, {Bytes("Кабинет")}});
    ASSERT_FALSE(genre.ok());
    EXPECT_EQ(genre.error().table, UnknownName::Table::Genres);
}

TEST(ReportTop, KeepsTwentyAuthorsMostBooksFirst) {
    testing::TempCatalogueDir dir;
    std::vector<std::string> books;
    // Author k has k books: the twenty kept are 30 down to 11.
    for (int author = 1; author <= 30; ++author) {
        // Author k adds k books, numbered on from those already in the list. Adding 100 gives each
        // author three digits, from 101 to 130, so that no name is shorter than another.
        for (int copy = 0; copy < author; ++copy) {
            books.push_back(std::to_string(books.size() + 1) + "$Автор " + std::to_string(100 + author) +
                            "$Книга$2000$0$0");
        }
    }
    testing::WriteCatalogue(dir, {"1$Полка"}, {"1$Жанр"}, books);
    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    LoadBase(catalogue, files);
    const Statistics statistics = CountBooks(catalogue, SelectBooks(catalogue, {}).value());
    // The exact size is required before the loop reads that many entries.
    ASSERT_EQ(statistics.authors.size(), kTopAuthors);
    for (std::size_t i = 0; i < kTopAuthors; ++i) {
        // Place 0 has 30 books and place 19 has 11, so the ten authors with the fewest books are
        // the ones dropped.
        EXPECT_EQ(statistics.authors[i].books, static_cast<std::int64_t>(30 - i));
    }
    // The total is 1 + 2 + ... + 30 = 465 and covers the dropped authors too; the twenty kept have
    // 410 between them.
    EXPECT_EQ(statistics.books, 465);
}

}  // namespace
}  // namespace tomewise
