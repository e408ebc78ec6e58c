// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Text outside Windows-1251 brought into it by the documented table.

#include "import/transliteration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/text_encoding.h"

namespace tomewise {
namespace {

TEST(TransliterationTest, EachKindOfCharacterBecomesItsNearestWindows1251Text) {
    struct Case {
        std::string from;
        std::optional<std::string> to;
    };
    const std::vector<Case> cases = {
        {"Gödel, Müller, Łódź, Dvořák, Ærø", "Godel, Muller, Lodz, Dvorak, AEro"},
        {"Straße, Œuvre, Þór, ĳs", "Strasse, OEuvre, Thor, ijs"},
        {"Ș ț Ơ ư", "S t O u"},
        {"ÀÿĀſ", "AyAs"},  // the first and the last of the Latin tables
        {"Καζαντζάκης Νίκος, Ψυχή, θεός, ούτε ΟΥ", "Kazantzakis Nikos, Psychi, theos, oute OU"},
        {"Άώ", "Ao"},  // the first and the last of the Greek table
        {"Қазақ әдебиеті, Җир, Өмір, Үй, һәм", "Казак адебиеті, Жир, Омір, Уй, хам"},
        {"e\u0301 a\u200Bb\u00A0c\u2009d\u2212e\u2010f\u00BD", "e ab\u00A0c d-e-f1/2"},
        {"“Кавычки” ‘одни’ «ёлки» — № € ™ Її Ґґ Ўў Ђђ", "“Кавычки” ‘одни’ «ёлки» — № € ™ Її Ґґ Ўў Ђђ"},
        {"漢字", std::nullopt},
        {"a\u0387b", std::nullopt},  // Greek ano teleia: no entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransliterateToCp1251(c.from), c.to) << c.from;
    }
}

TEST(TransliterationTest, EveryTransliterationIsWindows1251Text) {
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string utf8;
        AppendUtf8(utf8, c);
        if (const std::optional<std::string> text = TransliterateToCp1251(utf8)) {
            EXPECT_EQ(Utf8ToCp1251(*text).status, Cp1251Text::Status::Ok)
                << std::hex << static_cast<unsigned>(c);
        }
    }
}

}  // namespace
}  // namespace tomewise
