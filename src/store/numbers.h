// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reading numbers as the data files hold them, and their shortest decimal form.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace tomewise {

// Reads a number the way the data files hold it: leading white space, an
// optional sign and decimal digits; anything after is ignored and a text
// without digits gives 0. Values beyond 32 bits saturate.
std::int32_t ParseNumber(std::string_view text);

// True when ParseNumber finds at least one digit in `text`.
bool StartsWithNumber(std::string_view text);

// True when `text` is such a number and nothing else: white space, a sign
// and at least one digit, with nothing after the digits.
bool IsWholeNumber(std::string_view text);

// The longest decimal form of a 32-bit number: a minus sign and ten digits.
constexpr std::size_t kLongestNumber = 11;

// Writes the shortest decimal form of `value` at `at`, which has room for
// kLongestNumber bytes, and returns where it ends.
inline char* PutNumber(char* at, std::int32_t value) {
    return std::to_chars(at, at + kLongestNumber, value).ptr;
}

// The shortest decimal form of a number, with a minus sign when negative,
// held in place without making a string of it.
class DecimalDigits {
  public:
    explicit DecimalDigits(std::int32_t value)
        : end_(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr) {}
    DecimalDigits(const DecimalDigits&) = delete;
    DecimalDigits& operator=(const DecimalDigits&) = delete;
    [[nodiscard]] std::string_view view() const {
        return {digits_, static_cast<std::size_t>(end_ - digits_)};
    }
    [[nodiscard]] std::size_t size() const { return view().size(); }

  private:
    char digits_[16];  // always holds an int32
    char* end_;
};

// The same form as a string.
std::string FormatNumber(std::int32_t value);

}  // namespace tomewise
