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
#include <functional>
#include <set>
#include <string>

#include "platform/system_error.h"
#include "store/catalogue_files.h"
#include "store/file_io.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "system_faults.h"
#include "temp_catalogue_dir.h"
#include "texts/load_problem_text.h"
#include "texts/system_reason.h"

namespace tomewise {
namespace {

using testing::TempCatalogueDir;

// True when the text is Russian words only: Cyrillic letters, and no Latin
// letter that an English system text would bring in.
bool IsRussianOnly(const std::string& text) {
    // Stays false for empty text or text of digits and punctuation alone, so such a string doesn't
    // count as Russian.
    bool cyrillic = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then a byte such as 0xD0 would compare as a negative
        // number and never equal the constants below.
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return false;
        // UTF-8 lead bytes of U+0400 .. U+04FF.
        if (byte == 0xD0 || byte == 0xD1) cyrillic = true;
    }
    return cyrillic;
}

// One row pairs an error number with the exact sentence SystemReason must return for it; the rows
// are also checked against each other for repeated wording.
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
    // Neither number has a row in kReasons. The expected text is built with strerror at run time,
    // so the check holds whatever wording the C library uses.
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
    // The link's relative target is its own name, so resolving it leads back to the same link
    // until the system gives up with ELOOP.
    std::filesystem::create_symlink("loop", dir.path() / "loop");
    // Longer than the 255 bytes that common Linux file systems allow for one name, so open fails
    // with ENAMETOOLONG.
    const std::string longName(300, 'n');

    struct Call {
        std::filesystem::path path;
        int flags;
        int errnum;
    };
    // The folder is opened for writing because a read-only open of a directory succeeds;
    // "file/inside" treats a regular file as a folder, which gives ENOTDIR rather than ENOENT.
    const Call calls[] = {
        {dir.path() / "missing", O_RDONLY, ENOENT},          {dir.path() / "folder", O_WRONLY, EISDIR},
        {dir.path() / "file" / "inside", O_RDONLY, ENOTDIR}, {dir.path() / "loop", O_RDONLY, ELOOP},
        {dir.path() / longName, O_RDONLY, ENAMETOOLONG},
    };
    for (const Call& call : calls) {
        errno = 0;
        const int fd = ::open(call.path.c_str(), call.flags);
        // errno is copied at once, since close and the stream output in the assertions may
        // overwrite it.
        const int failure = errno;
        // An unexpected success is closed before ASSERT_EQ, which leaves the test at once on
        // failure and would leak the descriptor.
        if (fd >= 0) ::close(fd);
        ASSERT_EQ(fd, -1) << call.path;
        EXPECT_EQ(failure, call.errnum) << call.path;
        EXPECT_TRUE(IsRussianOnly(SystemReason(failure))) << SystemReason(failure);
    }
}

#endif

void WriteCatalogue(const TempCatalogueDir& dir) {
    dir.Write("bBook.tmw", testing::kReadOnlyBooks);
    dir.Write("bJanr.tmw", testing::kReadOnlyGenres);
    dir.Write("bPolka.tmw", testing::kReadOnlyShelves);
}

// What a save into `dir` says, after a start there as the window makes one.
std::string SaveInto(const std::filesystem::path& dir) {
    // Runs lock, load and save in that order and returns the first lock or save error as text.
    // What LoadBase reports is dropped, so a load problem is not seen here.
    CatalogueFiles files(dir);
    if (const Expected<void> locked = files.Lock(); !locked) return DescribeError(locked.error());
    Catalogue catalogue;
    LoadBase(catalogue, files);
    const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    // "saved" is in none of the expected texts, so a fault that failed to take effect shows as a
    // mismatch in the table test.
    return saved ? std::string("saved") : DescribeError(saved.error());
}

