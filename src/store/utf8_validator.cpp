// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The UTF-8 check: what a leading byte asks for, one sequence's length, and bytes fed in pieces.
#include "store/utf8_validator.h"

#include <cstdint>
#include <cstring>

#include "store/builtins.h"
#include "store/code_paths.h"

#if defined(TOMEWISE_X86_KERNELS)
#include <immintrin.h>
#endif

namespace tomewise {

// Checks bytes for well-formed UTF-8, either one sequence at a given offset or a stream that
// arrives in pieces. Both ways ask the lead byte how many bytes follow and what range the first of
// them may take. The stream check keeps that answer in pending_, low_ and high_, so a character
// may be split between two Feed calls, and once valid_ is false it stays so.
Utf8Lead Utf8LeadOf(unsigned char lead) {
    if (lead < 0x80) return {0};
    if (lead >= 0xC2 && lead <= 0xDF) return {1};
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 9F BF would spell U+07FF, which fits in two bytes, so E0 starts at A0. ED A0 80 would
        // be U+D800, the first surrogate, so ED stops at 9F.
        return {2, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {3, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Utf8Lead lead = Utf8LeadOf(byte(at));
    if (lead.continuations < 0) return 0;
    const auto length = static_cast<std::size_t>(lead.continuations) + 1;
    if (length == 1) return 1;
    // The length test must come first: it keeps byte(at + 1) inside the view. A sequence cut off
    // by the end gives 0.
    if (at + length > bytes.size() || byte(at + 1) < lead.low || byte(at + 1) > lead.high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

namespace {

// Whether any of the sixteen bytes at `at` has its high bit set.
bool HighBitIn16(const char* at) {
    std::uint64_t first;
    std::uint64_t second;
    std::memcpy(&first, at, 8);
    std::memcpy(&second, at + 8, 8);
    return ((first | second) & 0x8080808080808080ULL) != 0;
}

// Utf8ValidLength a whole sequence at a time, with the runs of ASCII
// skipped a word at a time.
std::size_t ValidLengthBySequence(std::string_view bytes, bool& multiByte) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        if (at + 16 <= size && !HighBitIn16(data + at)) {
            at += 16;
            continue;
        }
        const auto lead = static_cast<unsigned char>(data[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        multiByte = true;
        // Two bytes (Cyrillic among them): a lead of C2..DF and one
        // continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (at + 1 < size && (static_cast<unsigned char>(data[at + 1]) & 0xC0U) == 0x80U) {
                at += 2;
                continue;
            }
            return at;
        }
        const std::size_t length = Utf8SequenceAt(bytes, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return at;
}

// The plain twin: one byte after the other through the validator's states.
std::size_t ValidLengthByByte(std::string_view bytes, bool& multiByte) {
    std::size_t start = 0;  // of the sequence open at `at`
    int pending = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (pending == 0) {
            start = at;
            if (byte < 0x80) {
                continue;
            }
            const Utf8Lead opened = Utf8LeadOf(byte);
            if (opened.continuations <= 0) {
                return at;
            }
            pending = opened.continuations;
            low = opened.low;
            high = opened.high;
            continue;
        }
        if (byte < low || byte > high) {
            return start;
        }
        low = 0x80;
        high = 0xBF;
        if (--pending == 0) {
            multiByte = true;
        }
    }
    return pending == 0 ? bytes.size() : start;
}

// Where the sequence that holds the byte at `at` starts: `at` moved back
// over continuation bytes (a sequence has at most three).
std::size_t SequenceStartBefore(std::string_view bytes, std::size_t at) {
    for (int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(bytes[at]) & 0xC0U) == 0x80U;
         ++back) {
        --at;
    }
    return at;
}

#if defined(TOMEWISE_X86_KERNELS)
// Thirty-two bytes at a time, every byte judged by a table look-up on
// itself and the byte before it, and by whether one of the three before it
// opens a sequence long enough to reach it (the method of Keiser and
// Lemire). Where a block shows a fault, and for the bytes after the last
// whole block, the sequence at a time code finds the exact place, starting
// from the last sequence that began before that block.
namespace by_table {

constexpr std::uint8_t kTooShort = 1U << 0;      // a lead or ASCII, then a lead or ASCII
constexpr std::uint8_t kTooLong = 1U << 1;       // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1U << 2;     // E0, then 80..9F
constexpr std::uint8_t kTooLarge = 1U << 3;      // F4 and 90..BF, or F5..FF
constexpr std::uint8_t kSurrogate = 1U << 4;     // ED, then A0..BF
constexpr std::uint8_t kOverlong2 = 1U << 5;     // C0 or C1
constexpr std::uint8_t kTooLarge1000 = 1U << 6;  // F5..FF, then 80..8F
constexpr std::uint8_t kOverlong4 = 1U << 6;     // F0, then 80..8F
constexpr std::uint8_t kTwoContinuations = 1U << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

TOMEWISE_TARGET("avx2") inline __m256i Table(const std::uint8_t (&table)[16]) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table));
    return _mm256_broadcastsi128_si256(half);
}

// The bytes of `input` shifted by `back` places toward its end, the last
// bytes of `previous` coming in at its start.
template <int kBack>
TOMEWISE_TARGET("avx2")
inline __m256i Before(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - kBack);
}

TOMEWISE_TARGET("avx2") std::size_t ValidLengthAvx2(std::string_view bytes, bool& multiByte) {
    alignas(16) static constexpr std::uint8_t kFirstHigh[16] = {
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTooLong,
        kTwoContinuations,
        kTwoContinuations,
        kTwoContinuations,
        kTwoContinuations,
        kTooShort | kOverlong2,
        kTooShort,
        kTooShort | kOverlong3 | kSurrogate,
        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
    alignas(16) static constexpr std::uint8_t kFirstLow[16] = {
        kCarry | kOverlong3 | kOverlong2 | kOverlong4,
        kCarry | kOverlong2,
        kCarry,
        kCarry,
        kCarry | kTooLarge,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
        kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000};
    alignas(16) static constexpr std::uint8_t kSecondHigh[16] = {
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
        kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
        kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
        kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
        kTooShort,
        kTooShort,
        kTooShort,
        kTooShort};
    const __m256i firstHigh = Table(kFirstHigh);
    const __m256i firstLow = Table(kFirstLow);
    const __m256i secondHigh = Table(kSecondHigh);
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i thirdLeads = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m256i fourthLeads = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));
    const __m256i highBit = _mm256_set1_epi8(static_cast<char>(0x80));

    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    __m256i previous = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        high = _mm256_or_si256(high, input);
        const __m256i before1 = Before<1>(input, previous);
        const __m256i judged = _mm256_and_si256(
            _mm256_and_si256(
                _mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(before1, 4), lowNibble)),
                _mm256_shuffle_epi8(firstLow, _mm256_and_si256(before1, lowNibble))),
            _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), lowNibble)));
        // A byte that the lead two or three places before reaches must be a
        // continuation byte: there the table leaves kTwoContinuations set.
        const __m256i reached =
            _mm256_and_si256(_mm256_or_si256(_mm256_subs_epu8(Before<2>(input, previous), thirdLeads),
                                             _mm256_subs_epu8(Before<3>(input, previous), fourthLeads)),
                             highBit);
        const __m256i fault = _mm256_xor_si256(judged, reached);
        if (_mm256_testz_si256(fault, fault) == 0) {
            break;
        }
        previous = input;
    }
    multiByte = _mm256_movemask_epi8(high) != 0;
    // Everything before the sequence that holds the byte before `at` is
    // whole and well formed: a fault the blocks show begins there or later.
    const std::size_t restart = at == 0 ? 0 : SequenceStartBefore(bytes, at - 1);
    bool rest = false;
    const std::size_t length = restart + ValidLengthBySequence(bytes.substr(restart), rest);
    multiByte = multiByte || rest;
    return length;
}

}  // namespace by_table
#endif

}  // namespace

