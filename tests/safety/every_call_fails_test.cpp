// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Every system call a save makes, made to fail in turn: the save that goes
// through is recorded first, call by call, and then run again once for each
// of those calls with that very one failing. Each time the catalogue's
// files are whole (the old bytes, or the new ones when the call came after
// the new file took its name), no temporary file is left, and the save says
// it failed unless the call was a hint whose refusal changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "catalogue/table_folder.h"
#include "injected_faults.h"
#include "platform/utf8_path.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/catalogue_file_names.h"
#include "store/load_base.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

// Calls whose failure no save may go past: the bytes, their sync, the
// names they take, the folder's sync. Any other call (a hint, a look at a
// file, the close of one only looked at) may fail unseen, provided the
// save then leaves exactly what it leaves when nothing fails.
#ifdef _WIN32
// (CreateFileW is Windows' stat too, and a look may fail unseen.)
const std::set<FaultyCall> kMustFail = {
    FaultyCall::WriteFile,   FaultyCall::FlushFileBuffers, FaultyCall::SetFileInformationByHandle,
    FaultyCall::MoveFileExW, FaultyCall::CreateHardLinkW,  FaultyCall::CreateDirectoryW};
#else
const std::set<FaultyCall> kMustFail = {FaultyCall::Open,   FaultyCall::Write,     FaultyCall::Pwrite,
                                        FaultyCall::Fsync,  FaultyCall::Ftruncate, FaultyCall::Fchmod,
                                        FaultyCall::Rename, FaultyCall::Renameat2, FaultyCall::Link,
                                        FaultyCall::Mkdir,  FaultyCall::Mkstemp};
#endif

// The removal of a name: when it fails, that name stays, and the next
// save takes it away.
bool IsRemoval(FaultyCall call) {
#ifdef _WIN32
    return call == FaultyCall::DeleteFileW;
#else
    return call == FaultyCall::Unlink;
#endif
}

struct Scenario {
    const char* name;
    bool backupTaken;  // whether the run has kept its backup already
    bool loaded;       // whether the run loaded the book file it replaces
    // The folder takes no new file (the temporary's creation is refused):
    // the book file is rewritten in place, and its first byte written over
    // stands where the rename stands otherwise.
    bool inPlace = false;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const Catalogue kOld = MakeCatalogue(40, "old");
const Catalogue kNew = MakeCatalogue(900, "new");

// Each file's bytes, behind its permissions in octal.
using Contents = std::map<std::string, std::string>;

Contents ContentsOf(const std::filesystem::path& folder) {
    Contents contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto permissions = entry.status().permissions();
        contents[entry.path().filename().string()] =
            std::to_string(static_cast<unsigned>(permissions)) + ":" + bytes;
    }
    return contents;
}

std::string BytesOf(const Contents& contents, const std::string& name) {
    const auto found = contents.find(name);
    return found == contents.end() ? std::string("<none>")
                                   : found->second.substr(found->second.find(':') + 1);
}

bool HoldsTemporary(const Contents& contents) {
    for (const auto& [name, bytes] : contents) {
        if (name.find(".saving-") != std::string::npos) return true;
    }
    return false;
}

