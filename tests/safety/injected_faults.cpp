// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "injected_faults.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/system_calls_win32.h"
#else
#include <cerrno>

#include "platform/posix/system_calls.h"
#ifdef __linux__
#include "platform/linux/system_calls_linux.h"
#endif
#endif

namespace tomewise::safety {

namespace {

// Puts test functions into the platform layer's tables of system calls, to fail a chosen call, run
// an action before it or record it. Arm fills the call's slot and Install swaps the table entry;
// from then on Faulty's Call asks ShouldFail and either goes on to the saved function or sets the
// error and returns a failure value. Slots, install counts and the record are globals, so faults
// of one call share a slot. Each Arm needs its Disarm, because the counts decide when the table
// gets its own function back.
struct ArmedFault {
    bool armed = false;
    int callsLeft = 0;
    int error = 0;
    bool fired = false;
    std::function<void()> action;  // run instead of failing the call
    std::string pathEnding;        // when set, only calls on such a path count
};

ArmedFault armedFaults[kFaultyCallCount];
// How many faults, actions and recorders want each call's function of the
// test in the table now.
int installed[kFaultyCallCount];
bool recording = false;
std::vector<FaultyCall> recorded;

ArmedFault& Slot(FaultyCall call) { return armedFaults[static_cast<int>(call)]; }

// The path a call is made on, when its first argument is one; a wide path
// is taken letter by letter, which serves the plain endings tests use.
[[maybe_unused]] std::string PathText(const char* path) {
    return path == nullptr ? std::string() : std::string(path);
}
[[maybe_unused]] std::string PathText(const wchar_t* path) {
    std::string text;
    for (; path != nullptr && *path != L'\0'; ++path) text += static_cast<char>(*path);
    return text;
}

// Looks at the first argument alone, so a rename is known by the name it moves from. Calls that
// start with a descriptor give an empty text, which no path ending can match.
template <typename First, typename... Rest>
std::string PathOf(First first, Rest... /*rest*/) {
    if constexpr (std::is_same_v<First, const char*> || std::is_same_v<First, const wchar_t*>) {
        return PathText(first);
    } else {
        return {};
    }
}

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

void SetSystemError(int error) {
#ifdef _WIN32
    ::SetLastError(static_cast<DWORD>(error));
#else
    errno = error;
#endif
}

// True when this call to `call` is the one to fail.
bool ShouldFail(FaultyCall call, const std::string& path) {
    // Recorded before the fault is looked at, so a call that is about to fail is in the record
    // too.
    if (recording) recorded.push_back(call);
    ArmedFault& fault = Slot(call);
    if (!fault.armed) return false;
    // A call on another path leaves the count as it is: nth 2 with an ending means the second call
    // on such a path.
    if (!fault.pathEnding.empty() && !EndsWith(path, fault.pathEnding)) return false;
    // With nth 3 the count goes 2, 1, 0 and the third call gets past this line; with nth 1 the
    // next call does.
    if (--fault.callsLeft > 0) return false;
    fault.armed = false;
    fault.fired = true;
    if (fault.action) {
        // Disarmed first: the action may make the same call itself.
        const std::function<void()> action = std::move(fault.action);
        // A moved-from std::function may still hold something, so the slot is emptied by hand. The
        // local one keeps the action alive while it runs, even if it arms this call anew.
        fault.action = nullptr;
        action();
        return false;
    }
    return true;
}

// A close that fails has let go of the descriptor or handle all the same
// (Linux's close, Windows' CloseHandle): the fault closes it, then fails.
constexpr bool ReleasesWhenFailing(FaultyCall call) {
#ifdef _WIN32
    return call == FaultyCall::CloseHandle;
#else
    return call == FaultyCall::Close;
#endif
}

// What a failed call returns.
template <typename Result>
Result Failure() {
#ifdef _WIN32
    if constexpr (std::is_same_v<Result, HANDLE>) {
        return INVALID_HANDLE_VALUE;
    } else if constexpr (std::is_same_v<Result, DWORD>) {
        return INVALID_FILE_ATTRIBUTES;
    } else {
        static_assert(std::is_same_v<Result, BOOL>);
        return FALSE;
    }
#else
    // POSIX calls report failure as -1 and leave the reason in errno; the cast gives it the type
    // of the call's own result, such as ssize_t for read.
    return static_cast<Result>(-1);
#endif
}

// The table each member belongs to, as the layer calls through it.
#ifdef _WIN32
platform::win32::SystemCallTable& LiveTable(platform::win32::SystemCallTable* /*kind*/) {
    return platform::win32::SystemCalls();
}
#else
platform::posix::SystemCallTable& LiveTable(platform::posix::SystemCallTable* /*kind*/) {
    return platform::posix::SystemCalls();
}
#ifdef __linux__
platform::linux_::SystemCallTable& LiveTable(platform::linux_::SystemCallTable* /*kind*/) {
    return platform::linux_::SystemCalls();
}
#endif
#endif

// The test's function for each call, and where it goes in the table.
template <FaultyCall call, auto member>
struct Faulty;

// Takes the signature apart from the member pointer, so Call has exactly the type the table holds.
// Each pair of call and member is a type of its own, with its own next.
template <FaultyCall call, typename Table, typename Result, typename... Arguments,
          Result (*Table::*member)(Arguments...)>
struct Faulty<call, member> {
    // What the table held before the test's function took its place: the
    // call that goes through.
    static inline Result (*next)(Arguments...) = nullptr;

