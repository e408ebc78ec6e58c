// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The UTF-8 check and the conversion to Windows-1251 that go a run of bytes
// at a time, on the widest code and on the portable code, against a plain
// reading of the standard's table of well-formed sequences written here:
// every kind of malformed sequence, at every offset of a word and of a
// vector block, and random text.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/code_paths.h"
#include "store/cp1251.h"
#include "store/text_encoding.h"
#include "store/utf8_validator.h"

namespace tomewise {
namespace {

// ---- the reference: the rows of the standard's table of well-formed
// byte sequences, one character at a time.

struct Row {
    unsigned char firstLow, firstHigh, secondLow, secondHigh;
    std::size_t length;
};
constexpr Row kRows[] = {
    {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

std::size_t ReferenceSequence(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Row& row : kRows) {
        if (byte(at) < row.firstLow || byte(at) > row.firstHigh) continue;
        if (at + row.length > text.size()) return 0;
        if (row.length > 1 && (byte(at + 1) < row.secondLow || byte(at + 1) > row.secondHigh)) return 0;
        for (std::size_t i = 2; i < row.length; ++i) {
            if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
        }
        return row.length;
    }
    return 0;
}

std::size_t ReferenceValidLength(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = ReferenceSequence(text, at);
        if (length == 0) break;
        at += length;
    }
    return at;
}

Cp1251Text ReferenceConversion(std::string_view text) {
    static const std::map<char32_t, char> bytes = [] {
        std::map<char32_t, char> made;
        for (int b = 0; b < 256; ++b) {
            made[Cp1251ToUnicode(static_cast<unsigned char>(b))] = static_cast<char>(b);
        }
        return made;
    }();
    Cp1251Text result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = ReferenceSequence(text, at);
        if (length == 0) return {Cp1251Text::Status::InvalidUtf8, {}, {}};
        constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t c = static_cast<unsigned char>(text[at]) & kLeadBits[length];
        for (std::size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        const auto found = bytes.find(c);
        if (found == bytes.end()) {
            return {Cp1251Text::Status::NotInCp1251, {}, std::string(text.substr(at, length))};
        }
        result.bytes += found->second;
        at += length;
    }
    return result;
}

// ---- the pieces texts are made of

// Well-formed characters of every length, in Windows-1251 or not.
const std::vector<std::string> kCharacters = {
    "a",
    " ",
    "~",
    "\xD0\x96",
    "\xD1\x8F",
    "\xD0\x81",  // a, space, ~, Ж, я, Ё
    "\xC2\xA0",
    "\xC2\xBB",
    "\xC3\xA9",
    "\xDF\xBF",
    "\xE2\x80\x94",
    "\xE2\x84\x96",  // nbsp, », é, U+07FF, —, №
    "\xE2\x82\xAC",
    "\xE0\xA0\x80",
    "\xED\x9F\xBF",
    "\xEE\x80\x80",
    "\xEF\xBF\xBF",  // €, U+0800, U+D7FF, U+E000, U+FFFF
    "\xF0\x90\x80\x80",
    "\xF0\x9F\x98\x80",
    "\xF4\x8F\xBF\xBF",  // U+10000, an emoji, U+10FFFF
};

// Every kind of malformed sequence.
const std::vector<std::string> kFaults = {
    "\x80",              // a continuation byte alone
    "\xBF\xBF",          // two of them
    "\xC0\x80",          // overlong two bytes
    "\xC1\xBF",          // overlong two bytes
    "\xE0\x80\x80",      // overlong three bytes
    "\xE0\x9F\xBF",      // overlong three bytes
    "\xED\xA0\x80",      // a surrogate
    "\xED\xBF\xBF",      // a surrogate
    "\xF0\x80\x80\x80",  // overlong four bytes
    "\xF0\x8F\xBF\xBF",  // overlong four bytes
    "\xF4\x90\x80\x80",  // past U+10FFFF
    "\xF5\x80\x80\x80",  // no such lead byte
    "\xF8\x88\x80\x80",  // no such lead byte
    "\xFF",              // no such lead byte
    "\xD0",              // cut short before the end
    "\xD0"
    "a",             // a lead followed by ASCII
    "\xD0\xD0\x96",  // a lead followed by a lead
    "\xE2\x82",      // cut short
    "\xE2\x82"
    "a",  // cut short by ASCII
    "\xE2"
    "a",             // cut short after the lead
    "\xF0\x9F\x98",  // cut short
    "\xF0\x9F\x98"
    "a",  // cut short by ASCII
    "\xF0\x9F"
    "a",                 // cut short by ASCII
    "\xD0\x96\x96",      // one continuation too many
    "\xE2\x80\x94\x94",  // one continuation too many
};

class Utf8RunsTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { ForcePortableCode(GetParam()); }
    void TearDown() override { ForcePortableCode(false); }
};

std::string Printed(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            constexpr char kDigits[] = "0123456789ABCDEF";
            out += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 15];
        }
    }
    return out;
}

