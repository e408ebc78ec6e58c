// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <functional>
#include <string>

namespace tomewise::safety {

// System calls of the platform layer that a test can make fail: while a
// fault or an action is armed, the layer's table of system calls holds a
// function of the test in place of the call, which passes every call on to
// the real one but the armed one. The table is the real one again when the
// fault goes.
enum class FaultyCall { Open, Write, Pwrite, Fsync, Rename, Renameat2, Link, Flock, Munmap, Read, FcntlLock };

// Makes the `nth` call (1 = the next one) to `call` fail with `error`; calls
// before and after it go through. Armed until it fires or is disarmed. Faults
// of different calls may be armed at once, one of each call.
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

}  // namespace tomewise::safety
