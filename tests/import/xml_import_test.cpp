// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import run on Tellico and GCstar files: the documented layouts
// (tests/import/sources), and a table of hostile XML and zip files, each
// refused with the catalogue left as it was.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using namespace std::string_literals;
using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

// Runs the import program on XML and zip input and checks either the books it brings or that a
// refusal leaves the catalogue untouched. Fixtures are copied under a name without a telling
// extension; the bad files are built in memory, with ZipBytes laying out archives from ZipMember
// records through Crc32, Put16 and Put32. ImportBytes writes such bytes to a file and hands over
// to Import, which runs the program against a separate catalogue directory. Each test must call
// WriteCatalogue before a run, as the fixture has no SetUp, and Files gives the picture compared
// before and after.
const std::filesystem::path kSources = TOMEWISE_SOURCE_FILES;

// Goes bit by bit, lowest bit first, without a table. Empty input gives 0, since the starting
// value of all ones is inverted at the end.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        // The cast keeps a byte of 0x80 or more from becoming negative where char is signed and
        // flipping the upper 24 bits as well.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0U - (crc & 1U) is all ones when the bit about to leave is 1 and zero when it is 0,
            // so the polynomial is mixed in only for a 1, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// Zip numbers are little-endian: 0x4B50 goes out as 50 4B. Bits above the lower sixteen are
// dropped.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so the local header signature 0x04034B50 becomes 50 4B 03 04.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One member of a zip archive written by hand (stored, not compressed), and
// what is said of it, so that an archive can lie.
struct ZipMember {
    // The test cases fill these fields by position, so their order must stay.
    std::string name;
    std::string data;
    std::int64_t declaredSize = -1;  // -1: the true size
    bool badChecksum = false;
    // Sets only flag bit 0, the encryption mark; the data stays plain.
    bool encrypted = false;
};

// Each member's header and data come first, then the central directory, then the end record. The
// directory is gathered in its own string during the same pass, because its place is known only
// when all members are written. Offsets come from the true length of the archive, so a false
// declaredSize does not misplace the members after it.
std::string ZipBytes(const std::vector<ZipMember>& members) {
    std::string archive;
    std::string directory;
    for (const ZipMember& member : members) {
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const std::uint32_t crc = Crc32(member.data) ^ (member.badChecksum ? 1U : 0U);
        const auto size =
            static_cast<std::uint32_t>(member.declaredSize < 0 ? member.data.size() : member.declaredSize);
        const std::uint32_t flags = member.encrypted ? 1U : 0U;
        // Writes both kinds of header, so their common fields cannot disagree. The central one has
        // extra fields: the version that made the archive near the start, and comment length,
        // disk, attributes and offset before the name.
        const auto header = [&](std::string& out, bool central) {
            Put32(out, central ? 0x02014B50U : 0x04034B50U);
            if (central) {
                Put16(out, 20);
            }
            Put16(out, 20);
            Put16(out, flags);
            Put16(out, 0);  // stored
            Put16(out, 0);
            // The date field has day and month in its low bits, both counted from 1: 0x21 is 1 *
            // 32 + 1, the first day of the first month.
            Put16(out, 0x21);
            Put32(out, crc);
            Put32(out, size);  // compressed: stored, the same
            Put32(out, size);
            Put16(out, static_cast<std::uint32_t>(member.name.size()));
            Put16(out, 0);
            if (central) {
                Put16(out, 0);
                Put16(out, 0);
                Put16(out, 0);
                Put32(out, 0);
                Put32(out, offset);
            }
            out += member.name;
        };
        header(archive, false);
        archive += member.data;
        header(directory, true);
    }
    // Must be taken before the directory is appended, as the end record has to point at its start.
    const auto directoryAt = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054B50U);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(members.size()));
    Put16(archive, static_cast<std::uint32_t>(members.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryAt);
    Put16(archive, 0);
    return archive;
}

const std::string kOneBook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"12\">\n"
    " <collection title=\"x\" type=\"2\">\n"
    "  <entry id=\"1\"><title>T</title><authors><author>A</author></authors><pub_year>1</pub_year></entry>\n"
    " </collection>\n"
    "</tellico>\n";

class XmlImportTest : public ::testing::Test {
  protected:
    void WriteCatalogue() {
        dir.Write("bBook.tmw", "0\r\n");
        dir.Write("bJanr.tmw", Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n"));
        dir.Write("bPolka.tmw", Cp(u"1\r\n0$Полка 1\r\n1$Кабинет\r\n"));
    }
    // Takes all the files and not only the three tables, so that a file added or lost in a refused
    // run shows as a difference too.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : dir.Listing()) files[name] = dir.Read(name);
        return files;
    }
    ProgramRun Import(const std::filesystem::path& file, std::vector<std::string> args = {}) {
        args.push_back(file.string());
        return testing::RunProgram(TOMEWISE_IMPORT_PATH, args, dir.path());
    }
    ProgramRun ImportBytes(const std::string& bytes, std::vector<std::string> args = {}) {
        // The messages expected below begin with this name. The file lies in scratch and not in
        // dir, so the input stays out of Files.
        scratch.Write("in.dat", bytes);
        return Import(scratch.path() / "in.dat", std::move(args));
    }

