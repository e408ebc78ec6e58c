// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A CSV file decoded to UTF-8: the encoding told from its bytes or named, and the code pages.
#include "import/csv_encoding.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "import/russian_letter_pairs.h"
#include "store/code_paths.h"
#include "store/cp1251.h"
#include "store/text_encoding.h"
#include "texts/import_text.h"

namespace tomewise {

namespace {

// The upper halves (0x80 .. 0xFF) of the two DOS and Unix code pages.
constexpr std::array<char16_t, 128> kKoi8r = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580, 0x2584,
    0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, 0x2264, 0x2265,
    0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555,
    0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401,
    0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E,
    0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437,
    0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};
// Indexed by byte - 0x80, like the table above. Both tables are full, so every byte decodes, and a
// wrongly chosen code page shows as wrong letters, not as an error.
constexpr std::array<char16_t, 128> kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The line of the file (from 1) the byte at `at` lies on.
std::size_t LineOf(std::string_view bytes, std::size_t at) {
    // Counts the line feeds before the byte, so one on the first line gives 1. A quoted field with
    // line breaks spans several such lines, so this can differ from the spreadsheet's row number.
    return 1 +
           static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
}

std::string Hex(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // The parameter is unsigned so that the shift gives an index from 0 to 15; a negative char
    // would index outside the digits.
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

std::string NotInEncoding(CsvEncoding encoding, std::string_view bytes, std::size_t at) {
    return FileNotInEncoding(EncodingName(encoding), LineOf(bytes, at)) +
           AtByte(Hex(static_cast<unsigned char>(bytes[at]))) + std::string(kSaveAdvice);
}

// `checked`: the bytes are already known to be UTF-8.
DecodedCsv Utf8File(std::string bytes, bool checked) {
    DecodedCsv decoded;
    if (!checked) {
        if (const std::size_t valid = Utf8ValidLength(bytes); valid < bytes.size()) {
            decoded.error = NotInEncoding(CsvEncoding::Utf8, bytes, valid);
            return decoded;
        }
    }
    decoded.utf8 = std::move(bytes);
    return decoded;
}

DecodedCsv Utf16File(std::string_view bytes, CsvEncoding encoding) {
    DecodedCsv decoded;
    decoded.encoding = encoding;
    const bool little = encoding == CsvEncoding::Utf16Le;
    const auto unit = [&bytes, little](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    std::size_t line = 1;
    const auto fail = [&decoded, &line, encoding]() {
        decoded.error = FileNotInEncoding(EncodingName(encoding), line) + std::string(kSaveAdvice);
        decoded.utf8.clear();
        return std::move(decoded);
    };
    const std::size_t whole = bytes.size() / 2 * 2;
    decoded.utf8.reserve(bytes.size());
    for (std::size_t at = 0; at < whole; at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (at + 2 >= whole) {
                return fail();
            }
            const char32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                return fail();
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return fail();
        }
        line += c == '\n' ? 1 : 0;
        AppendUtf8(decoded.utf8, c);
    }
    if (whole != bytes.size()) {
        return fail();  // half a character at the end
    }
    return decoded;
}

// Whether the eight bytes at `at` are all ASCII.
bool AsciiWord(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

DecodedCsv EightBitFile(std::string_view bytes, CsvEncoding encoding) {
    DecodedCsv decoded;
    decoded.encoding = encoding;
    // Every byte's UTF-8 form (at most three bytes), looked up once; an
    // empty one for a byte the code page has no character for.
    struct Form {
        std::array<char, 3> bytes{};
        std::size_t size = 0;
    };
    std::array<Form, 256> forms;
    for (int byte = 0; byte < 256; ++byte) {
        if (const std::optional<char32_t> c = EightBitCharacter(encoding, static_cast<unsigned char>(byte))) {
            std::string form;
            AppendUtf8(form, *c);
            Form& made = forms[static_cast<std::size_t>(byte)];
            made.size = form.size();
            std::copy(form.begin(), form.end(), made.bytes.begin());
        }
    }
    // Three bytes of UTF-8 at most for each, ASCII a word at a time (the
    // portable code takes every byte on its own).
    decoded.utf8.resize(bytes.size() * 3);
    char* const out = decoded.utf8.data();
    std::size_t written = 0;
    const bool words = !PortableCodeForced();
    for (std::size_t at = 0; at < bytes.size();) {
        if (words && at + 8 <= bytes.size() && AsciiWord(bytes.data() + at)) {
            std::memcpy(out + written, bytes.data() + at, 8);
            written += 8;
            at += 8;
            continue;
        }
        const Form& form = forms[static_cast<unsigned char>(bytes[at])];
        if (form.size == 0) {
            decoded.error = NotInEncoding(encoding, bytes, at);
            decoded.utf8.clear();
            return decoded;
        }
        std::memcpy(out + written, form.bytes.data(), form.size);
        written += form.size;
        ++at;
    }
    decoded.utf8.resize(written);
    return decoded;
}

// Most multi-byte sequences well formed: a UTF-8 file with a few bad bytes,
// not an 8-bit one (whose letters only now and then happen to pair up).
bool LooksLikeBrokenUtf8(std::string_view bytes) {
    std::size_t good = 0;
    std::size_t bad = 0;
    const bool fast = !PortableCodeForced();
    for (std::size_t at = 0; at < bytes.size();) {
        // Plain ASCII a word at a time, two-byte sequences on the spot.
        if (fast && at + 8 <= bytes.size() && AsciiWord(bytes.data() + at)) {
            at += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (fast && lead < 0x80) {
            ++at;
            continue;
        }
        const bool continued =
            at + 1 < bytes.size() && (static_cast<unsigned char>(bytes[at + 1]) & 0xC0U) == 0x80U;
        if (fast && !continued) {
            ++bad;  // no byte past 0x7F stands alone (an 8-bit file's letters mostly)
            ++at;
            continue;
        }
        if (fast && lead >= 0xC2 && lead <= 0xDF) {
            ++good;
            at += 2;
            continue;
        }
        const std::size_t length = Utf8SequenceAt(bytes, at);
        if (length == 0) {
            ++bad;
            ++at;
        } else {
            good += length > 1 ? 1 : 0;
            at += length;
        }
    }
    return good > bad;
}

// UTF-16 saved without its mark: text whose every other byte is the high
// byte of a character of the blocks a catalogue's text is in (zero for
// Latin letters, digits, separators and line ends, 0x04 for Cyrillic, 0x20
// and 0x21 for dashes, quotes and №), on the side the zeros are. A stray
// zero byte in an 8-bit or UTF-8 file is no such thing: that file is read
// as it is and its zero refused.
std::optional<CsvEncoding> UnmarkedUtf16(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) {
        return std::nullopt;
    }
    std::array<std::size_t, 2> zeros{};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        zeros[at % 2] += bytes[at] == '\0' ? 1 : 0;
    }
    const std::size_t high = zeros[1] > zeros[0] ? 1 : 0;  // little-endian: the high bytes are odd
    std::size_t units = 0;
    std::size_t textual = 0;
    for (std::size_t at = high; at < bytes.size(); at += 2) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        ++units;
        textual += byte == 0x00 || byte == 0x04 || byte == 0x20 || byte == 0x21 ? 1 : 0;
    }
    if (textual * 4 < units * 3) {
        return std::nullopt;
    }
    return high == 1 ? CsvEncoding::Utf16Le : CsvEncoding::Utf16Be;
}

// What the detector makes of the bytes ("WINDOWS-1251", "KOI8-R", ...);
// empty when it cannot tell. A sample of a few megabytes is plenty.
std::string DetectorVerdict(std::string_view bytes) {
    constexpr std::size_t kSample = std::size_t{4} << 20;
    // The smart pointer frees the detector on every return below. uchardet_t is itself a pointer
    // type, hence the remove_pointer.
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                            uchardet_delete);
    if (!detector) {
        return {};
    }
    if (uchardet_handle_data(detector.get(), bytes.data(), std::min(bytes.size(), kSample)) != 0) {
        return {};
    }
    // The detector settles its verdict when told the data has ended, so this comes before asking
    // for the charset.
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    // Copied into a string because the charset's characters belong to the detector, which is freed
    // on return.
    return charset == nullptr ? std::string() : std::string(charset);
}

