// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <functional>

namespace tomewise::safety {

// System calls of the save that the test program can make fail: the test
// executable carries its own rename, renameat2, fsync, link and flock, which
// pass every call on to the C library unless a fault is armed.
enum class FaultyCall { Rename, Renameat2, Fsync, Link, Flock };

// Makes the `nth` call (1 = the next one) to `call` fail with `error`; calls
// before and after it go through. Armed until it fires or is disarmed.
class InjectedFault {
  public:
    InjectedFault(FaultyCall call, int nth, int error);
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
    ~InjectedFault();

    // True once the armed call has failed.
    [[nodiscard]] bool Fired() const;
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
};

}  // namespace tomewise::safety
