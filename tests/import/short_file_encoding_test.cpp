// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Short files of one to three books in the three Russian 8-bit code pages,
// as people type them: random authors, titles, genres and shelves under one
// of the headers the import knows. Each file is made by the C library's
// iconv and must come back in its own encoding or be refused as unsure;
// a wrong reading is a fault, and so are many refusals.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "iconv_bytes.h"
#include "import/csv_encoding.h"

namespace tomewise {
namespace {

using testing::Iconv;

// Builds small random book lists in UTF-8, converts each to one of three 8-bit encodings and
// checks what DecodeCsvBytes makes of the bytes. RandomFile draws a header and one to three rows
// from the lists through Pick; the test then sorts each result into right, wrong or undecided. One
// generator runs through all the draws, so adding or reordering a draw, or lengthening a list,
// changes the files that follow. The words for the rows hold no comma, semicolon or quote, which
// lets the fields be joined without quoting.
const std::vector<std::string> kSurnames = {
    "Толстой",  "Чехов",     "Пушкин",  "Гоголь",   "Лесков",   "Бунин",      "Куприн",  "Блок",
    "Ёлкин",    "Шукшин",    "Фет",     "Тютчев",   "Жуков",    "Щербаков",   "Юрьев",   "Эйдельман",
    "Цветаева", "Ахматова",  "Зощенко", "Гончаров", "Некрасов", "Салтыков",   "Горький", "Ильф",
    "Ерофеев",  "Быков",     "Улицкая", "Распутин", "Айтматов", "Хармс",      "Ёж",      "Яковлев",
    "Фёдоров",  "Чуковский", "Маршак",  "Михалков", "Носов",    "Драгунский", "Пришвин", "Бианки",
};
const std::vector<std::string> kInitials = {"Л.Н.", "А.П.", "А.С.", "Н.В.", "И.", "Ю.", "Е.", "М.Ю."};
const std::vector<std::string> kTitleWords = {
    "Война", "и",        "мир",      "Рассказы",   "Сад",   "Ёлка",    "Жизнь",    "Щит",       "Юность",
    "Дом",   "Вишнёвый", "Отцы",     "дети",       "Путь",  "Мёртвые", "души",     "Бег",       "Цветы",
    "Эхо",   "Записки",  "охотника", "Сказки",     "Том",   "2",       "Собрание", "сочинений", "Избранное",
    "Стихи", "Поэмы",    "Ревизор",  "Обломов",    "Идиот", "Бесы",    "Чайка",    "Гроза",     "Шинель",
    "Нос",   "Левша",    "Мцыри",    "Дубровский", "X",     "Ёж",      "Я",        "Эх",        "Ну",
};
const std::vector<std::string> kGenres = {"Роман", "Поэзия", "Сказки", "Fiction",
                                          "SF",    "Drama",  "Poetry", "Misc"};
const std::vector<std::string> kShelves = {"Полка 1", "Кабинет", "1", "A2", "Home", "B", "Office", "2"};
// The two English headers stand twice, so four draws in six give a header of plain ASCII and leave
// only the rows to tell the encoding by.
const std::vector<std::string> kHeaders = {
    "Автор;Название;Год;Жанр;Полка", "ID,Автор(ы),Название,Год издания,Жанр/Область,Полка",
    "Author;Title;Year;Genre;Shelf", "Author,Title,Year,Genre,Shelf",
    "Author;Title;Year;Genre;Shelf", "Author,Title,Year,Genre,Shelf",
};

// Wants a list that is not empty, since size() - 1 would wrap around to the largest std::size_t.
// The reference points into the list, which must outlive it.
template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

std::string RandomFile(std::mt19937& random) {
    const std::string& header = Pick(random, kHeaders);
    const char separator = header.find(';') != std::string::npos ? ';' : ',';
    // Only the header that begins with ID has a number column; without a number in its rows the
    // fields would shift by one.
    const bool withId = header.starts_with("ID");
    const char* lineEnd = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? "\n" : "\r\n";
    std::string text = header + lineEnd;
    const int books = std::uniform_int_distribution<int>(1, 3)(random);
    for (int book = 1; book <= books; ++book) {
        std::string title = Pick(random, kTitleWords);
        // Of the five values from -3 to 1 only 1 enters the loop, so one title in five gets a
        // second word and none gets a third.
        for (int words = std::uniform_int_distribution<int>(-3, 1)(random); words > 0; --words) {
            title += " " + Pick(random, kTitleWords);
        }
        std::string author = Pick(random, kSurnames);
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            author += " " + Pick(random, kInitials);
        }
        if (withId) {
            text += std::to_string(book) + separator;
        }
        text += author + separator + title + separator +
                std::to_string(std::uniform_int_distribution<int>(1800, 2025)(random)) + separator +
                Pick(random, kGenres) + separator + Pick(random, kShelves) + lineEnd;
    }
    return text;
}

TEST(ShortFileEncodingTest, OneToThreeBookFilesAreReadInTheirOwnEncodingOrRefused) {
    struct Source {
        const char* iconvName;
        CsvEncoding encoding;
        int right = 0;
        int wrong = 0;
        int undecided = 0;
    };
    std::vector<Source> sources = {
        {"CP1251", CsvEncoding::Cp1251}, {"KOI8-R", CsvEncoding::Koi8r}, {"CP866", CsvEncoding::Cp866}};
    constexpr int kFilesEach = 300;
    // The fixed seed repeats the same 900 files on each run of a build; another standard library
    // may draw others, as the distributions' algorithms are left to it.
    std::mt19937 random(20270104);
    for (Source& source : sources) {
        for (int file = 0; file < kFilesEach; ++file) {
            const std::string text = RandomFile(random);
            const DecodedCsv decoded = DecodeCsvBytes(Iconv(text, source.iconvName), std::nullopt);
            // Any error counts as a refusal. A right reading needs both the encoding and the exact
            // text, line ends included.
            if (decoded.error) {
                ++source.undecided;
            } else if (decoded.encoding == source.encoding && decoded.utf8 == text) {
                ++source.right;
            } else {
                ++source.wrong;
                ADD_FAILURE() << source.iconvName << " read as " << EncodingName(decoded.encoding) << ":\n"
                              << text;
            }
        }
    }
    // The refusals are pooled: 3 * 300 / 100 allows nine in 900 files, even if all nine are in one
    // encoding.
    int undecided = 0;
    std::printf("%-8s %6s %6s %10s\n", "encoding", "right", "wrong", "undecided");
    for (const Source& source : sources) {
        std::printf("%-8s %6d %6d %10d\n", source.iconvName, source.right, source.wrong, source.undecided);
        undecided += source.undecided;
    }
    // Only a file with too few letters to tell may be left undecided.
    EXPECT_LE(undecided, 3 * kFilesEach / 100);
}

}  // namespace
}  // namespace tomewise