// Makes spellings such as "windows-1251" and "Windows 1251" both come out as "WINDOWS1251".
// Letters outside ASCII are kept as they are.
std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c != '-' && c != '_' && c != ' ') {
            folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return folded;
}

// Which of the three Russian code pages the bytes are in, or none when that
// cannot be told. The reading whose letters pair up as in Russian words
// wins (see ScoreRussianReading); when two read equally well, Windows-1251
// is preferred, then the detector's verdict; when no reading holds a pair
// of Russian letters, or none scores above zero, the detector alone decides,
// and only for one of the three.
std::optional<CsvEncoding> EightBitEncoding(std::string_view bytes, std::string_view verdict) {
    std::optional<CsvEncoding> detected;
    if (verdict == "WINDOWS-1251") {
        detected = CsvEncoding::Cp1251;
    } else if (verdict == "KOI8-R") {
        detected = CsvEncoding::Koi8r;
    } else if (verdict == "IBM866") {
        detected = CsvEncoding::Cp866;
    }
    constexpr std::array<CsvEncoding, 3> kPages = {CsvEncoding::Cp1251, CsvEncoding::Koi8r,
                                                   CsvEncoding::Cp866};
    std::array<RussianReading, 3> readings{};
    int best = 0;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        readings[i] = ScoreRussianReading(bytes, kPages[i]);
        if (readings[i].score > readings[best].score) {
            best = static_cast<int>(i);
        }
    }
    const RussianReading& top = readings[static_cast<std::size_t>(best)];
    if (top.pairs == 0 || top.score <= 0) {
        return detected;
    }
    std::vector<CsvEncoding> tied;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (readings[i].score == top.score) {
            tied.push_back(kPages[i]);
        }
    }
    const auto among = [&tied](std::optional<CsvEncoding> page) {
        return page && std::find(tied.begin(), tied.end(), *page) != tied.end();
    };
    if (among(CsvEncoding::Cp1251)) {
        return CsvEncoding::Cp1251;
    }
    if (tied.size() == 1) {
        return tied.front();
    }
    return among(detected) ? detected : std::nullopt;
}

}  // namespace