std::string OpenForReading(const std::filesystem::path& path) {
    // The bare file name is passed as the name to show, which is why the expected messages begin
    // with "bJanr.tmw: " and not with the temporary folder's path.
    const Expected<platform::File> opened = OpenRegularFileForReading(path, path.filename().string());
    return opened ? std::string("opened") : DescribeError(opened.error());
}

// The faults a user meets, each made for real on the system the test runs
// on, and the message they read for it: the same words on Linux and on
// Windows (this table runs on both).
TEST(FaultMessageTest, EachFaultReadsTheSameOnEverySystem) {
    // `make` sets up the fault, provokes it and returns the message. Where the fault can't be
    // produced it fills `skipped` with the reason, and its returned text is then ignored.
    struct Fault {
        const char* name;
        std::function<std::string(std::string& skipped)> make;
        std::string expected;
    };
    const Fault faults[] = {
        {"a read-only folder",
         [](std::string& skipped) {
             const testing::ReadOnlyFolder folder;
             if (folder.Path().empty()) {
                 skipped = folder.Why();
                 return std::string();
             }
             // This object is still alive and locked when SaveInto locks the same folder through a
             // second one. The row expects the read-only message, so that second lock must not be
             // refused as FolderLocked.
             CatalogueFiles files(folder.Path());
             EXPECT_TRUE(files.Lock().ok());
             EXPECT_TRUE(files.ReadOnlyFolder());
             return SaveInto(folder.Path());
         },
         kReasonReadOnlyFolder},
        {"a path through a file",
         [](std::string&) {
             const TempCatalogueDir dir;
             dir.Write("file", "x");
             return OpenForReading(dir.path() / "file" / "bJanr.tmw");
         },
         std::string("bJanr.tmw: ") + kReasonNotDirectory},
        {"a missing folder",
         [](std::string&) {
             const TempCatalogueDir dir;
             return OpenForReading(dir.path() / "missing" / "bJanr.tmw");
         },
         std::string("bJanr.tmw: ") + kReasonNoEntry},
        {"a book file another program holds",
         [](std::string& skipped) {
             const TempCatalogueDir dir;
             WriteCatalogue(dir);
             // Has to stay in scope until the rewrite has been tried; declared after `dir`, it is
             // also destroyed before the folder is.
             const testing::BusyFile busy(dir.path() / "bBook.tmw");
             if (!busy.Held()) {
                 skipped = busy.Why();
                 return std::string();
             }
             const Expected<void> written = RewriteInPlace(dir.path() / "bBook.tmw", "0\r\n");
             return written ? std::string("written") : DescribeError(written.error());
         },
         std::string("bBook.tmw: ") + kReasonTextFileBusy},
        {"a book file without the right to write it",
         [](std::string&) {
             const TempCatalogueDir dir;
             WriteCatalogue(dir);
             // The default option replaces all permission bits, leaving owner read alone: LoadBase
             // can still read the file, and the refusal comes when the save wants to write it.
             std::filesystem::permissions(dir.path() / "bBook.tmw", std::filesystem::perms::owner_read);
             const std::string said = SaveInto(dir.path());
             // Rights are given back before `dir` goes out of scope, because Windows refuses to
             // delete a read-only file.
             std::filesystem::permissions(dir.path() / "bBook.tmw", std::filesystem::perms::owner_all);
             return said;
         },
         std::string("bBook.tmw: ") + kReasonAccessDenied},
    };
    std::string skips;
    for (const Fault& fault : faults) {
        std::string skipped;
        const std::string said = fault.make(skipped);
        if (!skipped.empty()) {
            skips += std::string(fault.name) + ": " + skipped + "; ";
            continue;
        }
        EXPECT_EQ(said, fault.expected) << fault.name;
    }
    // GTEST_SKIP returns from the test, so it comes after the loop; a mismatch recorded in the
    // loop still makes the test fail.
    if (!skips.empty()) GTEST_SKIP() << "not made here: " << skips;
}

