// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs the tomewise-report program itself: what it prints, in Russian, how
// it exits, and that it changes nothing, even in a folder it cannot write.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "report_catalogue.h"

namespace fs = std::filesystem;

namespace tomewise {
namespace {

using testing::ProgramRun;

ProgramRun RunReport(const fs::path& workDir, const std::vector<std::string>& args) {
    return testing::RunProgram(TOMEWISE_REPORT_PATH, args, workDir);
}

// Maps each file name to its bytes, so comparing two snapshots shows a file added, removed,
// renamed or altered, though not a change of times or permissions.
std::map<std::string, std::string> Snapshot(const testing::TempCatalogueDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.Listing()) files[name] = dir.Read(name);
    return files;
}

// A catalogue without the planted faults, so that a report exits 0.
class ReportTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // Book 2 repeats book 1 with another case, a doubled space and a final full stop, so the
        // two count as duplicates only if such differences are ignored.
        testing::WriteCatalogue(dir_, {"1$Кабинет", "2$Гостиная"}, {"1$Роман", "2$Поэзия"},
                                {"1$Толстой Л.Н.$Война и мир$1978$0$1",
                                 "2$толстой л.н.$Война  и мир.$1985$0$0", "3$Пушкин А.С.$Стихи$1830$1$0"});
    }
    testing::TempCatalogueDir dir_;
};

TEST_F(ReportTool, PrintsEachReportInRussianAndExitsZero) {
    const ProgramRun inventory = RunReport(dir_.path(), {"inventory"});
    EXPECT_EQ(inventory.status, 0) << inventory.err;
    EXPECT_EQ(inventory.err, "");
    // Shelves follow the table, not the alphabet, which would put Гостиная first. Within a shelf
    // Пушкин comes before толстой although his number is higher. Texts are printed as stored,
    // doubled space included.
    EXPECT_EQ(inventory.out,
              "Опись книг по полкам: 2 полки, 3 книги\n\n"
              "Полка «Кабинет»: 2 книги\n"
              "[ ] 3 | Пушкин А.С. | Стихи | 1830 | Поэзия\n"
              "[ ] 2 | толстой л.н. | Война  и мир. | 1985 | Роман\n"
              "Проверено: ___ из 2\n\n"
              "Полка «Гостиная»: 1 книга\n"
              "[ ] 1 | Толстой Л.Н. | Война и мир | 1978 | Роман\n"
              "Проверено: ___ из 1\n");
    // Also checks that an option may stand before the report's name. The group's heading takes the
    // spelling of book 1, and its lines leave out author and title.
    const ProgramRun duplicates = RunReport(dir_.path(), {"--dir", dir_.path().string(), "duplicates"});
    EXPECT_EQ(duplicates.status, 0) << duplicates.err;
    EXPECT_EQ(duplicates.out,
              "Повторы: 1 группа, 2 книги\n\n"
              "Толстой Л.Н. — Война и мир: 2 книги\n"
              "  1 | 1978 | Роман | Гостиная\n"
              "  2 | 1985 | Роман | Кабинет\n");
    // Covers the form with "=" where the other runs give the value as a separate argument. Only
    // book 3 has this genre, hence one book.
    const ProgramRun statistics = RunReport(dir_.path(), {"statistics", "--genre=Поэзия"});
    EXPECT_EQ(statistics.status, 0) << statistics.err;
    EXPECT_TRUE(statistics.out.starts_with("Статистика: 1 книга\n")) << statistics.out;
    const ProgramRun html = RunReport(dir_.path(), {"inventory", "--format", "html"});
    EXPECT_EQ(html.status, 0) << html.err;
    EXPECT_NE(html.out.find("<h1>Опись книг по полкам: 2 полки, 3 книги</h1>"), std::string::npos);
}

TEST_F(ReportTool, RefusesWrongCommandLinesWithExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each text is a piece that standard error must contain, so the rest of the message may change
    // freely. The unknown shelf and genre can only be told by looking in the catalogue's tables,
    // yet they too count as command line errors and exit 2.
    const std::vector<Case> cases = {
        {{}, "tomewise-report: не указан отчёт"},
        {{"inventory", "statistics"}, "statistics: отчёт уже указан"},
        {{"catalogue"}, "catalogue: неизвестный отчёт"},
        {{"inventory", "--format", "docx"}, "docx: неизвестный формат"},
        {{"inventory", "--format"}, "--format: после этого параметра нужно указать значение"},
        {{"inventory", "--shelf="}, "--shelf: пустое имя"},
        {{"inventory", "--output", "a", "--output", "b"}, "--output: параметр указан дважды"},
        {{"inventory", "--colour"}, "--colour: неизвестный аргумент"},
        {{"inventory", "--shelf", "Чердак"}, "в таблице полок нет полки «Чердак»"},
        {{"inventory", "--genre", "日本"}, "в таблице жанров нет жанра «日本»"},
        {{"inventory", "--output", "bBook.tmw"}, "bBook.tmw: это файл каталога"},
    };
    // One snapshot serves all the cases. The runs work inside the catalogue folder, so a file made
    // for "--output a" before the refusal would show up in the comparison too.
    const auto before = Snapshot(dir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ProgramRun run = RunReport(dir_.path(), c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(Snapshot(dir_), before);
}

TEST_F(ReportTool, HelpGoesToStandardOutputInTheUsersLanguage) {
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the language does not
    // depend on the machine running the test.
    const ProgramRun russian =
        testing::RunProgram(TOMEWISE_REPORT_PATH, {"--help"}, dir_.path(), {"LC_ALL=ru_RU.UTF-8"});
    EXPECT_EQ(russian.status, 0);
    EXPECT_TRUE(russian.out.starts_with("Использование: tomewise-report")) << russian.out;
}

TEST_F(ReportTool, MissingBookFileExitsOneAndSaysSo) {
    // The tables stay in place, so the missing book file is the only thing wrong.
    fs::remove(dir_.path() / "bBook.tmw");
    const ProgramRun run = RunReport(dir_.path(), {"inventory"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("tomewise-report: bBook.tmw"), std::string::npos) << run.err;
}

#ifndef _WIN32
// A read-only folder is read, and the report written elsewhere; the
// catalogue's bytes stay as they were and nothing is left beside them.
TEST_F(ReportTool, WorksOnReadOnlyFolderAndWritesOutputFile) {
    testing::TempCatalogueDir out;
    const auto before = Snapshot(dir_);
    // Read and search permission let files be listed and opened, but no entry can be created,
    // renamed or removed in the folder.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path report = out.path() / "опись.txt";
    const ProgramRun run = RunReport(dir_.path(), {"inventory", "--output", report.string()});
    // Given back before any check, because removing the folder's files later needs write
    // permission.
    fs::permissions(dir_.path(), fs::perms::owner_all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Snapshot(dir_), before);
    EXPECT_TRUE(out.Read("опись.txt").starts_with("Опись книг по полкам: 2 полки, 3 книги\n"));
    // One entry means that no temporary file is left beside the report either.
    EXPECT_EQ(out.Listing().size(), 1U);
}
#endif

}  // namespace
}  // namespace tomewise