// The old catalogue, its book file with permissions of its own, which the
// new one keeps.
void Prepare(const ScratchDir& dir) {
    WriteTestTables(dir);
    dir.Write(kBookFileName, FormatBookFile(kOld));
    std::filesystem::permissions(dir.path() / kBookFileName, std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
}

// The run's view of the folder: loaded when the scenario says so, the
// catalogue then known as the one the save may displace.
void Begin(const Scenario& scenario, CatalogueFiles& files) {
    if (scenario.loaded) {
        Catalogue loaded;
        (void)LoadBase(loaded, files);
    }
    if (scenario.backupTaken) files.NoteBackupTaken();
}

// The save as the program makes it, with a mark of how many calls had been
// made when the new file was about to take its name. An in-place rewrite
// is the program's own save, which has no such mark.
Expected<SaveOutcome> Save([[maybe_unused]] const Scenario& scenario, CatalogueFiles& files,
                           const CallRecorder* recorder, std::size_t* beforeRename) {
#ifndef _WIN32
    if (scenario.inPlace) {
        const InjectedFault noNewFile(FaultyCall::Mkstemp, 1, EACCES);
        Expected<SaveOutcome> saved = SaveBase(kNew, files);
        if (recorder != nullptr) {
            EXPECT_TRUE(noNewFile.Fired());
            const std::vector<FaultyCall>& calls = recorder->Calls();
            *beforeRename = static_cast<std::size_t>(
                std::find(calls.begin(), calls.end(), FaultyCall::Pwrite) - calls.begin());
        }
        return saved;
    }
#endif
    return SaveBase(kNew, files, [&]() -> Expected<void> {
        if (recorder != nullptr) *beforeRename = recorder->Calls().size();
        return {};
    });
}

class EveryCallFailsTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(EveryCallFailsTest, LeavesTheFilesWholeAndNoTemporary) {
    const Scenario& scenario = GetParam();
    const std::string oldBytes = FormatBookFile(kOld);
    const std::string newBytes = FormatBookFile(kNew);

    std::vector<FaultyCall> calls;
    std::size_t beforeRename = 0;
    Contents reference;  // the folder after a save that nothing failed
    {
        ScratchDir dir;
        Prepare(dir);
        CatalogueFiles files(dir.path());
        Begin(scenario, files);
        Expected<SaveOutcome> result = SaveOutcome{};
        {
            CallRecorder recorder;
            result = Save(scenario, files, &recorder, &beforeRename);
            calls = recorder.Calls();
        }
        ASSERT_TRUE(result.ok());
        reference = ContentsOf(dir.path());
        ASSERT_TRUE(BytesOf(reference, kBookFileName) == newBytes);
        ASSERT_FALSE(HoldsTemporary(reference));
    }
    ASSERT_GT(beforeRename, 0U);
    ASSERT_GT(calls.size(), beforeRename);

    std::map<FaultyCall, int> seen;
    for (std::size_t at = 0; at < calls.size(); ++at) {
        const FaultyCall call = calls[at];
        const int nth = ++seen[call];
#ifndef _WIN32
        if (scenario.inPlace && call == FaultyCall::Mkstemp) continue;  // refused in every run
#endif
        SCOPED_TRACE(std::string(NameOf(call)) + " #" + std::to_string(nth) + " (call " +
                     std::to_string(at + 1) + " of " + std::to_string(calls.size()) + ")");
        ScratchDir dir;
        Prepare(dir);
        const Contents before = ContentsOf(dir.path());
        CatalogueFiles files(dir.path());
        Begin(scenario, files);
        Expected<SaveOutcome> saved = SaveOutcome{};
        {
            InjectedFault fault(call, nth, InputOutputFault());
            saved = Save(scenario, files, nullptr, nullptr);
            EXPECT_TRUE(fault.Fired());
        }
        Contents after = ContentsOf(dir.path());

        if (IsRemoval(call) && HoldsTemporary(after)) {
            // The name that could not go is taken away by the next save.
            CatalogueFiles next(dir.path());
            next.NoteBackupTaken();
            EXPECT_TRUE(SaveBase(kNew, next).ok());
            EXPECT_FALSE(HoldsTemporary(ContentsOf(dir.path()))) << "the next save left the temporary file";
            std::erase_if(
                after, [](const auto& entry) { return entry.first.find(".saving-") != std::string::npos; });
        }
        EXPECT_FALSE(HoldsTemporary(after)) << "a temporary file is left";
        // A backup, when there is one now, is the old file whole.
        if (after.contains(kBookBackupFileName)) {
            EXPECT_TRUE(BytesOf(after, kBookBackupFileName) == oldBytes) << "the backup is not the old file";
        }

        if (saved.ok()) {
            EXPECT_FALSE(kMustFail.contains(call)) << "the save reported success over a failed call";
            // Unable to tell the displaced file from another program's, the
            // save keeps it under a name of its own and says so: safe.
            if (const std::string& kept = saved.value().otherVersionKeptAs; !kept.empty()) {
                EXPECT_TRUE(BytesOf(after, kept) == oldBytes) << "the file kept beside is not the old one";
                after.erase(kept);
            }
            EXPECT_TRUE(after == reference) << "a save that reported success left another folder";
            continue;
        }
        // Before the new file took the name, everything stays as it was,
        // but for the backup; after, the book file is the old or the new.
        after.erase(kBookBackupFileName);
        Contents expected = before;
        expected.erase(kBookBackupFileName);
        if (at >= beforeRename && BytesOf(after, kBookFileName) == newBytes) {
            expected[kBookFileName] = reference.at(kBookFileName);
        }
        EXPECT_TRUE(after == expected) << "the catalogue's files changed";
    }
}

const Scenario kScenarios[] = {
    {"FirstSaveOfTheRun", false, false},    {"LaterSave", true, false},
    {"FirstSaveAfterTheLoad", false, true}, {"LaterSaveAfterTheLoad", true, true},
#ifndef _WIN32
    {"RewriteInPlace", false, true, true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Saves, EveryCallFailsTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

// A new catalogue made in two new folders: whatever call fails, what is
// left is no temporary and nothing a second try cannot complete, and the
// second try makes the very catalogue a first that nothing failed makes.
TEST(EveryCallFailsInitTest, NewCatalogueIsMadeWholeOrCompletedByTheNextTry) {
    const std::filesystem::path inside = platform::PathFromUtf8("дом/Каталог");
    std::vector<FaultyCall> calls;
    Contents reference;
    {
        ScratchDir dir;
        {
            CallRecorder recorder;
            ASSERT_TRUE(InitCatalogue(dir.path() / inside).ok());
            calls = recorder.Calls();
        }
        reference = ContentsOf(dir.path() / inside);
        ASSERT_EQ(reference.size(), 3U);
    }
    std::map<FaultyCall, int> seen;
    bool madeAFolder = false;
    for (const FaultyCall call : calls) {
        const int nth = ++seen[call];
        SCOPED_TRACE(std::string(NameOf(call)) + " #" + std::to_string(nth));
#ifdef _WIN32
        madeAFolder = madeAFolder || call == FaultyCall::CreateDirectoryW;
#else
        madeAFolder = madeAFolder || call == FaultyCall::Mkdir;
#endif
        ScratchDir dir;
        const std::filesystem::path folder = dir.path() / inside;
        bool made = false;
        {
            InjectedFault fault(call, nth, InputOutputFault());
            made = InitCatalogue(folder).ok();
            EXPECT_TRUE(fault.Fired());
        }
        if (made) {
            EXPECT_FALSE(kMustFail.contains(call)) << "the catalogue was made over a failed call";
        } else if (std::filesystem::exists(folder)) {
            EXPECT_FALSE(HoldsTemporary(ContentsOf(folder))) << "a temporary file is left";
        }
        if (!made) {
            EXPECT_TRUE(InitCatalogue(folder).ok()) << "the next try did not make the catalogue";
        }
        EXPECT_TRUE(ContentsOf(folder) == reference) << "another catalogue was made";
    }
    EXPECT_TRUE(madeAFolder) << "no folder was made";
}

}  // namespace
}  // namespace tomewise::safety