// The names returned here are also understood by EncodingFromName, so what a message shows can be
// given back as a choice.
std::string_view EncodingName(CsvEncoding encoding) {
    switch (encoding) {
        case CsvEncoding::Utf8:
            return "UTF-8";
        case CsvEncoding::Utf16Le:
            return "UTF-16LE";
        case CsvEncoding::Utf16Be:
            return "UTF-16BE";
        case CsvEncoding::Cp1251:
            return "Windows-1251";
        case CsvEncoding::Koi8r:
            return "KOI8-R";
        case CsvEncoding::Cp866:
            return "CP866";
    }
    return {};
}

std::optional<CsvEncoding> EncodingFromName(std::string_view name) {
    const std::string folded = Folded(name);
    struct Alias {
        std::string_view name;
        CsvEncoding encoding;
    };
    // Aliases must be in the form Folded produces, upper case without hyphens, underscores or
    // spaces, or they would never match.
    constexpr Alias kAliases[] = {
        {"UTF8", CsvEncoding::Utf8},       {"UTF16LE", CsvEncoding::Utf16Le},
        {"UTF16BE", CsvEncoding::Utf16Be}, {"WINDOWS1251", CsvEncoding::Cp1251},
        {"CP1251", CsvEncoding::Cp1251},   {"KOI8R", CsvEncoding::Koi8r},
        {"CP866", CsvEncoding::Cp866},     {"IBM866", CsvEncoding::Cp866},
    };
    for (const Alias& alias : kAliases) {
        if (folded == alias.name) {
            return alias.encoding;
        }
    }
    return std::nullopt;
}

