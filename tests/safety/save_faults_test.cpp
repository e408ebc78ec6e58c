// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Saves that fail half-way: a full disk, a directory that cannot be written,
// a directory where the book file should be, a failed rename or sync. Each
// must say why, leave the book file exactly as it was and the catalogue in
// memory as it was, and let the next save succeed once the fault is gone.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core_test_text.h"
#include "injected_faults.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

enum class Fault {
    FileSizeLimit,       // RLIMIT_FSIZE, as a full disk shows to the writer
    FailingCall,         // a system call of the save made to fail
    ReadOnlyDirectory,   // the directory cannot take a new file
    DirectoryAtTheFile,  // a directory with a file in it stands where bBook.tmw should be
};

struct SaveFaultCase {
    const char* name;
    Fault fault;
    bool backupTaken;  // whether this run already kept its backup
    // FileSizeLimit: the limit in bytes, counted from the old (o) and new (n)
    // file's sizes as o * oldFactor + n * newFactor + offset.
    int oldFactor = 0;
    int newFactor = 0;
    int offset = 0;
    FaultyCall call = FaultyCall::Rename;
    int error = 0;
    std::string expectedError;  // the whole reason SaveBase gives
    bool backupKept = false;    // bBook.tmw.bak holds the old file afterwards
    // The file system has no hard links, so the backup is a copy of the bytes.
    bool withoutHardLinks = false;
};

void PrintTo(const SaveFaultCase& c, std::ostream* os) { *os << c.name; }

const Catalogue kOld = MakeCatalogue(50, "old");
const Catalogue kNew = MakeCatalogue(2000, "new");

std::string Describe(const Expected<SaveOutcome>& result) {
    return result.ok() ? "ok" : tomewise::testing::SystemText(result.error());
}

class SaveFaultTest : public ::testing::TestWithParam<SaveFaultCase> {
  protected:
    ScratchDir dir;
};

