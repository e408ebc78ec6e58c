// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Windows-1251 to UTF-16 and back, and the case fold, byte by byte and with SSE2.
#include "store/cp1251.h"

#include <array>
#include <cstdint>

#include "store/code_paths.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tomewise {

namespace {

// Unicode of the bytes 0x80 .. 0xFF. 0x98 has no character in Windows-1251;
// it maps to the C1 control U+0098 so that it survives a round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// Byte of every BMP character that Windows-1251 holds above 0x7F; 0 marks a
// character it cannot hold (0 itself is never a high-half byte).
const std::array<unsigned char, 0x10000>& EncodeTable() {
    static const auto table = [] {
        std::array<unsigned char, 0x10000> result{};
        for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
            result[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
        }
        return result;
    }();
    return table;
}

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<unsigned char>(b);
    }
    for (int b = 'a'; b <= 'z'; ++b) {
        table[b] = static_cast<unsigned char>(b - 0x20);
    }
    for (int b = 0xE0; b <= 0xFF; ++b) {
        table[b] = static_cast<unsigned char>(b - 0x20);  // а-я
    }
    constexpr std::pair<unsigned char, unsigned char> kOtherCyrillic[] = {
        {0xB8, 0xA8},  // ё Ё
        {0x90, 0x80},  // ђ Ђ
        {0x83, 0x81},  // ѓ Ѓ
        {0x9A, 0x8A},  // љ Љ
        {0x9C, 0x8C},  // њ Њ
        {0x9D, 0x8D},  // ќ Ќ
        {0x9E, 0x8E},  // ћ Ћ
        {0x9F, 0x8F},  // џ Џ
        {0xA2, 0xA1},  // ў Ў
        {0xB3, 0xB2},  // і І
        {0xB4, 0xA5},  // ґ Ґ
        {0xBA, 0xAA},  // є Є
        {0xBF, 0xAF},  // ї Ї
        {0xBC, 0xA3},  // ј Ј
        {0xBE, 0xBD},  // ѕ Ѕ
    };
    for (auto [small, capital] : kOtherCyrillic) {
        table[small] = capital;
    }
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

char* PutUpperPortable(char* at, const char* from, const char* end) {
    for (; from != end; ++from) {
        *at++ = static_cast<char>(kUpper[static_cast<unsigned char>(*from)]);
    }
    return at;
}

#if defined(__SSE2__)
// Sixteen bytes at a time where they hold no byte of 0x80 .. 0xBF, the only
// ones whose capitals lie elsewhere: there the capitals of a-z and of а-я
// (0xE0 .. 0xFF) are 0x20 below them and every other byte is its own
// capital. The table decides the rest.
char* PutUpperSse2(char* at, const char* from, const char* end) {
    const __m128i specialBelow = _mm_set1_epi8(-64);  // 0xC0, as a signed byte
    const __m128i beforeSmallA = _mm_set1_epi8(0x60);
    const __m128i afterSmallZ = _mm_set1_epi8(0x7B);
    const __m128i beforeSmallCyrillic = _mm_set1_epi8(-33);  // 0xDF
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; end - from >= 16; from += 16, at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (_mm_movemask_epi8(_mm_cmplt_epi8(bytes, specialBelow)) != 0) {
            PutUpperPortable(at, from, from + 16);
            continue;
        }
        const __m128i latin =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeSmallA), _mm_cmplt_epi8(bytes, afterSmallZ));
        const __m128i cyrillic = _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeSmallCyrillic),
                                               _mm_cmplt_epi8(bytes, _mm_setzero_si128()));
        const __m128i small = _mm_or_si128(latin, cyrillic);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(bytes, _mm_and_si128(small, caseBit)));
    }
    return PutUpperPortable(at, from, end);
}
#endif

}  // namespace

char16_t Cp1251ToUnicode(unsigned char byte) { return byte < 0x80 ? char16_t{byte} : kHighHalf[byte - 0x80]; }

std::u16string DecodeCp1251(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        text.push_back(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    }
    return text;
}

std::optional<std::string> EncodeCp1251(std::u16string_view text) {
    const auto& table = EncodeTable();
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        // A surrogate, paired or not, is a character beyond the BMP or no
        // character at all: neither is in the code page.
        if (IsSurrogate(c) || table[c] == 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(table[c]));
    }
    return bytes;
}

unsigned char UpperCp1251(unsigned char byte) { return kUpper[byte]; }

void UpperCp1251InPlace(std::string& text) { PutUpperCp1251(text.data(), text); }

char* PutUpperCp1251(char* at, std::string_view text) {
    const char* const from = text.data();
    const char* const end = from + text.size();
#if defined(__SSE2__)
    if (CodePathAllows(CodePath::Sse2)) {
        return PutUpperSse2(at, from, end);
    }
#endif
    return PutUpperPortable(at, from, end);
}

void AppendUpperCp1251(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    PutUpperCp1251(out.data() + start, text);
}

void AppendCp1251AsUtf8(std::string& out, std::string_view cp1251) {
    for (const char c : cp1251) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        // Every character of the code page is below U+10000: two or three bytes.
        const char16_t character = Cp1251ToUnicode(byte);
        if (character < 0x800) {
            out += static_cast<char>(0xC0 | (character >> 6));
        } else {
            out += static_cast<char>(0xE0 | (character >> 12));
            out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    AppendCp1251AsUtf8(out, cp1251);
    return out;
}

}  // namespace tomewise
