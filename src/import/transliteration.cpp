// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The transliteration's table and the walk over a UTF-8 text that applies it.
#include "import/transliteration.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "store/cp1251.h"
#include "store/text_encoding.h"

namespace tomewise {

namespace {

// U+00C0 .. U+00FF.
constexpr std::array<std::string_view, 64> kLatin1 = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // À .. Ï
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",  // Ð .. ß
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // à .. ï
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y",   // ð .. ÿ
};

// U+0100 .. U+017F.
constexpr std::array<std::string_view, 128> kLatinExtendedA = {
    "A", "a", "A",  "a",  "A", "a", "C", "c", "C", "c",  "C", "c", "C", "c", "D", "d",  // Ā .. ď
    "D", "d", "E",  "e",  "E", "e", "E", "e", "E", "e",  "E", "e", "G", "g", "G", "g",  // Đ .. ğ
    "G", "g", "G",  "g",  "H", "h", "H", "h", "I", "i",  "I", "i", "I", "i", "I", "i",  // Ġ .. į
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L",  "l", "L", "l", "L", "l", "L",  // İ .. Ŀ
    "l", "L", "l",  "N",  "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",  // ŀ .. ŏ
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r",  "S", "s", "S", "s", "S", "s",  // Ő .. ş
    "S", "s", "T",  "t",  "T", "t", "T", "t", "U", "u",  "U", "u", "U", "u", "U", "u",  // Š .. ů
    "U", "u", "U",  "u",  "W", "w", "Y", "y", "Y", "Z",  "z", "Z", "z", "Z", "z", "s",  // Ű .. ſ
};

// U+0386 .. U+03CE, the Greek letters with and without their accents;
// empty where no letter is.
constexpr std::array<std::string_view, 73> kGreek = {
    "A", "",  "E", "I", "I", "",  "O", "",   "Y",  "O",  "i",  // Ά · Έ Ή Ί · Ό · Ύ Ώ ΐ
    "A", "V", "G", "D", "E", "Z", "I", "Th", "I",  "K",  "L", "M", "N", "X",  // Α .. Ξ
    "O", "P", "R", "",  "S", "T", "Y", "F",  "Ch", "Ps", "O", "I", "Y",       // Ο .. Ϋ
    "a", "e", "i", "i", "y",                                                  // ά έ ή ί ΰ
    "a", "v", "g", "d", "e", "z", "i", "th", "i",  "k",  "l", "m", "n", "x",  // α .. ξ
    "o", "p", "r", "s", "s", "t", "y", "f",  "ch", "ps", "o", "i", "y",       // ο .. ϋ
    "o", "y", "o",                                                            // ό ύ ώ
};

// A character and what is written in its place, in UTF-8. An empty text means the character is
// dropped, which is not the same as having no entry: that makes the whole transliteration fail.
struct Entry {
    char32_t character;
    std::string_view text;
};

// The rest, in the order of their code.
constexpr Entry kOthers[] = {
    {U'\u00BC', "1/4"}, {U'\u00BD', "1/2"}, {U'\u00BE', "3/4"}, {U'Ơ', "O"},      {U'ơ', "o"},
    {U'Ư', "U"},        {U'ư', "u"},        {U'Ș', "S"},        {U'ș', "s"},      {U'Ț', "T"},
    {U'ț', "t"},        {U'Ѐ', "Е"},        {U'Ѝ', "И"},        {U'ѐ', "е"},      {U'ѝ', "и"},
    {U'Ғ', "Г"},        {U'ғ', "г"},        {U'Җ', "Ж"},        {U'җ', "ж"},      {U'Қ', "К"},
    {U'қ', "к"},        {U'Ң', "Н"},        {U'ң', "н"},        {U'Ү', "У"},      {U'ү', "у"},
    {U'Ұ', "У"},        {U'ұ', "у"},        {U'Һ', "Х"},        {U'һ', "х"},      {U'Ӏ', "I"},
    {U'Ә', "А"},        {U'ә', "а"},        {U'Ө', "О"},        {U'ө', "о"},      {U'\u2002', " "},
    {U'\u2003', " "},   {U'\u2004', " "},   {U'\u2005', " "},   {U'\u2006', " "}, {U'\u2007', " "},
    {U'\u2008', " "},   {U'\u2009', " "},   {U'\u200A', " "},   {U'\u200B', ""},  {U'\u200C', ""},
    {U'\u200D', ""},    {U'\u2010', "-"},   {U'\u2011', "-"},   {U'\u2012', "-"}, {U'\u2015', "—"},
    {U'\u201B', "'"},   {U'\u201F', "\""},  {U'\u202F', " "},   {U'\u2032', "'"}, {U'\u2033', "\""},
    {U'\u2044', "/"},   {U'\u205F', " "},   {U'\u2060', ""},    {U'\u2212', "-"}, {U'\u3000', " "},
    {U'\uFEFF', ""},
};

// EntryFor searches the table by halves, which works only in rising order of code; an entry put in
// the wrong place stops the build here.
static_assert(std::is_sorted(std::begin(kOthers), std::end(kOthers),
                             [](const Entry& a, const Entry& b) { return a.character < b.character; }));

// Three outcomes: a text to write, an empty text to drop the character, or none when nothing can
// stand for it. The dense ranges are indexed by their distance from the first code, and the
// scattered characters are searched for in kOthers.
std::optional<std::string_view> EntryFor(char32_t c) {
    // Dropping the mark leaves the base letter, which is a character of its own: "e" followed by
    // U+0301 comes out as "e".
    if (c >= 0x0300 && c <= 0x036F) {
        return std::string_view();  // a combining mark
    }
    if (c >= 0x00C0 && c <= 0x00FF) {
        return kLatin1[c - 0x00C0];
    }
    if (c >= 0x0100 && c <= 0x017F) {
        // For Ł, U+0141, the index is 0x41 = 65, which holds "L".
        return kLatinExtendedA[c - 0x0100];
    }
    if (c >= 0x0386 && c <= 0x03CE) {
        const std::string_view text = kGreek[c - 0x0386];
        // In this table an empty text marks a gap, not a character to drop, so it becomes none:
        // U+03A2 has the index 28, where no letter is.
        return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
    }
    const auto* found =
        std::lower_bound(std::begin(kOthers), std::end(kOthers), c,
                         [](const Entry& entry, char32_t key) { return entry.character < key; });
    // lower_bound gives the first entry not below `c`, which may be another character: U+2016 is
    // not in the table and lands on U+201B, so the code has to be compared.
    if (found != std::end(kOthers) && found->character == c) {
        return found->text;
    }
    return std::nullopt;
}

// The characters above ASCII Windows-1251 has a byte for.
bool InCp1251(char32_t c) {
    // Built once, at the first call. The 128 bytes from 0x80 up, less 0x98, to which Windows-1251
    // gives no character, fill the 127 places exactly.
    static const std::array<char32_t, 127> kUpper = [] {
        std::array<char32_t, 127> upper{};
        std::size_t at = 0;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            if (byte != 0x98) {
                upper[at++] = Cp1251ToUnicode(static_cast<unsigned char>(byte));
            }
        }
        // The order of the bytes is not that of the code points: 0x80 is U+0402, but 0xA0 is
        // U+00A0. binary_search needs them sorted.
        std::sort(upper.begin(), upper.end());
        return upper;
    }();
    return c < 0x80 || std::binary_search(kUpper.begin(), kUpper.end(), c);
}

