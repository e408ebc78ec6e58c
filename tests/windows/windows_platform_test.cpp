// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What only Windows does to a catalogue: files held by another program
// without sharing, the read-only attribute, names outside the ANSI code
// page, the lock file, and the system's own errors in Russian.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/file.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/memory_blocks.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "program_run.h"
#include "store/folder_lock.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "temp_catalogue_dir.h"
#include "texts/error_text.h"
#include "texts/system_reason.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

const std::string kBookBefore = "1\r\n1$Old$Book$1900$0$0\r\n";

// A handle on `path` as another program keeps one: no sharing at all.
HANDLE HoldWithoutSharing(const std::filesystem::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

std::set<std::string> NamesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

// The catalogue of a run that loaded `dir`, with its one book renamed.
struct LoadedCatalogue {
    explicit LoadedCatalogue(const std::filesystem::path& dir) : files(dir) {
        LoadBase(catalogue, files);
        catalogue.books[1].AVTOR = "New";
    }
    Catalogue catalogue;
    CatalogueFiles files;
};

void WriteCatalogue(const TempCatalogueDir& dir) {
    dir.Write(kBookFileName, kBookBefore);
    dir.Write(kJanrFileName, "0\r\n0$g\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$p\r\n");
}

// An indexer or an antivirus holds the new file for a moment: the save
// waits for it and then goes through.
TEST(WindowsSharingTest, ASaveWaitsForAFileHeldForAMoment) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    LoadedCatalogue loaded(dir.path());
    const HANDLE held = HoldWithoutSharing(dir.path() / kBookFileName);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::CloseHandle(held);
    });
    const Expected<SaveOutcome> saved = SaveBase(loaded.catalogue, loaded.files);
    letGo.join();
    ASSERT_TRUE(saved.ok()) << DescribeError(saved.error());
    EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$New$Book$1900$0$0\r\n");
}

// Held for longer than the save waits: the save fails with the Russian
// reason, the book file keeps its bytes and no temporary file is left.
TEST(WindowsSharingTest, AFileHeldWithoutSharingFailsTheSaveAndLosesNothing) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    LoadedCatalogue loaded(dir.path());
    const std::set<std::string> before = NamesIn(dir.path());
    const HANDLE held = HoldWithoutSharing(dir.path() / kBookFileName);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto started = std::chrono::steady_clock::now();
    const Expected<SaveOutcome> saved = SaveBase(loaded.catalogue, loaded.files);
    const auto waited = std::chrono::steady_clock::now() - started;
    ::CloseHandle(held);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::System);
    EXPECT_EQ(saved.error().errnum, platform::kTextFileBusy) << DescribeError(saved.error());
    EXPECT_NE(DescribeError(saved.error()).find("файл занят другой программой"), std::string::npos)
        << DescribeError(saved.error());
    EXPECT_GE(waited, std::chrono::milliseconds(500));  // it did wait before giving up
    EXPECT_EQ(dir.Read(kBookFileName), kBookBefore);
    std::set<std::string> after = NamesIn(dir.path());
    after.erase(kBookBackupFileName);  // a backup of the old bytes may be made first
    EXPECT_EQ(after, before);
}

// A program that holds the book file while sharing it fully (a reader, a
// backup tool): where the system refuses to replace the file, the reason
// the user is told is the holder, never a lack of rights.
TEST(WindowsSharingTest, AFullySharingHolderIsNoLackOfRights) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    LoadedCatalogue loaded(dir.path());
    const std::filesystem::path book = dir.path() / kBookFileName;
    const HANDLE held =
        ::CreateFileW(book.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Expected<SaveOutcome> saved = SaveBase(loaded.catalogue, loaded.files);
    ::CloseHandle(held);
    // Windows 10 replaces it by POSIX rules; Wine refuses.
    if (saved.ok()) {
        EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$New$Book$1900$0$0\r\n");
    } else {
        EXPECT_EQ(saved.error().errnum, platform::kTextFileBusy) << DescribeError(saved.error());
        EXPECT_NE(DescribeError(saved.error()).find("файл занят другой программой"), std::string::npos);
        EXPECT_EQ(dir.Read(kBookFileName), kBookBefore);
    }
}

// A save's temporary file left by a save that was killed goes with the
// next save; one that a live save holds open for writing stays.
TEST(WindowsSharingTest, AbandonedTemporariesGoAndLiveOnesStay) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    dir.Write("bBook.tmw.saving-AbCd12", "left by a killed save");
    dir.Write("bBook.tmw.saving-Live34", "being written");
    const std::filesystem::path live = dir.path() / "bBook.tmw.saving-Live34";
    const HANDLE writing =
        ::CreateFileW(live.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    LoadedCatalogue loaded(dir.path());
    const Expected<SaveOutcome> saved = SaveBase(loaded.catalogue, loaded.files);
    ::CloseHandle(writing);
    ASSERT_TRUE(saved.ok()) << DescribeError(saved.error());
    EXPECT_FALSE(dir.Exists("bBook.tmw.saving-AbCd12"));
    EXPECT_EQ(dir.Read("bBook.tmw.saving-Live34"), "being written");
}

