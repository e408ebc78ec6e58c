// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The PDF that tomewise-report writes, read back with poppler's tools as a
// reader's program would: its Cyrillic text comes out, DejaVu Sans is
// embedded, every shelf of the inventory starts a page, and a long title is
// wrapped whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "report_catalogue.h"

namespace fs = std::filesystem;

namespace tomewise {
namespace {

using testing::ProgramRun;

// A program of poppler-utils on PATH, or empty.
std::string Poppler(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH gives a null pointer, which must not reach the stream; the empty text used
    // instead yields no folders, so the result is empty.
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (fs::exists(candidate)) return candidate.string();
    }
    return {};
}

// Runs of white space as one space, so that wrapped lines read as one.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The form feed is here because pdftotext ends each page with one.
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t';
        // White space at the start is dropped and a later run keeps its first character as a
        // space, so "  a \n b\n" becomes "a b " with one space left at the end.
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// Goes into the catalogue as one field, so it must hold no "$", which separates fields.
const std::string kLongTitle =
    "Полное собрание сочинений в девяноста томах, том первый, часть вторая: повести, рассказы и "
    "незаконченные произведения с приложениями и примечаниями";

class ReportPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"}) {
            // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests can
            // rely on Tool finding its program.
            if (Poppler(tool).empty()) GTEST_SKIP() << tool << " is missing (Debian's poppler-utils)";
        }
        // The books stand on shelves 0, 2 and 0. Чулан, at position 1, has none, which is why the
        // inventory below has two pages and not three.
        testing::WriteCatalogue(dir_, {"1$Кабинет", "2$Чулан", "3$Гостиная"}, {"1$Роман", "2$Поэзия"},
                                {"1$Толстой Л.Н.$" + kLongTitle + "$1978$0$0", "2$Ёлкин А.$Зима$1990$1$2",
                                 "3$Абрамов Ф.$Дом$1978$0$0"});
    }

    // Each call within a test writes to the same path, so a report must be read before the next
    // one is made. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    std::string Pdf(const std::vector<std::string>& args) {
        const fs::path pdf = out_.path() / "report.pdf";
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--format", "pdf", "--output", pdf.string()});
        const ProgramRun run = testing::RunProgram(TOMEWISE_REPORT_PATH, all, dir_.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return pdf.string();
    }

    static std::string Tool(const std::string& tool, const std::vector<std::string>& args) {
        const ProgramRun run = testing::RunProgram(Poppler(tool), args, fs::current_path());
        EXPECT_EQ(run.status, 0) << tool << ": " << run.err;
        return run.out;
    }

    testing::TempCatalogueDir dir_;
    // Kept apart from the catalogue, so that the report is not written among the files it is made
    // from.
    testing::TempCatalogueDir out_;
};

TEST_F(ReportPdf, InventoryIsA4WithAShelfAPageAndItsCyrillicTextExtractable) {
    const std::string pdf = Pdf({"inventory"});
    const std::string info = Tool("pdfinfo", {pdf});
    // The spaces are pdfinfo's own column padding, and the line end after the number keeps 2 from
    // matching the start of a longer one.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    // A4 is 210 x 297 mm, or about 595.28 x 841.89 points, which pdfinfo shows rounded.
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;

    const std::string fonts = Tool("pdffonts", {pdf});
    // The space after the name asks for the regular face; DejaVuSans-Bold alone would not match.
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("DejaVu")) {
            EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
        }
    }

    // Page by page: the first shelf on the first, the other on the second.
    const std::string first = Squeezed(Tool("pdftotext", {"-f", "1", "-l", "1", "-layout", pdf, "-"}));
    // With -layout a table row stays on one line, and Squeezed then closes the gaps between its
    // columns, so a whole book can be searched for as one piece.
    const std::string second = Squeezed(Tool("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"}));
    EXPECT_NE(first.find("Опись книг по полкам: 2 полки, 3 книги"), std::string::npos) << first;
    EXPECT_NE(first.find("Полка «Кабинет»: 2 книги"), std::string::npos) << first;
    EXPECT_NE(first.find("☐ 3 Абрамов Ф. Дом 1978 Роман"), std::string::npos) << first;
    EXPECT_NE(first.find("Проверено: ___ из 2"), std::string::npos) << first;
    EXPECT_NE(first.find("Страница 1 из 2"), std::string::npos) << first;
    // The other shelf's name must be absent here: finding it on page two alone would not prove
    // that the page break comes before it.
    EXPECT_EQ(first.find("Гостиная"), std::string::npos) << first;
    EXPECT_NE(second.find("Полка «Гостиная»: 1 книга"), std::string::npos) << second;
    EXPECT_NE(second.find("☐ 2 Ёлкин А. Зима 1990 Поэзия"), std::string::npos) << second;
    EXPECT_NE(second.find("Страница 2 из 2"), std::string::npos) << second;

    // The long title, wrapped over lines, comes out whole, word by word.
    const std::string raw = Squeezed(Tool("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}));
    std::istringstream words(kLongTitle);
    // Words are looked up one at a time, so the test does not depend on where the lines break, but
    // a long word split between two lines would fail.
    for (std::string word; words >> word;) EXPECT_NE(raw.find(word), std::string::npos) << word;
}

TEST_F(ReportPdf, DuplicatesAndStatisticsReadBack) {
    const std::string statistics = Squeezed(Tool("pdftotext", {"-layout", Pdf({"statistics"}), "-"}));
    EXPECT_NE(statistics.find("Статистика: 3 книги"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("По десятилетиям"), std::string::npos) << statistics;
    // Books 1 and 3 are both of 1978, and the label and its count are read as neighbours on one
    // line.
    EXPECT_NE(statistics.find("1970-е 2"), std::string::npos) << statistics;
    const std::string duplicates = Squeezed(Tool("pdftotext", {"-layout", Pdf({"duplicates"}), "-"}));
    // No two books share an author and title, so the report has no group and must still be a
    // readable PDF that says so.
    EXPECT_NE(duplicates.find("Повторов нет."), std::string::npos) << duplicates;
}

}  // namespace
}  // namespace tomewise
