// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What a byte opening a UTF-8 sequence asks of the bytes after it, and the check of a whole text.
#pragma once

#include <cstddef>
#include <string_view>

namespace tomewise {

// What a byte that opens a UTF-8 sequence asks of the bytes after it: how
// many continuation bytes follow (-1: the byte opens no sequence, 0: it is
// ASCII) and the range of the first of them, which rules out overlong
// forms, surrogates and characters past U+10FFFF; the others lie in
// 0x80..0xBF.
struct Utf8Lead {
    int continuations = -1;
    unsigned char low = 0x80, high = 0xBF;
};
Utf8Lead Utf8LeadOf(unsigned char lead);

// The length of the well-formed UTF-8 sequence that starts at `at`, 0 when
// there is none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at);

// The length of the longest start of `bytes` made of whole well-formed
// sequences: the first sequence that is malformed or cut short by the end
// begins there (the whole size when there is none). `multiByte`, when given,
// is set when that start holds a character of more than one byte (or, where
// the start ends early, when a byte above 0x7F lies just past it). Plain
// ASCII goes sixteen bytes at a time and two-byte characters two at a time,
// or with AVX2 every run of thirty-two bytes at once (the portable code
// takes a byte at a time).
std::size_t Utf8ValidLength(std::string_view bytes, bool* multiByte = nullptr);

// Checks bytes, given in pieces of any size, for well-formed UTF-8 as the
// standard defines it: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF. The store's loader asks the same of a
// data file to tell one saved as UTF-8; the tools ask it of what they are
// given.
class Utf8Validator {
  public:
    // Looks at the next bytes; stops looking at the first invalid one.
    void Feed(std::string_view bytes);
    // Everything fed so far is UTF-8 and no sequence is left open.
    [[nodiscard]] bool Valid() const { return valid_ && pending_ == 0; }
    // Valid() and at least one character took more than one byte.
    [[nodiscard]] bool HoldsMultiByte() const { return Valid() && multiByte_; }

  private:
    void FeedByte(unsigned char byte);

    bool valid_ = true;
    bool multiByte_ = false;
    int pending_ = 0;                         // continuation bytes still expected
    unsigned char low_ = 0x80, high_ = 0xBF;  // range of the next one
};

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tomewise
