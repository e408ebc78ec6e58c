// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian letter pairs, and the score of a file read in each Cyrillic code page.
#include "import/russian_letter_pairs.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string>

namespace tomewise {

namespace {

// The Russian alphabet, ё after е, as the rows of the table below.
constexpr std::u32string_view kAlphabet = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
constexpr std::size_t kLetters = 33;

// For each letter of the alphabet, the letters that follow it inside
// Russian words: the pairs of this program's own Russian texts (its help,
// messages and manual pages), completed by hand with the pairs those texts
// happen to lack (ё with the consonants around it, a vowel before any
// consonant, х, ф, ж, ш, щ, ь, ъ, э, ю and й with their usual neighbours).
constexpr std::array<std::u32string_view, kLetters> kFollowers = {
    U"бвгдеёжзийклмнпрстуфхцчшщюя",      // а
    U"абвдеёжзиклмнорстуцщъыьюя",        // б
    U"абвгдеёжзиклмнопрстухчшщъыья",     // в
    U"авгдеёзиклмнору",                  // г
    U"абвгдеёжзиклмнопртухщъыья",        // д
    U"абвгдеёжзийклмнопрстфхцчшщюя",     // е
    U"бвгджзйклмнпрстфхцчшщ",            // ё
    U"абвгдеёжиклмноруь",                // ж
    U"абвгдеёжзиклмноруыья",             // з
    U"бвгдежзийклмнопрстфхцчшщюя",       // и
    U"бвгджзклмнопрстфхцчшщ",            // й
    U"авеёжиклмнопрстуцчш",              // к
    U"абгеёжиклмнопсуфхчыьюя",           // л
    U"абвдеёиклмнопсуфшыьюя",            // м
    U"агдеёзикнорстухцчъыьюя",           // н
    U"бвгдеёжзийклмнопрстфхцчшщэя",      // о
    U"аеёиклнопрстуфья",                 // п
    U"абвгдеёжзиклмнопрстуфхцчшщъыьюя",  // р
    U"абвгдеёжзиклмнопрстухцчшщъыья",    // с
    U"абвдеёзиклмнопрстуфчщъыь",         // т
    U"абвгдежзйклмнпрстфхцчшщюя",        // у
    U"аеёилортуфыя",                     // ф
    U"авеёилмнору",                      // х
    U"авеёикоуы",                        // ц
    U"аеёикмнотуч",                      // ч
    U"авеёиклмнопртуь",                  // ш
    U"аеёинруь",                         // щ
    U"еёюя",                             // ъ
    U"бвгдежзйклмнпрстфхцчшщ",           // ы
    U"бвгдеёзийклмнопрстфхцчшщюя",       // ь
    U"бвгджзйклмнпрстфхцчшщ",            // э
    U"бвгджзйклмнпрстфхцчшщю",           // ю
    U"бвгдежзйклмнпрстфхцчшщюя",         // я
};

// The letter's place in the alphabet (small and capital alike), none for
// any other character.
std::optional<std::size_t> RussianLetter(char32_t c) {
    if (c >= U'А' && c <= U'Я') {
        c += U'а' - U'А';
    } else if (c == U'Ё') {
        c = U'ё';
    }
    const std::size_t at = kAlphabet.find(c);
    return at == std::u32string_view::npos ? std::nullopt : std::optional<std::size_t>(at);
}

bool IsCapital(char32_t c) { return (c >= U'А' && c <= U'Я') || c == U'Ё'; }

bool IsLatinLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// The signs above ASCII that Russian text in Windows-1251 does hold.
bool IsRussianSign(char32_t c) {
    constexpr std::u32string_view kSigns = U"\u00A0«»–—№“”„‘’…";
    return kSigns.find(c) != std::u32string_view::npos;
}

using PairTable = std::array<std::bitset<kLetters>, kLetters>;

PairTable MakePairTable() {
    PairTable table{};
    for (std::size_t first = 0; first < kLetters; ++first) {
        for (const char32_t follower : kFollowers[first]) {
            table[first].set(RussianLetter(follower).value_or(0));
        }
    }
    return table;
}

}  // namespace

RussianReading ScoreRussianReading(std::string_view bytes, CsvEncoding encoding) {
    static const PairTable kPairs = MakePairTable();
    constexpr std::size_t kSample = std::size_t{1} << 20;
    RussianReading reading;
    char32_t previous = U' ';
    for (const char byte : bytes.substr(0, std::min(bytes.size(), kSample))) {
        const std::optional<char32_t> read = EightBitCharacter(encoding, static_cast<unsigned char>(byte));
        const char32_t c = read.value_or(U'\uFFFD');
        const std::optional<std::size_t> letter = RussianLetter(c);
        const std::optional<std::size_t> before = RussianLetter(previous);
        if (letter) {
            if (before) {
                ++reading.pairs;
                reading.score += kPairs[*before].test(*letter) ? 1 : -2;
                reading.score -= IsCapital(c) && !IsCapital(previous) ? 6 : 0;
            } else if (IsLatinLetter(previous)) {
                reading.score -= 3;
            }
        } else if (IsLatinLetter(c)) {
            reading.score -= before ? 3 : 0;
        } else if (c >= 0x80 && !IsRussianSign(c)) {
            reading.score -= 4;
        }
        previous = c;
    }
    return reading;
}

}  // namespace tomewise