// The read-only attribute is Windows' "no write permission": the save is
// refused with the permission reason and the file is not replaced.
TEST(WindowsAttributesTest, AReadOnlyBookFileIsNotReplaced) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    LoadedCatalogue loaded(dir.path());
    const std::filesystem::path book = dir.path() / kBookFileName;
    ASSERT_NE(::SetFileAttributesW(book.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    const Expected<SaveOutcome> saved = SaveBase(loaded.catalogue, loaded.files);
    ::SetFileAttributesW(book.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().errnum, platform::kAccessDenied) << DescribeError(saved.error());
    EXPECT_NE(DescribeError(saved.error()).find("нет прав доступа"), std::string::npos)
        << DescribeError(saved.error());
    EXPECT_EQ(dir.Read(kBookFileName), kBookBefore);

    platform::FileStatus status;
    ASSERT_NE(::SetFileAttributesW(book.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    ASSERT_EQ(platform::StatusOf(book, platform::Links::Follow, status), platform::kNoError);
    EXPECT_EQ(status.permissions & 0222, 0U);
    EXPECT_EQ(platform::CheckWriteAccess(book), platform::kAccessDenied);
    ::SetFileAttributesW(book.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The CRT's stat gives every file the inode 0; the layer's identity tells
// two files apart and knows a second name of the same file.
TEST(WindowsIdentityTest, FilesAreToldApartByVolumeAndIndex) {
    TempCatalogueDir dir;
    dir.Write("a", "same");
    dir.Write("b", "same");
    ASSERT_EQ(platform::MakeHardLink(dir.path() / "a", dir.path() / "a2"), platform::kNoError);
    platform::FileStatus a, b, a2;
    ASSERT_EQ(platform::StatusOf(dir.path() / "a", platform::Links::Follow, a), platform::kNoError);
    ASSERT_EQ(platform::StatusOf(dir.path() / "b", platform::Links::Follow, b), platform::kNoError);
    ASSERT_EQ(platform::StatusOf(dir.path() / "a2", platform::Links::Follow, a2), platform::kNoError);
    EXPECT_NE(a.identity.inode, b.identity.inode);
    EXPECT_EQ(a.identity.device, b.identity.device);
    EXPECT_EQ(a.identity.inode, a2.identity.inode);
    EXPECT_EQ(a2.links, 2U);
    EXPECT_EQ(b.links, 1U);
}

// Names with Cyrillic letters, whatever the ANSI code page (the suite runs
// with 1252 in CI): a folder given to the tools, and the files in it.
TEST(WindowsNamesTest, ACyrillicFolderWorksForEveryToolAndKeepsItsName) {
    TempCatalogueDir parent;
    const std::string folder = "Книги Ёжика";
    ::testing::Test::RecordProperty("AnsiCodePage", static_cast<int>(::GetACP()));

    ProgramRun run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"--dir", folder, "init"}, parent.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(folder), std::string::npos) << run.out;
    EXPECT_EQ(NamesIn(parent.path()), (std::set<std::string>{folder}));

    run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"--dir", folder, "add", "shelf", "Кабинет, верхняя"},
                              parent.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::filesystem::path dir = parent.path() / PathFromUtf8(folder);
    std::ifstream shelves(dir / kPolkaFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(shelves), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find(Cp(u"5$Кабинет, верхняя\r\n")), std::string::npos) << bytes;

    run = testing::RunProgram(TOMEWISE_EXPORT_PATH,
                              {"--dir", folder, "--output", folder + "/Список книг.csv"}, parent.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / PathFromUtf8("Список книг.csv")));

    // A character no code page has, from the command line, is refused as a
    // name of a shelf, never stored as "?".
    run = testing::RunProgram(TOMEWISE_TABLES_PATH,
                              {"--dir", folder, "add", "shelf", "Полка \xF0\x9F\x93\x9A"}, parent.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Windows-1251"), std::string::npos) << run.err;
}

// An argument Windows holds that has no UTF-8 form (half a surrogate pair)
// is refused as a whole, never stored with a "?" in its place.
TEST(WindowsNamesTest, AnArgumentWithoutAUtf8FormIsRefused) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    std::wstring line;
    testing::AppendQuotedArgument(line, testing::WideOf(TOMEWISE_TABLES_PATH));
    for (const wchar_t* arg : {L"add", L"shelf"}) testing::AppendQuotedArgument(line, arg);
    testing::AppendQuotedArgument(line, std::wstring(L"Полка ") + static_cast<wchar_t>(0xD800));
    const std::filesystem::path err = dir.path() / "err.txt";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE errFile = ::CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(errFile, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errFile;
    PROCESS_INFORMATION process{};
    const std::wstring folder = dir.path().wstring();
    ASSERT_NE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                               &startup, &process),
              0);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(errFile);
    EXPECT_EQ(status, 2U);
    EXPECT_NE(dir.Read("err.txt").find("аргумент 3 командной строки не удаётся прочитать"), std::string::npos)
        << dir.Read("err.txt");
    EXPECT_EQ(dir.Read(kPolkaFileName), "0\r\n0$p\r\n");
}