// A tool that changes nothing for a load's problems calls the catalogue
// damaged only when it is: a file another program holds, or one this user
// may not read, is no damage to mend.
TEST(FaultMessageTest, AFileNotReadIsNoDamagedCatalogue) {
    const auto unread = [](int errnum) {
        LoadProblem problem{LoadProblem::Kind::UnreadableFile, "bBook.tmw"};
        problem.errnum = errnum;
        return problem;
    };
    const LoadProblem damaged{LoadProblem::Kind::TooFewFields, "bBook.tmw", 3};
    struct Case {
        LoadReport report;
        const char* text;
    };
    // A busy file alone earns the advice to try again, a refused read gets the bare outcome, and
    // one content problem in the report outweighs a busy file next to it.
    const Case cases[] = {
        {{{unread(platform::kTextFileBusy)}},
         "ничего не импортировано; повторите, когда другая программа освободит файл"},
        {{{unread(platform::kAccessDenied)}}, "ничего не импортировано"},
        {{{damaged}}, "каталог загружается с ошибками; исправьте их, ничего не импортировано"},
        {{{unread(platform::kTextFileBusy), damaged}},
         "каталог загружается с ошибками; исправьте их, ничего не импортировано"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeLoadRefusal(c.report, "ничего не импортировано"), c.text);
}

TEST(DescribeErrorTest, NamesTheFileAndWordsEveryKind) {
    struct Case {
        Error error;
        const char* text;
    };
    // An empty name drops the "name: " prefix, leaving the sentence alone. The two FolderReadOnly
    // rows carry different numbers and expect the same sentence, so that kind doesn't put its
    // number into words.
    const Case cases[] = {
        {{ErrorKind::System, ENOSPC, "bBook.tmw"}, "bBook.tmw: на диске нет места"},
        {{ErrorKind::System, EACCES, ""}, "нет прав доступа"},
        {{ErrorKind::NotRegularFile, 0, "bJanr.tmw"},
         "bJanr.tmw: это не обычный файл, а папка, канал или устройство"},
        {{ErrorKind::FolderLocked, 0, ""}, "каталог в этой папке уже открыт другой программой Tomewise"},
        {{ErrorKind::FolderReadOnly, platform::kReadOnlyFileSystem, ""}, "в эту папку нельзя записывать"},
        {{ErrorKind::FolderReadOnly, platform::kAccessDenied, "D:/Книги"},
         "D:/Книги: в эту папку нельзя записывать"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeError(c.error), c.text);
}

// The box's text: ten problems listed, the rest counted, and the way to a
// new catalogue where none of the three files is; a problem told once is
// not told again after a reload.
TEST(DescribeLoadReportTest, ListsTenCountsTheRestAndRemembersWhatWasTold) {
    EXPECT_EQ(DescribeLoadReport(LoadReport{}), "");
    LoadReport many;
    // Twelve problems exceed the ten that are listed by two, which is the number the last line
    // must give.
    for (int line = 1; line <= 12; ++line) {
        LoadProblem problem{LoadProblem::Kind::EmptyLine, "bBook.tmw"};
        problem.line = line;
        many.problems.push_back(problem);
    }
    const std::string text = DescribeLoadReport(many);
    EXPECT_TRUE(text.starts_with(DescribeProblem(many.problems[0]) + "\n")) << text;
    // The leading newline makes the tenth problem start its own line, and ends_with ties the count
    // directly beneath it.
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
    // With the shelf problem removed only two files are missing, and the advice to create a new
    // catalogue must vanish.
    none.problems.pop_back();
    EXPECT_EQ(DescribeLoadReport(none).find("tomewise-tables init"), std::string::npos);

    // Remember answers whether the report holds something not told before: the first call is true,
    // the same report again is false, and a different set of problems is true.
    ReportedLoadProblems told;
    EXPECT_TRUE(told.Remember(none));
    EXPECT_FALSE(told.Remember(none));
    EXPECT_TRUE(told.Remember(many));
}

}  // namespace
}  // namespace tomewise