    TempCatalogueDir dir;
    TempCatalogueDir scratch;
};

TEST_F(XmlImportTest, TellicoAndGcstarFilesBringTheirBooksGenresAndShelves) {
    struct Case {
        const char* fixture;
        std::string out;
        std::string books;
    };
    const std::string onegin = Cp(u"1\r\n1$Пушкин А.С.$Евгений Онегин$1999$1$1\r\n");
    const std::string oneginOut =
        "Источник: Tellico\n"
        "не перенесено: серии у 1 книги, издательство у 1 книги, обложки у 1 книги\n"
        "Добавлено книг: 1 (номера 1..1).\n";
    // The two version 12 fixtures must give the same row and the same report. Genre and shelf are
    // numbers from the tables: 1 and 1 in that row are «Поэзия» and «Кабинет».
    const std::vector<Case> cases = {
        {"tellico_v11.xml",
         "Источник: Tellico\n"
         "Текст не из Windows-1251 заменён (книг: 1):\n"
         "  строка 38: «Les Misérables» → «Les Miserables»\n"
         "не перенесено: ISBN у 1 книги, оценки у 1 книги, отзывы и заметки у 1 книги, выдача у 1 книги, "
         "списки и метки у 1 книги\n"
         "Добавлено книг: 3 (номера 1..3).\n",
         Cp(u"3\r\n1$Толстой Л.Н.$Война и мир$1978$0$1\r\n2$Ильф И., Петров Е.$Двенадцать "
            u"стульев$1928$0$0\r\n"
            u"3$Hugo V.$Les Miserables$1862$0$0\r\n")},
        {"tellico_v12.xml", oneginOut, onegin},
        {"tellico_v12.tc", oneginOut, onegin},
        {"gcstar_books.gcs",
         "Источник: GCstar\n"
         "Текст не из Windows-1251 заменён (книг: 1):\n"
         "  строка 60: «Καβάφης» → «Kavafis», «Σονέτα» → «Soneta»\n"
         "не перенесено: ISBN у 1 книги, оценки у 1 книги, отзывы и заметки у 1 книги, серии у 1 книги, "
         "издательство у 1 книги, обложки у 1 книги, выдача у 1 книги\n"
         "Добавлено книг: 3 (номера 1..3).\n",
         Cp(u"3\r\n1$Булгаков М.А.$Мастер и Маргарита$1967$0$0\r\n2$Андерсен Х.К., Гримм "
            u"Я.$Сказки$1990$2$1\r\n"
            u"3$Kavafis$Soneta$0$0$0\r\n")},
    };
    for (const Case& c : cases) {
        WriteCatalogue();
        // Told by content: the file is copied under a name that says nothing.
        std::filesystem::copy_file(kSources / c.fixture, scratch.path() / "catalogue.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        const ProgramRun run = Import(scratch.path() / "catalogue.dat");
        ASSERT_EQ(run.status, 0) << c.fixture << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.fixture;
        EXPECT_EQ(dir.Read("bBook.tmw"), c.books) << c.fixture;
    }
}

TEST_F(XmlImportTest, HostileAndMalformedFilesAreRefusedAndNothingChanges) {
    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n]>\n"
        "<tellico syntaxVersion=\"11\"><collection type=\"2\"><entry><title>&lol2;</title></entry>"
        "</collection></tellico>\n";
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE tellico [ <!ENTITY xxe SYSTEM \"file:///etc/passwd\"> ]>\n"
        "<tellico syntaxVersion=\"11\"><collection type=\"2\"><entry><title>&xxe;</title></entry>"
        "</collection></tellico>\n";
    const std::string undeclared =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE tellico PUBLIC \"-//Robby Stephenson/DTD Tellico V11.0//EN\" "
        "\"http://periapsis.org/tellico/dtd/v11/tellico.dtd\">\n"
        "<tellico syntaxVersion=\"11\"><collection type=\"2\"><entry><title>&nbsp;</title></entry>"
        "</collection></tellico>\n";
    // None of the hundred elements is closed, so the depth must be noticed before the end of the
    // file for the expected message to appear.
    std::string deep = "<tellico syntaxVersion=\"11\">";
    for (int i = 0; i < 100; ++i) deep += "<a>";
    struct Case {
        const char* name;
        std::string bytes;
        std::string said;  // a part of the message
        std::vector<std::string> args = {};
    };
    // Several results follow from byte counts. The cut after 150 bytes of kOneBook falls inside
    // the entry start tag. 0x50000000 is 1280 MiB, over the limit of 1024, though the archive
    // itself is tiny. Of the 60 bytes kept in the cut archive 30 are the fixed header and 11 the
    // name, so 19 bytes of data remain and the end record is lost. In the broken XML column 34 is
    // the name in the closing tag, counted inside the member.
    const std::vector<Case> cases = {
        {"entity expansion (billion laughs)", laughs,
         "in.dat, строка 2, столбец 16: объявление типа документа (DTD) с внутренними объявлениями не "
         "принимается"},
        {"an external entity", external, "(DTD) с внутренними объявлениями не принимается"},
        {"an entity the unread DTD would declare", undeclared,
         "in.dat, строка 3, столбец 70 (в элементе <title>): ссылка на неизвестную сущность «&nbsp;»"},
        {"a tag never closed",
         "<tellico syntaxVersion=\"11\">\n<collection type=\"2\">\n<entry>\n</tellico>\n",
         "in.dat, строка 4, столбец 3 (в элементе <entry>): закрывающий тег не соответствует открытому "
         "элементу"},
        {"the end cut off", kOneBook.substr(0, 150), "разметка не закрыта до конца файла"},
        {"nesting without end", deep, "элементы вложены глубже 64 уровней"},
        {"another root", "<html><body/></html>", "корневой элемент <html> — это не файл Tellico и не GCstar"},
        {"an old Tellico", "<tellico syntaxVersion=\"10\"><collection type=\"2\"/></tellico>",
         "версия разметки Tellico «10» не поддерживается (поддерживаются 11 и 12)"},
        {"a Tellico collection of videos", "<tellico syntaxVersion=\"11\"><collection type=\"3\"/></tellico>",
         "коллекция Tellico типа 3 — не книги"},
        {"no collection", "<tellico syntaxVersion=\"11\"/>", "в файле Tellico нет коллекции"},
        {"a GCstar collection of films", "<collection type=\"GCfilms\"><item title=\"x\"/></collection>",
         "коллекция GCstar «GCfilms» — не книги"},
        {"GCstar forced on Tellico",
         kOneBook,
         "это не файл GCstar: корневой элемент <tellico>",
         {"--from", "gcstar"}},
        {"a stray byte", "<tellico syntaxVersion=\"11\">\xFF</tellico>", "недопустимый знак разметки"},
        {"an archive without tellico.xml",
         ZipBytes({{"../../tellico.xml", kOneBook}, {"/etc/tellico.xml", kOneBook}}),
         "в архиве нет файла tellico.xml"},
        {"a member declared over a gigabyte", ZipBytes({{"tellico.xml", kOneBook, std::int64_t{0x50000000}}}),
         "в архиве больше 1024 МиБ"},
        {"a member longer than declared", ZipBytes({{"tellico.xml", kOneBook, 100}}),
         "файл tellico.xml в архиве повреждён"},
        {"a wrong checksum", ZipBytes({{"tellico.xml", kOneBook, -1, true}}),
         "в архиве повреждён (не сходится длина или контрольная сумма)"},
        {"an encrypted member", ZipBytes({{"tellico.xml", kOneBook, -1, false, true}}),
         "в архиве зашифрован"},
        {"a cut archive", ZipBytes({{"tellico.xml", kOneBook}}).substr(0, 60),
         "файл не читается как архив zip"},
        {"XML broken inside the archive",
         ZipBytes({{"tellico.xml", "<tellico syntaxVersion=\"11\"><a></b>"}}),
         "in.dat, tellico.xml, строка 1, столбец 34 (в элементе <a>): закрывающий тег"},
        {"a field too long",
         "<collection type=\"GCbooks\"><item title=\"" + std::string(5000, 'x') +
             "\"><authors><line><col>A</col></line></authors></item></collection>",
         "in.dat, строка 1, столбец «title»: текст длиннее 179 символов"},
    };
    for (const Case& c : cases) {
        WriteCatalogue();
        const auto before = Files();
        const ProgramRun run = ImportBytes(c.bytes, c.args);
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.out;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ":\n" << run.err;
        EXPECT_NE(run.err.find("ничего не импортировано"), std::string::npos) << c.name << ":\n" << run.err;
        EXPECT_EQ(Files(), before) << c.name;
    }
}

TEST_F(XmlImportTest, AWindows1251DeclaredFileIsReadInIt) {
    WriteCatalogue();
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<collection type=\"GCbooks\">"
        "<item title=\"" +
        Cp(u"Ёлка") + "\" location=\"" + Cp(u"Кабинет") + "\"><authors><line><col>" + Cp(u"Чехов") +
        "</col></line></authors></item></collection>\n";
    const ProgramRun run = ImportBytes(xml);
    ASSERT_EQ(run.status, 0) << run.err;
    // The item names no year and no genre, and both come out as 0; its location is found in
    // bPolka.tmw as shelf 1.
    EXPECT_EQ(dir.Read("bBook.tmw"), Cp(u"1\r\n1$Чехов$Ёлка$0$0$1\r\n"));
}

}  // namespace
}  // namespace tomewise
