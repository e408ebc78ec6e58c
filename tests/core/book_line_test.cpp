// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A book's line: its size, its room and its bytes come from one description
// and must agree with a line formed here field by field.

#include "store/book_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tomewise {
namespace {

std::string FormedLine(const cBook& book) {
    return std::to_string(book.ID) + "$" + book.AVTOR.str() + "$" + book.NAME.str() + "$" +
           std::to_string(book.GOD) + "$" + std::to_string(book.JANR.ID) + "$" +
           std::to_string(book.POLKA.ID) + "\r\n";
}

TEST(BookLineTest, SizeRoomAndBytesAgreeWithTheFormedLine) {
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    const std::vector<cBook> books = {
        {0, "", "", 0, {0, ""}, {0, ""}},
        {1, "a", "b", 1999, {2, "genre"}, {3, "shelf"}},
        // The widest numbers there are, in every place at once.
        {kLowest, "", "", kLowest, {kLowest, ""}, {kLowest, ""}},
        {kHighest, std::string(254, 'A'), std::string(1000, '\xFF'), kHighest, {kHighest, ""}, {-1, ""}},
    };
    for (const cBook& book : books) {
        const std::string expected = FormedLine(book);
        const std::size_t room = BookLineBound(book);
        EXPECT_EQ(BookLineSize(book), expected.size()) << expected;
        ASSERT_GE(room, expected.size()) << expected;
        // Written into exactly the room it asks for, with a guard behind it.
        std::string buffer(room + 1, '#');
        const char* const start = buffer.data();
        const char* end = PutBookLine(buffer.data(), book);
        EXPECT_EQ(std::string(start, end), expected);
        EXPECT_EQ(buffer.back(), '#');
    }
}

}  // namespace
}  // namespace tomewise