    static Result Call(Arguments... arguments) {
        if (!ShouldFail(call, PathOf(arguments...))) return next(arguments...);
        // The real close runs before the error is set, or it could overwrite the injected one.
        if constexpr (ReleasesWhenFailing(call)) next(arguments...);
        SetSystemError(Slot(call).error);
        return Failure<Result>();
    }
    static Table& Live() { return LiveTable(static_cast<Table*>(nullptr)); }
    static void Install() {
        // Saved before the entry is overwritten. A second Install without a Restore would save
        // Call itself, which would then call itself for ever; the counts in installed prevent
        // that.
        next = Live().*member;
        Live().*member = &Call;
    }
    static void Restore() { Live().*member = next; }
};

struct Entry {
    FaultyCall call;
    const char* name;
    void (*install)();
    void (*restore)();
};

template <FaultyCall call, auto member>
constexpr Entry Make(const char* name) {
    return {call, name, &Faulty<call, member>::Install, &Faulty<call, member>::Restore};
}

#ifdef _WIN32
using Table = platform::win32::SystemCallTable;
const Entry kEntries[] = {
    Make<FaultyCall::CreateFileW, &Table::createFileW>("CreateFileW"),
    Make<FaultyCall::ReadFile, &Table::readFile>("ReadFile"),
    Make<FaultyCall::WriteFile, &Table::writeFile>("WriteFile"),
    Make<FaultyCall::FlushFileBuffers, &Table::flushFileBuffers>("FlushFileBuffers"),
    Make<FaultyCall::SetFileInformationByHandle, &Table::setFileInformationByHandle>(
        "SetFileInformationByHandle"),
    Make<FaultyCall::GetFileInformationByHandle, &Table::getFileInformationByHandle>(
        "GetFileInformationByHandle"),
    Make<FaultyCall::GetFileInformationByHandleEx, &Table::getFileInformationByHandleEx>(
        "GetFileInformationByHandleEx"),
    Make<FaultyCall::SetFilePointerEx, &Table::setFilePointerEx>("SetFilePointerEx"),
    Make<FaultyCall::MoveFileExW, &Table::moveFileExW>("MoveFileExW"),
    Make<FaultyCall::DeleteFileW, &Table::deleteFileW>("DeleteFileW"),
    Make<FaultyCall::CreateDirectoryW, &Table::createDirectoryW>("CreateDirectoryW"),
    Make<FaultyCall::CreateHardLinkW, &Table::createHardLinkW>("CreateHardLinkW"),
    Make<FaultyCall::CloseHandle, &Table::closeHandle>("CloseHandle"),
    Make<FaultyCall::GetFileAttributesW, &Table::getFileAttributesW>("GetFileAttributesW"),
    Make<FaultyCall::SetFileAttributesW, &Table::setFileAttributesW>("SetFileAttributesW"),
    Make<FaultyCall::DuplicateHandle, &Table::duplicateHandle>("DuplicateHandle"),
};
#else
using Table = platform::posix::SystemCallTable;
#ifdef __linux__
using LinuxTable = platform::linux_::SystemCallTable;
#endif
// An entry's position must equal the enum's value, because EntryOf indexes by it. Where there is
// no Linux table, its calls keep their places with null functions, so the entries after them do
// not shift.
const Entry kEntries[] = {
    Make<FaultyCall::Open, &Table::open>("open"),
    Make<FaultyCall::Close, &Table::close>("close"),
    Make<FaultyCall::Read, &Table::read>("read"),
    Make<FaultyCall::Write, &Table::write>("write"),
    Make<FaultyCall::Pwrite, &Table::pwrite>("pwrite"),
    Make<FaultyCall::Fsync, &Table::fsync>("fsync"),
    Make<FaultyCall::Ftruncate, &Table::ftruncate>("ftruncate"),
    Make<FaultyCall::Fchmod, &Table::fchmod>("fchmod"),
    Make<FaultyCall::Fstat, &Table::fstat>("fstat"),
    Make<FaultyCall::Stat, &Table::stat>("stat"),
    Make<FaultyCall::Lstat, &Table::lstat>("lstat"),
    Make<FaultyCall::Access, &Table::access>("access"),
    Make<FaultyCall::Rename, &Table::rename>("rename"),
#ifdef __linux__
    Make<FaultyCall::Renameat2, &LinuxTable::renameat2>("renameat2"),
#else
    Entry{FaultyCall::Renameat2, "renameat2", nullptr, nullptr},
#endif
    Make<FaultyCall::Link, &Table::link>("link"),
    Make<FaultyCall::Unlink, &Table::unlink>("unlink"),
    Make<FaultyCall::Mkdir, &Table::mkdir>("mkdir"),
    Make<FaultyCall::Mkstemp, &Table::mkstemp>("mkstemp"),
    Make<FaultyCall::Dup, &Table::dup>("dup"),
    Make<FaultyCall::Flock, &Table::flock>("flock"),
    Make<FaultyCall::FcntlLock, &Table::fcntlLock>("fcntl"),
    Make<FaultyCall::Lseek, &Table::lseek>("lseek"),
    Make<FaultyCall::PosixFadvise, &Table::posixFadvise>("posix_fadvise"),
    Make<FaultyCall::Munmap, &Table::munmap>("munmap"),
#ifdef __linux__
    Make<FaultyCall::MemfdCreate, &LinuxTable::memfdCreate>("memfd_create"),
    Make<FaultyCall::SyncFileRange, &LinuxTable::syncFileRange>("sync_file_range"),
#else
    Entry{FaultyCall::MemfdCreate, "memfd_create", nullptr, nullptr},
    Entry{FaultyCall::SyncFileRange, "sync_file_range", nullptr, nullptr},
#endif
};
#endif
// Only the number is checked here; two swapped entries would pass, and EntryOf stops on those when
// it looks one up.
static_assert(std::size(kEntries) == kFaultyCallCount, "one entry for each call, in the enum's order");

const Entry& EntryOf(FaultyCall call) {
    const Entry& entry = kEntries[static_cast<int>(call)];
    if (entry.call != call) {
        std::fprintf(stderr, "the calls' entries are out of the enum's order\n");
        std::abort();
    }
    return entry;
}

void Install(FaultyCall call) {
    const Entry& entry = EntryOf(call);
    // Only the step from 0 to 1 touches the table. A recorder and a fault on open bring the count
    // to 2, and Restore puts the saved function back when it falls from 1 to 0. A call with null
    // functions is counted in neither.
    if (entry.install != nullptr && installed[static_cast<int>(call)]++ == 0) entry.install();
}

void Restore(FaultyCall call) {
    const Entry& entry = EntryOf(call);
    if (entry.restore != nullptr && --installed[static_cast<int>(call)] == 0) entry.restore();
}

void Arm(FaultyCall call, int nth, int error, std::function<void()> action, std::string pathEnding = {}) {
    ArmedFault& fault = Slot(call);
    if (fault.armed) {
        std::fprintf(stderr, "a fault of this call is armed already\n");
        std::abort();
    }
    // The values follow the order of ArmedFault's fields. This sets fired back to false, and comes
    // before Install so that the test's function finds the slot ready.
    fault = {true, nth, error, false, std::move(action), std::move(pathEnding)};
    Install(call);
}

void Disarm(FaultyCall call) {
    ArmedFault& fault = Slot(call);
    fault.armed = false;
    // Drops an action that never ran, with whatever it captured. The fired flag stays as it is
    // until the next Arm.
    fault.action = nullptr;
    Restore(call);
}

}  // namespace

const char* NameOf(FaultyCall call) { return EntryOf(call).name; }

int InputOutputFault() {
#ifdef _WIN32
    return ERROR_IO_DEVICE;
#else
    return EIO;
#endif
}

InjectedFault::InjectedFault(FaultyCall call, int nth, int error) : call_(call) {
    Arm(call, nth, error, nullptr);
}

InjectedFault::InjectedFault(FaultyCall call, std::string pathEnding, int nth, int error) : call_(call) {
    Arm(call, nth, error, nullptr, std::move(pathEnding));
}

InjectedFault::~InjectedFault() { Disarm(call_); }

bool InjectedFault::Fired() const { return Slot(call_).fired; }

// The error is 0 because a call with an action is not failed. The action must hold a function: an
// empty one counts as none, and the call would then fail with error 0.
InjectedAction::InjectedAction(FaultyCall call, int nth, std::function<void()> action) : call_(call) {
    Arm(call, nth, 0, std::move(action));
}

InjectedAction::~InjectedAction() { Disarm(call_); }

bool InjectedAction::Ran() const { return Slot(call_).fired; }

CallRecorder::CallRecorder() {
    if (recording) {
        std::fprintf(stderr, "a recorder is armed already\n");
        std::abort();
    }
    // The record outlives its recorder and is emptied only here, so a reference taken from an
    // earlier Calls would now show the new calls.
    recorded.clear();
    recording = true;
    for (const Entry& entry : kEntries) Install(entry.call);
}

CallRecorder::~CallRecorder() {
    // Recording stops first; the test's functions stay in the table for calls that a fault beside
    // the recorder still needs.
    recording = false;
    for (const Entry& entry : kEntries) Restore(entry.call);
}

const std::vector<FaultyCall>& CallRecorder::Calls() const { return recorded; }

}  // namespace tomewise::safety
