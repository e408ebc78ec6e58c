// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The encodings a CSV file is read in, their names, and the file decoded to UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewise {

// The encodings a CSV file is read in.
enum class CsvEncoding { Utf8, Utf16Le, Utf16Be, Cp1251, Koi8r, Cp866 };

// The encoding's usual name ("UTF-8", "Windows-1251", "KOI8-R", ...).
std::string_view EncodingName(CsvEncoding encoding);

// The encoding a name given on the command line means, in any case and with
// or without dashes ("utf8", "cp1251", "windows-1251", "koi8-r", "ibm866").
std::optional<CsvEncoding> EncodingFromName(std::string_view name);

// A CSV file's text as UTF-8, or why it cannot be read (Russian).
struct DecodedCsv {
    CsvEncoding encoding = CsvEncoding::Utf8;
    std::string utf8;
    std::optional<std::string> error;
};

// Decides the encoding of the whole file from its bytes, unless `forced`
// names it: a byte-order mark first (UTF-8, UTF-16 LE or BE, the mark
// dropped), then UTF-16 when its high bytes show it without its mark, then
// UTF-8 when every byte fits it; a file that is mostly UTF-8 with a few bad
// bytes is refused as broken UTF-8 rather than read as an 8-bit code page.
// Otherwise one of Windows-1251, KOI8-R and CP866 is chosen by which reading
// gives Russian letter pairs, Windows-1251 when it reads as well as another,
// with the statistical detector's verdict beside it (see EightBitEncoding in
// the source); a file none of them reads as Russian is refused unless the
// detector names one of the three. A file that is not valid in the chosen
// encoding is refused with its first bad line, and so is one that holds a
// zero character (NUL), which no CSV text does, naming the encoding it was
// read in. `bytes` is taken over, so a UTF-8 file is not copied.
DecodedCsv DecodeCsvBytes(std::string bytes, std::optional<CsvEncoding> forced);

// The Unicode character of one byte of an 8-bit encoding; none for a byte
// the encoding leaves undefined (0x98 of Windows-1251).
std::optional<char32_t> EightBitCharacter(CsvEncoding encoding, unsigned char byte);

}  // namespace tomewise
