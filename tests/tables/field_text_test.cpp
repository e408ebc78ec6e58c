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

TEST(FieldTextTest, ConvertsOrNamesTheFault) {
    struct Case {
        std::string utf8;
        std::optional<TextFault> fault;
        std::string bytes;
    };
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
    EXPECT_EQ(MakeFieldText("日本", false).character, "日");
}

TEST(FieldTextTest, EveryWindows1251ByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    const Cp1251Text back = Utf8ToCp1251(utf8);
    EXPECT_EQ(back.status, Cp1251Text::Status::Ok);
    EXPECT_EQ(back.bytes, all);
}

}  // namespace
}  // namespace tomewise
