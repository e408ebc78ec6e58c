// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Data files that are not regular files: a FIFO, links to endless devices,
// a device node. A load reads none of them and never blocks; a save never
// writes through or replaces one.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/file_io.h"
#include "store/load_base.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

using Kind = LoadProblem::Kind;
namespace fs = std::filesystem;

struct NonRegularFile {
    const char* name;
    // Puts the thing at `path`; false when this system cannot make it.
    std::function<bool(const fs::path& path)> make;
};

void PrintTo(const NonRegularFile& c, std::ostream* os) { *os << c.name; }

// A device node like /dev/null, made in the test's own folder, so that a save
// that replaced it would harm nothing of the system's.
bool MakeDeviceNode(const fs::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

bool IsCharacterDevice(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

const NonRegularFile kCases[] = {
    {"Fifo", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
    {"LinkToDevZero", [](const fs::path& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
    {"LinkToDevUrandom", [](const fs::path& path) { return ::symlink("/dev/urandom", path.c_str()) == 0; }},
    {"LinkToADeviceNode",
     [](const fs::path& path) {
         return MakeDeviceNode(path.parent_path() / "node") && ::symlink("node", path.c_str()) == 0;
     }},
};

class NonRegularFileTest : public ::testing::TestWithParam<NonRegularFile> {
  protected:
    void SetUp() override {
        WriteTestTables(dir);
        if (!GetParam().make(dir.path() / kBookFileName)) GTEST_SKIP() << "cannot be made here";
    }
    ScratchDir dir;
};

TEST_P(NonRegularFileTest, IsNotReadAndTheLoadDoesNotWait) {
    // In a child with an alarm: a load that blocked or read for ever is
    // killed and shows as a child that did not end normally.
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        ::alarm(20);
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        const LoadReport report = LoadBase(catalogue, files);
        if (report.problems.size() != 1) return "problems: " + std::to_string(report.problems.size());
        const LoadProblem& problem = report.problems[0];
        return std::string(problem.kind == Kind::NotRegularFile ? "not regular" : "another problem") +
               " in " + problem.file + ", books " + std::to_string(catalogue.bookCount) + ", " +
               DescribeProblem(problem);
    });
    ASSERT_TRUE(outcome.exitedNormally) << "the load blocked or ran out of memory";
    EXPECT_EQ(
        outcome.output,
        "not regular in bBook.tmw, books 0, bBook.tmw: это не обычный файл (канал, устройство или сокет), "
        "он не прочитан");
}

TEST_P(NonRegularFileTest, IsNeitherReplacedNorWrittenThrough) {
    const fs::file_status before = fs::status(dir.path() / kBookFileName);
    const bool link = fs::is_symlink(dir.path() / kBookFileName);
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        ::alarm(20);
        CatalogueFiles files(dir.path());
        const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(3, "new"), files);
        if (saved) return "saved";
        return saved.error().file +
               (saved.error().kind == ErrorKind::NotRegularFile ? ": not regular" : ": other");
    });
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.output, "bBook.tmw: not regular");
    EXPECT_EQ(fs::status(dir.path() / kBookFileName).type(), before.type());
    EXPECT_EQ(fs::is_symlink(dir.path() / kBookFileName), link);
    if (fs::exists(dir.path() / "node")) {
        EXPECT_TRUE(IsCharacterDevice(dir.path() / "node"));
    }
    EXPECT_FALSE(fs::exists(dir.path() / kBookBackupFileName));
}

INSTANTIATE_TEST_SUITE_P(Things, NonRegularFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NonRegularFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(NonRegularBackupTest, ABackupLinkedToADeviceIsReplacedAsAName) {
    ScratchDir dir;
    if (!MakeDeviceNode(dir.path() / "node")) GTEST_SKIP() << "cannot make a device node here";
    ASSERT_EQ(::symlink("node", (dir.path() / kBookBackupFileName).c_str()), 0);
    dir.Write(kBookFileName, "0\r\n");
    CatalogueFiles files(dir.path());
    const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(2, "new"), files);
    ASSERT_TRUE(saved.ok()) << tomewise::testing::SystemText(saved.error());
    EXPECT_TRUE(IsCharacterDevice(dir.path() / "node"));
    EXPECT_FALSE(fs::is_symlink(dir.path() / kBookBackupFileName));
    EXPECT_EQ(dir.Read(kBookBackupFileName), "0\r\n");
}

TEST(NonRegularTargetTest, AnAtomicWriteNeverReplacesADevice) {
    ScratchDir dir;
    if (!MakeDeviceNode(dir.path() / "node")) GTEST_SKIP() << "cannot make a device node here";
    ASSERT_EQ(::symlink("node", (dir.path() / "out.csv").c_str()), 0);
    const Expected<void> written = WriteFileAtomically(dir.path() / "out.csv", "a,b\r\n", 0644);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::NotRegularFile);
    EXPECT_EQ(written.error().file, "out.csv");
    EXPECT_TRUE(IsCharacterDevice(dir.path() / "node"));
}

}  // namespace
}  // namespace tomewise::safety