// The check, the validator fed in two pieces split at `split`, and the
// conversion all agree with the reference.
void ExpectAsTheReference(const std::string& text, std::size_t split) {
    SCOPED_TRACE(Printed(text) + ", split at " + std::to_string(split));
    const std::size_t valid = ReferenceValidLength(text);
    EXPECT_EQ(Utf8ValidLength(text), valid);
    EXPECT_EQ(IsValidUtf8(text), valid == text.size());

    Utf8Validator validator;
    validator.Feed(std::string_view(text).substr(0, split));
    validator.Feed(std::string_view(text).substr(split));
    EXPECT_EQ(validator.Valid(), valid == text.size());
    bool multiByte = false;
    for (char c : text) multiByte = multiByte || static_cast<unsigned char>(c) >= 0x80;
    EXPECT_EQ(validator.HoldsMultiByte(), valid == text.size() && multiByte);

    const Cp1251Text expected = ReferenceConversion(text);
    const Cp1251Text converted = Utf8ToCp1251(text);
    EXPECT_EQ(converted.status, expected.status);
    EXPECT_EQ(converted.bytes, expected.bytes);
    EXPECT_EQ(converted.character, expected.character);
}

// Each character and each fault after every number of ASCII bytes up to
// past two vector blocks, and followed by ASCII, by Cyrillic or by nothing:
// every place a word or a block can start or end.
TEST_P(Utf8RunsTest, EveryPieceAtEveryOffset) {
    std::vector<std::string> pieces = kCharacters;
    pieces.insert(pieces.end(), kFaults.begin(), kFaults.end());
    const std::string tails[] = {"", "z", std::string(37, 'q'), "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C"};
    for (const std::string& piece : pieces) {
        for (std::size_t offset = 0; offset <= 70; ++offset) {
            for (const std::string& tail : tails) {
                const std::string text = std::string(offset, 'a') + piece + tail;
                ExpectAsTheReference(text, offset + piece.size() / 2);
                if (HasFailure()) return;
            }
        }
    }
}

// A fault after Cyrillic text (where the words are not plain ASCII) and
// after a long clean stretch, at every offset.
TEST_P(Utf8RunsTest, FaultsAfterCyrillicAtEveryOffset) {
    for (const std::string& fault : kFaults) {
        for (std::size_t letters = 0; letters <= 40; ++letters) {
            std::string text;
            for (std::size_t i = 0; i < letters; ++i) text += i % 5 == 4 ? " " : "\xD0\xB1";
            for (const std::string& start : {std::string(), std::string("x")}) {
                const std::string whole = start + text + fault + "\xD0\x96";
                ExpectAsTheReference(whole, whole.size() / 3);
                if (HasFailure()) return;
            }
        }
    }
}

// Random texts of characters with now and then a fault or a stray byte,
// fed in two pieces split anywhere.
TEST_P(Utf8RunsTest, RandomTexts) {
    std::mt19937 random(1251);
    std::uniform_int_distribution<std::size_t> character(0, kCharacters.size() - 1);
    std::uniform_int_distribution<std::size_t> fault(0, kFaults.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> pieces(0, 120);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = pieces(random);
        const int faultPercent = round % 3 == 0 ? 0 : 2;
        for (int i = 0; i < count; ++i) {
            const int roll = percent(random);
            if (roll < faultPercent) {
                text += kFaults[fault(random)];
            } else if (roll < faultPercent + 1 && round % 3 == 1) {
                text += static_cast<char>(anyByte(random));
            } else if (roll < 50) {
                text += "\xD0\xBA";  // к, most of a Russian text
            } else {
                text += kCharacters[character(random)];
            }
        }
        std::uniform_int_distribution<std::size_t> split(0, text.size());
        ExpectAsTheReference(text, split(random));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(CodePaths, Utf8RunsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Portable" : "Widest";
                         });

}  // namespace
}  // namespace tomewise