TEST_P(SaveFaultTest, ReportsTheReasonAndKeepsFileAndMemory) {
    const SaveFaultCase& c = GetParam();
    const std::string oldFile = FormatBookFile(kOld);
    const std::string newFile = FormatBookFile(kNew);
    ASSERT_LT(oldFile.size(), newFile.size());
    if (c.fault == Fault::DirectoryAtTheFile) {
        std::filesystem::create_directory(dir.path() / kBookFileName);
        dir.Write(std::string(kBookFileName) + "/inside", oldFile);
    } else {
        dir.Write(kBookFileName, oldFile);
    }

    // The save runs in a child: a file size limit or lost privileges must not
    // outlive the case. The child answers "<save>\n<retry>\n<memory kept>".
    ChildOutcome outcome = RunInChild([&]() -> std::string {
        Catalogue catalogue = kNew;
        CatalogueFiles files(dir.path());
        if (c.backupTaken) files.NoteBackupTaken();
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        Expected<SaveOutcome> failed = SaveOutcome{};
        {
            std::unique_ptr<InjectedFault> injected;
            std::unique_ptr<InjectedFault> noLinks;
            if (c.withoutHardLinks) noLinks = std::make_unique<InjectedFault>(FaultyCall::Link, 1, EPERM);
            switch (c.fault) {
                case Fault::FileSizeLimit: {
                    ::signal(SIGXFSZ, SIG_IGN);
                    auto limit =
                        static_cast<rlim_t>(static_cast<long>(oldFile.size()) * c.oldFactor +
                                            static_cast<long>(newFile.size()) * c.newFactor + c.offset);
                    rlimit small = unlimited;
                    small.rlim_cur = limit;
                    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "setrlimit failed";
                    break;
                }
                case Fault::FailingCall:
                    injected = std::make_unique<InjectedFault>(c.call, 1, c.error);
                    break;
                case Fault::ReadOnlyDirectory:
                    // Nothing here may be written: no new file, and not the
                    // book file in place (which its owner could otherwise).
                    ::chmod((dir.path() / kBookFileName).c_str(), 0444);
                    ::chmod(dir.path().c_str(), 0555);
                    // Root writes anywhere; a plain user cannot.
                    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "skip";
                    break;
                case Fault::DirectoryAtTheFile:
                    break;
            }
            failed = SaveBase(catalogue, files);
            if (injected && !injected->Fired()) return "the injected fault never fired";
        }
        Catalogue expected = kNew;
        const bool memoryKept = SameCatalogue(expected, catalogue) && FormatBookFile(catalogue) == newFile;

        // The fault gone, the next save must go through.
        std::string retry = "-";
        if (c.fault == Fault::FileSizeLimit) ::setrlimit(RLIMIT_FSIZE, &unlimited);
        if (c.fault == Fault::FileSizeLimit || c.fault == Fault::FailingCall) {
            retry = Describe(SaveBase(catalogue, files));
        }
        return Describe(failed) + "\n" + retry + "\n" + (memoryKept ? "memory kept" : "memory changed");
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";

    std::string saveLine = outcome.output.substr(0, outcome.output.find('\n'));
    std::string rest = outcome.output.substr(saveLine.size() + 1);
    std::string retryLine = rest.substr(0, rest.find('\n'));
    EXPECT_EQ(saveLine, c.expectedError);
    EXPECT_EQ(rest.substr(retryLine.size() + 1), "memory kept");

    // Nothing but what was there before (and a complete backup) is left.
    std::set<std::string> expectedListing{kBookFileName};
    if (c.backupKept) expectedListing.insert(kBookBackupFileName);
    if (retryLine == "-") {
        EXPECT_EQ(dir.Listing(), expectedListing);
        if (c.fault == Fault::DirectoryAtTheFile) {
            EXPECT_TRUE(dir.Read(std::string(kBookFileName) + "/inside") == oldFile);
        } else {
            EXPECT_TRUE(dir.Read(kBookFileName) == oldFile) << "the book file changed";
        }
    } else {
        // The retry replaced the file; a run that had not kept its backup
        // yet keeps it now, and it is the old file.
        EXPECT_EQ(retryLine, "ok");
        EXPECT_TRUE(dir.Read(kBookFileName) == newFile);
        if (!c.backupTaken) expectedListing.insert(kBookBackupFileName);
        EXPECT_EQ(dir.Listing(), expectedListing);
    }
    if (expectedListing.contains(kBookBackupFileName)) {
        EXPECT_TRUE(dir.Read(kBookBackupFileName) == oldFile);
    }
}

const std::string kTooLarge = std::strerror(EFBIG);
const std::string kIoError = std::strerror(EIO);

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaultTest,
    ::testing::Values(SaveFaultCase{.name = "DiskFullWhileWritingTheBooks",
                                    .fault = Fault::FileSizeLimit,
                                    .backupTaken = false,
                                    .oldFactor = 1,
                                    .offset = 100,
                                    .expectedError = "bBook.tmw: " + kTooLarge,
                                    .backupKept = true},
                      SaveFaultCase{.name = "DiskFullOneByteShortOfTheBooks",
                                    .fault = Fault::FileSizeLimit,
                                    .backupTaken = true,
                                    .newFactor = 1,
                                    .offset = -1,
                                    .expectedError = "bBook.tmw: " + kTooLarge},
                      // The new file is made before the backup, so the
                      // backup is never touched by a save that fails.
                      SaveFaultCase{.name = "DiskFullOneByteShortOfTheBackup",
                                    .fault = Fault::FileSizeLimit,
                                    .backupTaken = false,
                                    .oldFactor = 1,
                                    .offset = -1,
                                    .expectedError = "bBook.tmw: " + kTooLarge,
                                    .withoutHardLinks = true},
                      SaveFaultCase{.name = "DiskWithNoRoomAtAll",
                                    .fault = Fault::FileSizeLimit,
                                    .backupTaken = true,
                                    .expectedError = "bBook.tmw: " + kTooLarge},
                      SaveFaultCase{.name = "RenameOfTheBooksFails",
                                    .fault = Fault::FailingCall,
                                    .backupTaken = true,
                                    .call = FaultyCall::Rename,
                                    .error = EIO,
                                    .expectedError = "bBook.tmw: " + kIoError},
                      SaveFaultCase{.name = "RenameOfTheBackupFails",
                                    .fault = Fault::FailingCall,
                                    .backupTaken = false,
                                    .call = FaultyCall::Rename,
                                    .error = EXDEV,
                                    .expectedError = "bBook.tmw.bak: " + std::string(std::strerror(EXDEV))},
                      SaveFaultCase{.name = "BookFileCannotBeOpenedForWriting",
                                    .fault = Fault::FailingCall,
                                    .backupTaken = true,
                                    .call = FaultyCall::Open,
                                    .error = EROFS,
                                    .expectedError = "bBook.tmw: " + std::string(std::strerror(EROFS))},
                      SaveFaultCase{.name = "WriteOfTheBooksOverTheQuota",
                                    .fault = Fault::FailingCall,
                                    .backupTaken = true,
                                    .call = FaultyCall::Write,
                                    .error = EDQUOT,
                                    .expectedError = "bBook.tmw: " + std::string(std::strerror(EDQUOT))},
                      SaveFaultCase{.name = "SyncOfTheBooksFails",
                                    .fault = Fault::FailingCall,
                                    .backupTaken = true,
                                    .call = FaultyCall::Fsync,
                                    .error = EIO,
                                    .expectedError = "bBook.tmw: " + kIoError},
                      SaveFaultCase{.name = "ReadOnlyDirectory",
                                    .fault = Fault::ReadOnlyDirectory,
                                    .backupTaken = true,
                                    .expectedError = "bBook.tmw: " + std::string(std::strerror(EACCES))},
                      SaveFaultCase{.name = "NonEmptyDirectoryAtTheBookFile",
                                    .fault = Fault::DirectoryAtTheFile,
                                    .backupTaken = true,
                                    .expectedError = "bBook.tmw: " + std::string(std::strerror(EISDIR))}),
    [](const ::testing::TestParamInfo<SaveFaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tomewise::safety