std::size_t Utf8ValidLength(std::string_view bytes, bool* multiByte) {
    bool found = false;
    std::size_t length = 0;
    if (PortableCodeForced()) {
        length = ValidLengthByByte(bytes, found);
    } else {
#if defined(TOMEWISE_X86_KERNELS)
        length = CodePathAllows(CodePath::Avx2) ? by_table::ValidLengthAvx2(bytes, found)
                                                : ValidLengthBySequence(bytes, found);
#else
        length = ValidLengthBySequence(bytes, found);
#endif
    }
    if (multiByte != nullptr) {
        *multiByte = found;
    }
    return length;
}

void Utf8Validator::Feed(std::string_view bytes) {
    // A sequence left open by the bytes fed before is finished first, then
    // whole sequences go at once; what follows them is malformed, or a
    // sequence that the next bytes may finish.
    std::size_t at = 0;
    while (valid_ && pending_ > 0 && at < bytes.size()) {
        FeedByte(static_cast<unsigned char>(bytes[at++]));
    }
    if (!valid_ || at == bytes.size()) {
        return;
    }
    bool multiByte = false;
    at += Utf8ValidLength(bytes.substr(at), &multiByte);
    multiByte_ = multiByte_ || multiByte;
    while (valid_ && at < bytes.size()) {
        FeedByte(static_cast<unsigned char>(bytes[at++]));
    }
}

void Utf8Validator::FeedByte(unsigned char byte) {
    if (pending_ == 0) {
        if (byte < 0x80) {
            return;
        }
        multiByte_ = true;
        const Utf8Lead opened = Utf8LeadOf(byte);
        if (opened.continuations <= 0) {
            valid_ = false;
            return;
        }
        pending_ = opened.continuations;
        low_ = opened.low;
        high_ = opened.high;
        return;
    }
    if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
    }
    low_ = 0x80;
    high_ = 0xBF;
    --pending_;
}

bool IsValidUtf8(std::string_view bytes) { return Utf8ValidLength(bytes) == bytes.size(); }

}  // namespace tomewise
