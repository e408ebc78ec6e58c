// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Telling the encoding of a CSV file from its bytes; the files of each
// encoding come from the C library's iconv.

#include "import/csv_encoding.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif

#include <string>
#include <vector>

#include "iconv_bytes.h"
#include "store/code_paths.h"

namespace tomewise {
namespace {

using namespace std::string_literals;

using testing::Iconv;

const std::string kSample =
    "Автор;Название;Год;Жанр;Полка\r\n"
    "Толстой Л.Н.;Война и мир;1978;Роман;Полка 1\r\n"
    "Пушкин А.С.;Евгений Онегин;1999;Поэзия;Полка 2\r\n";

TEST(CsvEncodingTest, EveryEncodingIsToldFromItsBytesAndReadBack) {
    struct Case {
        const char* iconvName;
        std::string prefix;  // a byte-order mark
        CsvEncoding expected;
    };
    // UTF-16 comes with and without its mark. Without one the byte order shows in the bytes alone:
    // ";" is 3B 00 in UTF-16LE and 00 3B in UTF-16BE.
    const std::vector<Case> cases = {
        {"UTF-8", "", CsvEncoding::Utf8},
        {"UTF-8", "\xEF\xBB\xBF", CsvEncoding::Utf8},
        {"UTF-16LE", "\xFF\xFE", CsvEncoding::Utf16Le},
        {"UTF-16BE", "\xFE\xFF", CsvEncoding::Utf16Be},
        {"UTF-16LE", "", CsvEncoding::Utf16Le},
        {"UTF-16BE", "", CsvEncoding::Utf16Be},
        {"CP1251", "", CsvEncoding::Cp1251},
        {"KOI8-R", "", CsvEncoding::Koi8r},
        {"CP866", "", CsvEncoding::Cp866},
    };
    for (const Case& c : cases) {
        // std::nullopt leaves the choice to the detector. The prefix is put before the converted
        // bytes, and the result is compared with the sample without it, so a mark must be dropped
        // from the text.
        const DecodedCsv decoded = DecodeCsvBytes(c.prefix + Iconv(kSample, c.iconvName), std::nullopt);
        ASSERT_FALSE(decoded.error) << c.iconvName << ": " << *decoded.error;
        EXPECT_EQ(decoded.encoding, c.expected) << c.iconvName;
        EXPECT_EQ(decoded.utf8, kSample) << c.iconvName;
    }
}

// The C library's iconv is the oracle of every byte; Windows' code pages
// differ from it in the unassigned bytes, so this runs where iconv is.
#ifndef _WIN32
TEST(CsvEncodingTest, EveryByteOfTheEightBitTablesMatchesIconv) {
    for (const auto& [encoding, name] :
         {std::pair{CsvEncoding::Cp1251, "CP1251"}, std::pair{CsvEncoding::Koi8r, "KOI8-R"},
          std::pair{CsvEncoding::Cp866, "CP866"}}) {
        // The byte order is part of the name, so iconv writes no mark before the character, and
        // its four bytes fill `out` as a little-endian machine holds a char32_t.
        iconv_t cd = iconv_open("UTF-32LE", name);
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        for (int byte = 0; byte < 256; ++byte) {
            char in = static_cast<char>(byte);
            // iconv moves the pointers and lowers the counts it is given, so all four are set anew
            // for every byte.
            char* inAt = &in;
            std::size_t inLeft = 1;
            char32_t out = 0;
            char* outAt = reinterpret_cast<char*>(&out);
            std::size_t outLeft = sizeof out;
            // iconv returns -1 for a byte the encoding does not assign, such as 0x98 in CP1251;
            // EightBitCharacter must then give no character either.
            const bool known = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
            const std::optional<char32_t> ours =
                EightBitCharacter(encoding, static_cast<unsigned char>(byte));
            EXPECT_EQ(ours.has_value(), known) << name << " byte " << byte;
            // The characters are compared where both sides have one; a byte known to one side
            // alone has already failed the check above.
            if (known && ours) {
                EXPECT_EQ(*ours, out) << name << " byte " << byte;
            }
        }
        iconv_close(cd);
    }
}

#endif

TEST(CsvEncodingTest, BrokenOrUnsureFilesAreRefusedNamingTheProblem) {
    struct Case {
        const char* name;
        // A std::string, because some cases hold zero bytes: their literals carry the "s" suffix,
        // without which the text would end at the first zero.
        std::string bytes;
        std::string error;  // a part of the message
    };
    // 0xC0 occurs nowhere in valid UTF-8. One such byte in a text that is otherwise UTF-8 must be
    // reported as broken UTF-8 and not turn the whole file into some 8-bit encoding.
    std::string strayByte = kSample + "Чехов А.П.;Рассказы\xC0;1985;Рассказы;Полка 1\r\n";
    const std::vector<Case> cases = {
        {"one stray byte in UTF-8", strayByte, "файл не в кодировке UTF-8: строка файла 4, байт 0xC0"},
        {"the same after a byte-order mark", "\xEF\xBB\xBF" + strayByte, "UTF-8: строка файла 4"},
        {"half a character of UTF-16", "\xFF\xFE" + Iconv("a,b\n", "UTF-16LE") + "x", "UTF-16LE"},
        {"an unpaired surrogate",
         "\xFF\xFE"
         "a\0\n\0\x00\xD8"
         ",\0"s,
         "UTF-16LE: строка файла 2"},
        {"Latin-1 is no encoding of a Russian catalogue", Iconv("Autor,Titel\nMüller,Straße\n", "LATIN1"),
         "не удалось надёжно определить кодировку файла"},
        {"one zero byte in ASCII is no UTF-16", "a,b\n1,\0x\n2,y\n"s,
         "в файле нулевой байт (NUL), какого не бывает в тексте: строка файла 2, файл прочитан в кодировке "
         "UTF-8"},
        {"nor a few in a KOI8-R file", Iconv(kSample, "KOI8-R") + "\0\0\r\n"s,
         "строка файла 4, файл прочитан в кодировке KOI8-R"},
        {"the byte Windows-1251 lacks", Iconv(kSample, "CP1251") + "\x98\r\n",
         "Windows-1251: строка файла 4"},
    };
    for (const Case& c : cases) {
        std::optional<CsvEncoding> forced;
        // This picks the last case by the start of its name. It fixes the encoding, so the message
        // has to come from reading as Windows-1251; the other cases go through the detector.
        if (std::string(c.name).starts_with("the byte")) forced = CsvEncoding::Cp1251;
        const DecodedCsv decoded = DecodeCsvBytes(c.bytes, forced);
        ASSERT_TRUE(decoded.error) << c.name;
        EXPECT_NE(decoded.error->find(c.error), std::string::npos) << c.name << ": " << *decoded.error;
        // A refused file yields no text at all, not the part before the bad byte, so a caller
        // cannot take half a file for a whole one.
        EXPECT_EQ(decoded.utf8, "") << c.name;
    }
}

// A long file whose plain ASCII runs end at every offset of a word, in each
// encoding, on the widest code and on the portable code: read back whole,
// and a stray byte in its UTF-8 form named where it is.
class CsvEncodingCodePathTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { ForcePortableCode(GetParam()); }
    // The setting is not part of the fixture and would last beyond the test, so the widest code is
    // put back for whatever runs next.
    void TearDown() override { ForcePortableCode(false); }
};

TEST_P(CsvEncodingCodePathTest, LongFilesReadTheSameOnEveryCodePath) {
    std::string text = "Автор;Название;Год;Жанр;Полка\r\n";
    // The ASCII run before «Война» is a space, the x's and a semicolon, so in UTF-8 it grows from
    // 2 to 42 bytes, one byte a line.
    for (std::size_t run = 0; run <= 40; ++run) {
        text += "Толстой " + std::string(run, 'x') + ";Война и мир;1978;Роман;Полка " + std::to_string(run) +
                "\r\n";
    }
    for (const char* name : {"UTF-8", "UTF-16LE", "CP1251", "KOI8-R", "CP866"}) {
        const DecodedCsv decoded = DecodeCsvBytes(Iconv(text, name), std::nullopt);
        ASSERT_FALSE(decoded.error) << name << ": " << *decoded.error;
        EXPECT_EQ(decoded.utf8, text) << name;
    }
    // Takes the values 1, 14, 27 and 40, so the stray byte comes after ASCII runs of quite
    // different lengths.
    for (std::size_t line = 1; line <= 40; line += 13) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < line; ++i) at = text.find('\n', at) + 1;
        const std::size_t cut = text.find(';', at) + 1;
        // 0xD0 opens a two-byte character, but the byte after it is the 0xD0 of «В» (D0 92), which
        // cannot continue one. The first of the two is the one to be named.
        const std::string broken = text.substr(0, cut) + "\xD0" + text.substr(cut);
        const DecodedCsv decoded = DecodeCsvBytes(broken, std::nullopt);
        ASSERT_TRUE(decoded.error) << line;
        EXPECT_NE(decoded.error->find("UTF-8: строка файла " + std::to_string(line + 1) + ", байт 0xD0"),
                  std::string::npos)
            << *decoded.error;
    }
}