std::optional<char32_t> EightBitCharacter(CsvEncoding encoding, unsigned char byte) {
    // The lower half is ASCII in all three code pages, so the tables hold the upper half alone.
    if (byte < 0x80) {
        return byte;
    }
    switch (encoding) {
        case CsvEncoding::Cp1251:
            // Windows-1251 leaves this byte unassigned, and the caller reports it as an error.
            if (byte == 0x98) {
                return std::nullopt;
            }
            return Cp1251ToUnicode(byte);
        case CsvEncoding::Koi8r:
            return kKoi8r[byte - 0x80];
        case CsvEncoding::Cp866:
            return kCp866[byte - 0x80];
        case CsvEncoding::Utf8:
        case CsvEncoding::Utf16Le:
        case CsvEncoding::Utf16Be:
            // In these encodings a byte from 0x80 up is no character by itself.
            break;
    }
    return std::nullopt;
}

DecodedCsv DecodeCsvBytes(std::string bytes, std::optional<CsvEncoding> forced) {
    const std::string_view view = bytes;
    const bool utf8Mark = view.starts_with("\xEF\xBB\xBF");
    const bool littleMark = view.starts_with("\xFF\xFE");
    const bool bigMark = view.starts_with("\xFE\xFF");
    bool checkedUtf8 = false;
    if (!forced) {
        if (littleMark) {
            forced = CsvEncoding::Utf16Le;
        } else if (bigMark) {
            forced = CsvEncoding::Utf16Be;
        } else if (const std::optional<CsvEncoding> utf16 = utf8Mark ? std::nullopt : UnmarkedUtf16(view)) {
            forced = utf16;
        } else if (utf8Mark) {
            forced = CsvEncoding::Utf8;
        } else if (IsValidUtf8(view)) {
            forced = CsvEncoding::Utf8;
            checkedUtf8 = true;
        } else if (LooksLikeBrokenUtf8(view)) {
            return Utf8File(std::move(bytes), false);  // names the first bad byte
        }
    }
    if (!forced) {
        const std::string verdict = DetectorVerdict(view);
        forced = EightBitEncoding(view, verdict);
        if (!forced) {
            DecodedCsv unsure;
            unsure.error = EncodingUnsure(verdict);
            return unsure;
        }
    }
    DecodedCsv decoded;
    switch (*forced) {
        case CsvEncoding::Utf8:
            if (utf8Mark) {
                bytes.erase(0, 3);
            }
            // Without its mark the rest is UTF-8 as well.
            decoded = Utf8File(std::move(bytes), checkedUtf8);
            break;
        case CsvEncoding::Utf16Le:
        case CsvEncoding::Utf16Be: {
            const bool marked = *forced == CsvEncoding::Utf16Le ? littleMark : bigMark;
            decoded = Utf16File(view.substr(marked ? 2 : 0), *forced);
            break;
        }
        case CsvEncoding::Cp1251:
        case CsvEncoding::Koi8r:
        case CsvEncoding::Cp866:
            decoded = EightBitFile(view, *forced);
            break;
    }
    // No CSV text holds a zero character, whatever the encoding.
    if (const std::size_t zero = decoded.utf8.find('\0'); !decoded.error && zero != std::string::npos) {
        decoded.error = ZeroByteInFile(LineOf(decoded.utf8, zero), EncodingName(decoded.encoding));
        decoded.utf8.clear();
    }
    return decoded;
}

}  // namespace tomewise