// The character of the UTF-8 sequence of `length` bytes at `at`.
char32_t CharacterAt(std::string_view utf8, std::size_t at, std::size_t length) {
    // Through unsigned char, since a plain char may be signed and a byte above 0x7F would then
    // widen to a negative number.
    const auto byte = [&utf8, at](std::size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
    switch (length) {
        case 1:
            return byte(0);
        case 2:
            // The lead byte gives its low five bits and the next byte six: D0 96 is 0x10 << 6 |
            // 0x16 = 0x416, the letter Ж. The longer forms work alike, with fewer bits from the
            // lead. The caller must make sure that `length` bytes are there.
            return ((byte(0) & 0x1FU) << 6) | (byte(1) & 0x3FU);
        case 3:
            return ((byte(0) & 0x0FU) << 12) | ((byte(1) & 0x3FU) << 6) | (byte(2) & 0x3FU);
        default:
            return ((byte(0) & 0x07U) << 18) | ((byte(1) & 0x3FU) << 12) | ((byte(2) & 0x3FU) << 6) |
                   (byte(3) & 0x3FU);
    }
}

}  // namespace

// Goes through the text once: the Greek pair first, then characters Windows-1251 can hold, which
// are kept, then the tables. "Łódź" becomes "Lodz". The result is still UTF-8, now limited to
// characters that have a byte in Windows-1251; turning it into those bytes is left to the caller.
// An empty text gives an empty string, not none.
std::optional<std::string> TransliterateToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // At least 1, whatever Utf8SequenceAt answers, so that the loop always moves on and comes
        // to its end.
        const std::size_t length = std::max<std::size_t>(Utf8SequenceAt(utf8, at), 1);
        const char32_t c = CharacterAt(utf8, at, length);
        // Asks for two more bytes because the Greek letters compared below take two bytes each.
        // Only an omicron without an accent begins the pair; ό goes through the table by itself.
        if ((c == U'ο' || c == U'Ο') && at + length + 1 < utf8.size()) {
            // Greek ου is one sound, ou.
            const std::size_t nextLength = std::max<std::size_t>(Utf8SequenceAt(utf8, at + length), 1);
            const char32_t next = CharacterAt(utf8, at + length, nextLength);
            if (next == U'υ' || next == U'ύ' || next == U'Υ' || next == U'Ύ') {
                // The two halves keep their own case: Ου gives "Ou" and ΟΥ gives "OU". Letter by
                // letter the table would have given "Oy" and "OY".
                out += c == U'ο' ? "o" : "O";
                out += next == U'Υ' || next == U'Ύ' ? "U" : "u";
                at += length + nextLength;
                continue;
            }
        }
        // Russian letters and ASCII go through here unchanged, copied as the UTF-8 bytes they came
        // in.
        if (InCp1251(c)) {
            out.append(utf8.substr(at, length));
        } else if (const std::optional<std::string_view> text = EntryFor(c)) {
            out.append(*text);
        } else {
            // One character with no equivalent, such as 中, fails the whole text, and what was
            // built so far is discarded; a caller never gets a half-converted text.
            return std::nullopt;
        }
        at += length;
    }
    return out;
}

}  // namespace tomewise
