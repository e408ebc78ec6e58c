// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// UTF-8 to Windows-1251 and back for the tools: runs of ASCII and two-byte characters at once.
#include "store/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "store/code_paths.h"
#include "store/cp1251.h"

namespace tomewise {

namespace {

// The next character of well-formed UTF-8 at `at`, moving past it; -1 for a
// malformed sequence.
std::int32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
        return -1;
    }
    // The lead byte's bits of the character, by the sequence's length.
    constexpr std::array<unsigned char, 5> kLeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::int32_t value = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += length;
    return value;
}

// Byte of every character of the Basic Multilingual Plane that Windows-1251
// has, made once from the core's decoding table; -1 where it has none.
const std::array<std::int16_t, 0x10000>& EncodingTable() {
    static const std::array<std::int16_t, 0x10000> table = [] {
        std::array<std::int16_t, 0x10000> made{};
        made.fill(-1);
        for (int byte = 0; byte < 256; ++byte) {
            made[Cp1251ToUnicode(static_cast<unsigned char>(byte))] = static_cast<std::int16_t>(byte);
        }
        return made;
    }();
    return table;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// Byte of every character of two bytes or fewer (U+0000 .. U+07FF) that
// Windows-1251 has, -1 where it has none: the Cyrillic letters and most of
// a catalogue's text in one small table.
const std::array<std::int16_t, 0x800>& ShortCharacterTable() {
    static const std::array<std::int16_t, 0x800> table = [] {
        std::array<std::int16_t, 0x800> made{};
        std::copy_n(EncodingTable().begin(), made.size(), made.begin());
        return made;
    }();
    return table;
}

// The plain twin: a character at a time.
Cp1251Text ByCharacter(std::string_view utf8) {
    const auto& table = EncodingTable();
    Cp1251Text result;
    result.bytes.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        const std::int32_t c = NextCodePoint(utf8, at);
        if (c < 0) {
            return {Cp1251Text::Status::InvalidUtf8, {}, {}};
        }
        const std::int16_t byte = c < 0x10000 ? table[static_cast<std::size_t>(c)] : std::int16_t{-1};
        if (byte < 0) {
            return {Cp1251Text::Status::NotInCp1251, {}, std::string(utf8.substr(start, at - start))};
        }
        result.bytes += static_cast<char>(byte);
    }
    return result;
}

// Plain ASCII eight bytes at a time and two-byte characters by one look-up,
// checked as they are converted; longer characters one by one.
Cp1251Text ByRun(std::string_view utf8) {
    const auto& shortTable = ShortCharacterTable();
    const auto& table = EncodingTable();
    const char* const in = utf8.data();
    const std::size_t size = utf8.size();
    Cp1251Text result;
    result.bytes.resize(size);  // never more bytes than characters
    char* const out = result.bytes.data();
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < size) {
        if (at + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, in + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                std::memcpy(out + written, &word, 8);
                written += 8;
                at += 8;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(in[at]);
        if (lead < 0x80) {
            out[written++] = static_cast<char>(lead);
            ++at;
            continue;
        }
        const std::size_t start = at;
        std::int16_t byte = -1;
        if (lead >= 0xC2 && lead <= 0xDF) {
            const auto next = at + 1 < size ? static_cast<unsigned char>(in[at + 1]) : 0U;
            if ((next & 0xC0U) != 0x80U) {
                return {Cp1251Text::Status::InvalidUtf8, {}, {}};
            }
            byte = shortTable[((lead & 0x1FU) << 6) | (next & 0x3FU)];
            at += 2;
        } else {
            const std::int32_t c = NextCodePoint(utf8, at);
            if (c < 0) {
                return {Cp1251Text::Status::InvalidUtf8, {}, {}};
            }
            byte = c < 0x10000 ? table[static_cast<std::size_t>(c)] : std::int16_t{-1};
        }
        if (byte < 0) {
            return {Cp1251Text::Status::NotInCp1251, {}, std::string(utf8.substr(start, at - start))};
        }
        out[written++] = static_cast<char>(byte);
    }
    result.bytes.resize(written);
    return result;
}

}  // namespace

Cp1251Text Utf8ToCp1251(std::string_view utf8) {
    return PortableCodeForced() ? ByCharacter(utf8) : ByRun(utf8);
}

}  // namespace tomewise
