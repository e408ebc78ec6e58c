// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The one check of UTF-8 that the loader and the tools share: the length of
// a sequence, and the streaming validator fed whole or byte by byte, at the
// edges the standard draws (overlong forms, surrogates, U+10FFFF).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "store/utf8_validator.h"

namespace tomewise {
namespace {

struct Sequence {
    std::string bytes;
    std::size_t length;  // of the sequence at the start; 0 for none
};

TEST(Utf8Test, SequencesAtTheEdgesOfTheStandard) {
    const Sequence cases[] = {
        {"A", 1},
        {"\xC2\x80", 2},          // U+0080, the first of two bytes
        {"\xC1\xBF", 0},          // overlong form of U+007F
        {"\xD0\x96", 2},          // Ж
        {"\xE0\x9F\xBF", 0},      // overlong form of U+07FF
        {"\xE0\xA0\x80", 3},      // U+0800
        {"\xED\x9F\xBF", 3},      // U+D7FF, just below the surrogates
        {"\xED\xA0\x80", 0},      // U+D800, a surrogate
        {"\xEF\xBF\xBF", 3},      // U+FFFF
        {"\xF0\x8F\xBF\xBF", 0},  // overlong form of U+FFFF
        {"\xF0\x90\x80\x80", 4},  // U+10000
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF, the last character
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 0},  // no such lead byte
        {"\x80", 0},              // a continuation byte alone
        {"\xE2\x82", 0},          // cut short
        {"\xE2\x82\x41", 0},      // a third byte that continues nothing
        {"\xF0\x9F\x98\x80", 4},  // an emoji
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8SequenceAt(c.bytes, 0), c.length);
        const bool whole = c.length == c.bytes.size();
        EXPECT_EQ(IsValidUtf8(c.bytes), whole);
        // After plain ASCII, and fed one byte at a time, the answer is the same.
        Utf8Validator bytewise;
        const std::string framed = "abcdefghij" + c.bytes + "z";
        for (char byte : framed) bytewise.Feed(std::string_view(&byte, 1));
        EXPECT_EQ(bytewise.Valid(), whole);
        EXPECT_EQ(bytewise.HoldsMultiByte(), whole && c.length > 1);
    }
}

}  // namespace
}  // namespace tomewise
