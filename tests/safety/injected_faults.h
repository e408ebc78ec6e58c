// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tomewise::safety {

// System calls of the platform layer that a test can make fail: while a
// fault, an action or a recorder is armed, the layer's table of system
// calls holds a function of the test in place of the call, which passes
// every call on to the real one but the armed one. The table is the real
// one again when the last of them goes. Each half has its own calls.
#ifdef _WIN32
enum class FaultyCall {
    CreateFileW,
    ReadFile,
    WriteFile,
    FlushFileBuffers,
    SetFileInformationByHandle,
    GetFileInformationByHandle,
    GetFileInformationByHandleEx,
    SetFilePointerEx,
    MoveFileExW,
    DeleteFileW,
    CreateDirectoryW,
    CreateHardLinkW,
    CloseHandle,
    GetFileAttributesW,
    SetFileAttributesW,
    DuplicateHandle,
};
inline constexpr int kFaultyCallCount = static_cast<int>(FaultyCall::DuplicateHandle) + 1;
#else
enum class FaultyCall {
    Open,
    Close,
    Read,
    Write,
    Pwrite,
    Fsync,
    Ftruncate,
    Fchmod,
    Fstat,
    Stat,
    Lstat,
    Access,
    Rename,
    Renameat2,
    Link,
    Unlink,
    Mkdir,
    Mkstemp,
    Dup,
    Flock,
    FcntlLock,
    Lseek,
    PosixFadvise,
    Munmap,
    MemfdCreate,
    SyncFileRange,
};
inline constexpr int kFaultyCallCount = static_cast<int>(FaultyCall::SyncFileRange) + 1;
#endif

// The call's name as the system names it ("open", "CreateFileW").
const char* NameOf(FaultyCall call);

// The system's code for an input/output error, as a fault's `error`.
int InputOutputFault();

// Makes the `nth` call (1 = the next one) to `call` fail with `error` (an
// errno value on POSIX, a Win32 error code on Windows); calls before and
// after it go through. Armed until it fires or is disarmed. Faults of
// different calls may be armed at once, one of each call.
class InjectedFault {
  public:
    InjectedFault(FaultyCall call, int nth, int error);
    // Counts only the calls on a path that ends with `pathEnding` (for
    // calls made on a path: open, rename, link and the like).
    InjectedFault(FaultyCall call, std::string pathEnding, int nth, int error);
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
    ~InjectedFault();

    // True once the armed call has failed.
    [[nodiscard]] bool Fired() const;

  private:
    FaultyCall call_;
};

// Runs `action` just before the `nth` call (1 = the next one) to `call`,
// which then goes through: another program at work at that very moment.
class InjectedAction {
  public:
    InjectedAction(FaultyCall call, int nth, std::function<void()> action);
    InjectedAction(const InjectedAction&) = delete;
    InjectedAction& operator=(const InjectedAction&) = delete;
    ~InjectedAction();

    // True once the action has run.
    [[nodiscard]] bool Ran() const;

  private:
    FaultyCall call_;
};

// Records every call of FaultyCall's list made while it lives, in order,
// each passed on as it is. Faults may be armed beside it.
class CallRecorder {
  public:
    CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    ~CallRecorder();

    // The calls so far, in the order they were made.
    [[nodiscard]] const std::vector<FaultyCall>& Calls() const;
};

}  // namespace tomewise::safety