INSTANTIATE_TEST_SUITE_P(CodePaths, CsvEncodingCodePathTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter is what SetUp passes to ForcePortableCode, so true is
                             // the portable run; the word ends the test's name in the output.
                             return info.param ? "Portable" : "Widest";
                         });

TEST(CsvEncodingTest, AGivenEncodingOverridesTheDetector) {
    const std::string koi8 = Iconv(kSample, "KOI8-R");
    // Reading KOI8-R as Windows-1251 gives no error, since the sample's Cyrillic bytes lie in
    // 0xC0..0xFF, where Windows-1251 has letters too. A wrong encoding given by the caller
    // therefore yields wrong letters and not a refusal.
    const DecodedCsv asCp1251 = DecodeCsvBytes(koi8, CsvEncoding::Cp1251);
    ASSERT_FALSE(asCp1251.error);
    EXPECT_NE(asCp1251.utf8, kSample);
    for (const char* name : {"koi8-r", "KOI8R", "Koi8_R"}) {
        EXPECT_EQ(EncodingFromName(name), CsvEncoding::Koi8r) << name;
    }
    EXPECT_EQ(EncodingFromName("cp1251"), CsvEncoding::Cp1251);
    EXPECT_EQ(EncodingFromName("windows-1251"), CsvEncoding::Cp1251);
    EXPECT_EQ(EncodingFromName("ibm866"), CsvEncoding::Cp866);
    EXPECT_EQ(EncodingFromName("latin1"), std::nullopt);
}

}  // namespace
}  // namespace tomewise
