// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "store/code_paths.h"
#include "store/cp1251.h"
#include "store/numbers.h"
#include "table_fold.h"

namespace tomewise {
namespace {

TEST(ParseNumberTest, ReadsLeadingNumberAndIgnoresTheRest) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  \t17abc", 17},
        {"-5", -5},
        {"+8", 8},
        {"12$34", 12},
        {"1900\r", 1900},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" - 3", 0},
        {"x12", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_TRUE(StartsWithNumber(" -3x"));
    EXPECT_FALSE(StartsWithNumber(" -x3"));
    EXPECT_FALSE(StartsWithNumber(""));
}

TEST(FormatNumberTest, GivesShortestDecimal) {
    EXPECT_EQ(FormatNumber(0), "0");
    EXPECT_EQ(FormatNumber(1900), "1900");
    EXPECT_EQ(FormatNumber(-7), "-7");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(Cp1251Test, EveryByteSurvivesDecodeAndEncode) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::u16string text = DecodeCp1251(all);
    ASSERT_EQ(text.size(), 256U);
    // No two bytes share a character.
    for (int b = 0; b < 256; ++b) {
        for (int c = b + 1; c < 256; ++c) ASSERT_NE(text[b], text[c]) << b << " " << c;
    }
    EXPECT_EQ(EncodeCp1251(text), all);
}

TEST(Cp1251Test, KnownCharacters) {
    EXPECT_EQ(Cp1251ToUnicode('A'), u'A');
    EXPECT_EQ(Cp1251ToUnicode(0xC0), u'А');
    EXPECT_EQ(Cp1251ToUnicode(0xFF), u'я');
    EXPECT_EQ(Cp1251ToUnicode(0xA8), u'Ё');
    EXPECT_EQ(Cp1251ToUnicode(0xB8), u'ё');
    EXPECT_EQ(Cp1251ToUnicode(0xB9), u'№');
    EXPECT_EQ(Cp1251ToUnicode(0x88), u'€');
    EXPECT_EQ(Cp1251ToUnicode(0x98), u'\u0098');
    EXPECT_EQ(DecodeCp1251("\xD2\xEE\xEB\xF1\xF2\xEE\xE9 \xCB.\xCD."), u"Толстой Л.Н.");
    EXPECT_EQ(EncodeCp1251(u"Война и мир"), std::string("\xC2\xEE\xE9\xED\xE0 \xE8 \xEC\xE8\xF0"));
}

TEST(Cp1251Test, EncodeRefusesCharactersOutsideTheCodePage) {
    EXPECT_EQ(EncodeCp1251(u"Straße"), std::nullopt);  // ß
    EXPECT_EQ(EncodeCp1251(u"日本"), std::nullopt);
    EXPECT_EQ(EncodeCp1251(u"\u00B4"), std::nullopt);       // acute accent, not in the table
    EXPECT_EQ(EncodeCp1251(u"a\U0001F600"), std::nullopt);  // a surrogate pair
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b'};
    EXPECT_EQ(EncodeCp1251(std::u16string_view(loneHigh, 3)), std::nullopt);
    const char16_t loneLow[] = {0xDE00};
    EXPECT_EQ(EncodeCp1251(std::u16string_view(loneLow, 1)), std::nullopt);
    EXPECT_EQ(EncodeCp1251(u""), std::string());
}

// Unicode capital of the small letters that Windows-1251 holds, worked out
// from the Unicode blocks rather than from the code page.
char16_t UnicodeUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);  // а-я
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);  // ѐ-џ
    if (c == 0x0491) return 0x0490;                                          // ґ
    return c;
}

TEST(UpperCp1251Test, MatchesUnicodeUpperCaseOnEveryByte) {
    int folded = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char16_t expected = UnicodeUpper(Cp1251ToUnicode(byte));
        EXPECT_EQ(Cp1251ToUnicode(UpperCp1251(byte)), expected) << "byte " << b;
        if (UpperCp1251(byte) != byte) ++folded;
    }
    // 26 Latin, 32 Russian, ё and the 14 other Cyrillic small letters.
    EXPECT_EQ(folded, 26 + 32 + 1 + 14);
    EXPECT_EQ(UpperCp1251(0xB5), 0xB5);  // µ has no capital in the code page
    EXPECT_EQ(UpperCp1251(0xB8), 0xA8);
    EXPECT_EQ(UpperCp1251('1'), '1');
}

void ExpectWholeTextsFoldAsTable() {
    for (int b = 0; b < 256; ++b) {
        for (const char background : {'a', '\xC0', '\xE5', '\xB8'}) {
            for (std::size_t length = 1; length <= 48; ++length) {
                std::string text(length, background);
                text[(static_cast<std::size_t>(b) * 7) % length] = static_cast<char>(b);
                const std::string expected = testing::FoldByTable(text);
                std::string folded(length + 1, '#');
                char* end = PutUpperCp1251(folded.data(), text);
                ASSERT_EQ(end, folded.data() + length);
                ASSERT_EQ(folded.substr(0, length), expected) << "byte " << b << ", length " << length;
                ASSERT_EQ(folded.back(), '#');
            }
        }
    }
}

// The whole-text form takes sixteen bytes at a time where it can: every byte
// at every place in and around such a stretch, and texts of every length up
// to three stretches, fold as the per-byte table does, on the vector path and
// on its portable twin.
TEST(UpperCp1251Test, WholeTextsFoldAsEachByte) {
    for (const bool portable : {false, true}) {
        ForcePortableCode(portable);
        SCOPED_TRACE(portable ? "portable" : "widest");
        ExpectWholeTextsFoldAsTable();
    }
    ForcePortableCode(false);
}

}  // namespace
}  // namespace tomewise