// A second program is kept out of a folder through the lock file, which no
// one can open while it is held and which goes when the holder closes it.
TEST(WindowsLockTest, TheLockFileKeepsASecondProgramOutAndGoesWithTheLock) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    {
        Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        ASSERT_TRUE(lock.ok());
        ASSERT_TRUE(lock.value().Held());
        const DWORD attributes = ::GetFileAttributesW((dir.path() / kLockFileName).c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0U);

        const ProgramRun second =
            testing::RunProgram(TOMEWISE_TABLES_PATH, {"add", "genre", "Мемуары"}, dir.path());
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("уже открыт"), std::string::npos) << second.err;
        EXPECT_EQ(dir.Read(kJanrFileName), "0\r\n0$g\r\n");
    }
    EXPECT_FALSE(dir.Exists(kLockFileName));
    const ProgramRun after =
        testing::RunProgram(TOMEWISE_TABLES_PATH, {"add", "genre", "Мемуары"}, dir.path());
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_FALSE(dir.Exists(kLockFileName));
}

// The arena's blocks: at a multiple of their alignment (a text finds its
// block from its own address), writable to the last byte, and a tail given
// back leaves the block's head as it was.
TEST(WindowsMemoryTest, AlignedBlocksAreCommittedAndTheirTailsGoBack) {
    constexpr std::size_t kAlign = std::size_t{2} << 20;
    for (const std::size_t size : {platform::PageBytes(), kAlign, 3 * kAlign + 5 * platform::PageBytes()}) {
        std::size_t mapped = 0;
        auto* block = static_cast<char*>(platform::MapAlignedBlock(size, kAlign, mapped));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kAlign, 0U) << size;
        EXPECT_GE(mapped, size);
        block[0] = 'a';
        block[size - 1] = 'z';
        if (size > platform::PageBytes()) {
            const std::size_t keep = platform::PageBytes();
            ASSERT_TRUE(platform::GiveBackTail(block, keep, mapped)) << size;
            MEMORY_BASIC_INFORMATION tail{};
            ASSERT_NE(::VirtualQuery(block + keep, &tail, sizeof tail), 0U);
            EXPECT_NE(tail.State, static_cast<DWORD>(MEM_COMMIT)) << size;
            EXPECT_EQ(block[0], 'a');
            mapped = keep;
        }
        platform::UnmapBlock(block, mapped);
        MEMORY_BASIC_INFORMATION gone{};
        ASSERT_NE(::VirtualQuery(block, &gone, sizeof gone), 0U);
        EXPECT_EQ(gone.State, static_cast<DWORD>(MEM_FREE)) << size;
    }
}

// Real failing calls give the numbers POSIX gives for the same causes, and
// so the same Russian reasons.
TEST(WindowsErrorsTest, FailedCallsOnRealFilesGiveTheRussianReasons) {
    TempCatalogueDir dir;
    dir.Write("file", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        std::filesystem::path path;
        bool write;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path() / "missing", false, platform::kNoEntry, "файл не найден"},
        {dir.path() / "no folder" / "file", false, platform::kNoEntry, "файл не найден"},
        {dir.path() / "folder", true, platform::kIsDirectory, "это папка, а не файл"},
        {dir.path() / "bad:name?", false, platform::kInvalid, "недопустимое имя файла или параметр"},
    };
    for (const Case& c : cases) {
        platform::File file;
        const int error = c.write ? platform::OpenForWriting(c.path, file)
                                  : platform::OpenForReading(c.path, platform::Links::Follow, file);
        EXPECT_EQ(error, c.error) << Utf8FromPath(c.path);
        if (c.reason != nullptr) {
            EXPECT_EQ(SystemReason(error), c.reason);
        }
    }
    // A code the table has no name for keeps its number and Windows' words.
    const std::string words = SystemReason(100000 + ERROR_NOT_DOS_DISK);
    EXPECT_EQ(words.rfind("системная ошибка ", 0), 0U) << words;
    EXPECT_NE(words.find("код Windows 26"), std::string::npos) << words;
}

// The CSV goes to standard output as bytes: no CR LF becomes CR CR LF.
TEST(WindowsStreamsTest, StandardOutputIsBinary) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    const ProgramRun run = testing::RunProgram(TOMEWISE_EXPORT_PATH, {}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "\"ID\",\"Автор(ы)\",\"Название\",\"Год издания\",\"Жанр/Область\",\"Полка\"\r\n"
              "1,\"Old\",\"Book\",1900,\"g\",\"p\"\r\n");
}

}  // namespace
}  // namespace tomewise
