// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A user's UTF-8 text as one Windows-1251 field of a data file.

#include "store/field_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/text_encoding.h"

namespace tomewise {
namespace {

// The tests take text across the UTF-8 and Windows-1251 boundary in both directions. The first
// runs a table of inputs through MakeFieldText and compares the fault and the bytes of each, so a
// refused text must also come back with no bytes. The second turns all byte values into UTF-8 and
// back, which shows that neither direction loses or merges a value.
TEST(FieldTextTest, ConvertsOrNamesTheFault) {
    struct Case {
        std::string utf8;
        std::optional<TextFault> fault;
        std::string bytes;
    };
    // The limit of 179 counts characters, not UTF-8 bytes: 90 + 89 letters "x" and one "я" make
    // 180 characters and are refused. The first literal is split before "5" because a hex escape
    // would take that digit in as part of itself.
    const std::vector<Case> cases = {
        {"Ёлка №5 — «Роман»", std::nullopt,
         "\xA8\xEB\xEA\xE0 \xB9"
         "5 \x97 \xAB\xD0\xEE\xEC\xE0\xED\xBB"},
        {"tab\tkept", std::nullopt, "tab\tkept"},
        {std::string(179, 'x'), std::nullopt, std::string(179, 'x')},
        {std::string(90, 'x') + std::string(89, 'x') + "я", TextFault::TooLong, ""},
        {"", TextFault::Empty, ""},
        {"a$b", TextFault::Separator, ""},
        {"a\nb", TextFault::LineBreak, ""},
        {"a\rb", TextFault::LineBreak, ""},
        {"a\x01z", TextFault::ControlCharacter, ""},
        {"日本", TextFault::NotInCp1251, ""},
        {"\xF0\x9F\x98\x80", TextFault::NotInCp1251, ""},
        {"\xD0", TextFault::InvalidUtf8, ""},
        {"\xC0\xAF", TextFault::InvalidUtf8, ""},      // overlong "/"
        {"\xED\xA0\x80", TextFault::InvalidUtf8, ""},  // a surrogate
    };
    for (const Case& c : cases) {
        const FieldText text = MakeFieldText(c.utf8, false);
        EXPECT_EQ(text.fault, c.fault) << c.utf8;
        EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    }
    // On a fault, character holds the UTF-8 text of the first offending character, here one of
    // two.
    EXPECT_EQ(MakeFieldText("日本", false).character, "日");
}

// One rule for the window's Apply and for the tools: both refuse what would
// break the file's lines; only the tools' texts are also held to no control
// characters and the field's length.
TEST(FieldTextTest, OneRuleAsksTheWindowForLessThanTheTools) {
    struct Case {
        std::string cp1251;
        std::optional<TextFault> lineShape;
        std::optional<TextFault> strict;
    };
    const std::vector<Case> cases = {
        {"\xC0\xE1\xE2 tab\t", std::nullopt, std::nullopt},
        {"a$b", TextFault::Separator, TextFault::Separator},
        {"a\rb", TextFault::LineBreak, TextFault::LineBreak},
        {"a\nb", TextFault::LineBreak, TextFault::LineBreak},
        {"a\x01z", std::nullopt, TextFault::ControlCharacter},
        {"a\x7F", std::nullopt, TextFault::ControlCharacter},
        // The first refused character is the one named.
        {"a\x01$", TextFault::Separator, TextFault::ControlCharacter},
        {"$\x01", TextFault::Separator, TextFault::Separator},
        {std::string(179, 'x'), std::nullopt, std::nullopt},
        {std::string(180, 'x'), std::nullopt, TextFault::TooLong},
        {std::string(180, 'x') + "\n", TextFault::LineBreak, TextFault::LineBreak},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckFieldBytes(c.cp1251, FieldRule::LineShape), c.lineShape) << c.cp1251;
        EXPECT_EQ(CheckFieldBytes(c.cp1251, FieldRule::Strict), c.strict) << c.cp1251;
    }
}

TEST(FieldTextTest, EveryWindows1251ByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    const Cp1251Text back = Utf8ToCp1251(utf8);
    EXPECT_EQ(back.status, Cp1251Text::Status::Ok);
    EXPECT_EQ(back.bytes, all);
}

}  // namespace
}  // namespace tomewise
