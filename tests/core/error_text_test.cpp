// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian wording of system errors and of the core's error values.

#include "texts/error_text.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/system_error.h"
#include "temp_catalogue_dir.h"
#include "texts/load_problem_text.h"
#include "texts/system_reason.h"

namespace tomewise {
namespace {

using testing::TempCatalogueDir;

// True when the text is Russian words only: Cyrillic letters, and no Latin
// letter that an English system text would bring in.
bool IsRussianOnly(const std::string& text) {
    bool cyrillic = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return false;
        // UTF-8 lead bytes of U+0400 .. U+04FF.
        if (byte == 0xD0 || byte == 0xD1) cyrillic = true;
    }
    return cyrillic;
}

struct Reason {
    int errnum;
    const char* text;
};

// The reasons a user of the catalogue meets, as the window and the tools say them.
const Reason kReasons[] = {
    {platform::kNoSpace, "на диске нет места"},
    {platform::kQuotaExceeded, "превышена дисковая квота"},
    {platform::kAccessDenied, "нет прав доступа"},
    {platform::kNotPermitted, "действие не разрешено"},
    {platform::kReadOnlyFileSystem, "диск доступен только для чтения"},
    {platform::kIsDirectory, "это папка, а не файл"},
    {platform::kNotDirectory, "часть пути не является папкой"},
    {platform::kNoEntry, "файл не найден"},
    {platform::kInputOutput, "ошибка ввода-вывода: диск повреждён или отключён"},
    {platform::kFileTooLarge, "файл слишком велик"},
    {platform::kNameTooLong, "слишком длинное имя файла"},
    {platform::kTooManySymbolicLinks, "слишком много символических ссылок в пути"},
    {platform::kBusy, "файл или устройство заняты"},
    {platform::kTextFileBusy, "файл занят другой программой"},
    {platform::kInvalid, "недопустимое имя файла или параметр"},
};

TEST(SystemReasonTest, EveryCommonReasonIsRussianAndTellsTheCasesApart) {
    std::set<std::string> seen;
    for (const Reason& reason : kReasons) {
        const std::string text = SystemReason(reason.errnum);
        EXPECT_EQ(text, reason.text) << "errno " << reason.errnum;
        EXPECT_TRUE(IsRussianOnly(text)) << text;
        EXPECT_TRUE(seen.insert(text).second) << "two reasons read the same: " << text;
    }
}

TEST(SystemReasonTest, UnknownNumberGivesTheSystemTextAndTheNumber) {
    for (int errnum : {ENOTSOCK, 4095}) {
        const std::string text = SystemReason(errnum);
        EXPECT_EQ(text, "системная ошибка " + std::to_string(errnum) + ": " + std::strerror(errnum));
    }
}

// The same on Windows, through the platform layer: tests/windows.
#ifndef _WIN32
// Real failing calls on real files give numbers the table words in Russian.
TEST(SystemReasonTest, FailedCallsOnRealFilesAreWordedInRussian) {
    TempCatalogueDir dir;
    dir.Write("file", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    std::filesystem::create_symlink("loop", dir.path() / "loop");
    const std::string longName(300, 'n');

    struct Call {
        std::filesystem::path path;
        int flags;
        int errnum;
    };
    const Call calls[] = {
        {dir.path() / "missing", O_RDONLY, ENOENT},          {dir.path() / "folder", O_WRONLY, EISDIR},
        {dir.path() / "file" / "inside", O_RDONLY, ENOTDIR}, {dir.path() / "loop", O_RDONLY, ELOOP},
        {dir.path() / longName, O_RDONLY, ENAMETOOLONG},
    };
    for (const Call& call : calls) {
        errno = 0;
        const int fd = ::open(call.path.c_str(), call.flags);
        const int failure = errno;
        if (fd >= 0) ::close(fd);
        ASSERT_EQ(fd, -1) << call.path;
        EXPECT_EQ(failure, call.errnum) << call.path;
        EXPECT_TRUE(IsRussianOnly(SystemReason(failure))) << SystemReason(failure);
    }
}

#endif

TEST(DescribeErrorTest, NamesTheFileAndWordsEveryKind) {
    struct Case {
        Error error;
        const char* text;
    };
    const Case cases[] = {
        {{ErrorKind::System, ENOSPC, "bBook.tmw"}, "bBook.tmw: на диске нет места"},
        {{ErrorKind::System, EACCES, ""}, "нет прав доступа"},
        {{ErrorKind::NotRegularFile, 0, "bJanr.tmw"},
         "bJanr.tmw: это не обычный файл, а папка, канал или устройство"},
        {{ErrorKind::FolderLocked, 0, ""}, "каталог в этой папке уже открыт другой программой Tomewise"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeError(c.error), c.text);
}

// The box's text: ten problems listed, the rest counted, and the way to a
// new catalogue where none of the three files is; a problem told once is
// not told again after a reload.
TEST(DescribeLoadReportTest, ListsTenCountsTheRestAndRemembersWhatWasTold) {
    EXPECT_EQ(DescribeLoadReport(LoadReport{}), "");
    LoadReport many;
    for (int line = 1; line <= 12; ++line) {
        LoadProblem problem{LoadProblem::Kind::EmptyLine, "bBook.tmw"};
        problem.line = line;
        many.problems.push_back(problem);
    }
    const std::string text = DescribeLoadReport(many);
    EXPECT_TRUE(text.starts_with(DescribeProblem(many.problems[0]) + "\n")) << text;
    std::string tenthAndCount(1, '\n');
    tenthAndCount += DescribeProblem(many.problems[9]);
    tenthAndCount += "\n... и ещё 2 проблем(ы).";
    EXPECT_TRUE(text.ends_with(tenthAndCount)) << text;
    EXPECT_EQ(text.find(DescribeProblem(many.problems[10])), std::string::npos) << text;

    LoadReport none;
    for (const char* file : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        none.problems.push_back(LoadProblem{LoadProblem::Kind::MissingFile, file});
    }
    EXPECT_TRUE(DescribeLoadReport(none).ends_with(
        "\nЧтобы создать здесь новый каталог, выполните в этой папке: tomewise-tables init"));
    none.problems.pop_back();
    EXPECT_EQ(DescribeLoadReport(none).find("tomewise-tables init"), std::string::npos);

    ReportedLoadProblems told;
    EXPECT_TRUE(told.Remember(none));
    EXPECT_FALSE(told.Remember(none));
    EXPECT_TRUE(told.Remember(many));
}

}  // namespace
}  // namespace tomewise
