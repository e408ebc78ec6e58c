// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "injected_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/posix/system_calls.h"

namespace tomewise::safety {

namespace {

using platform::posix::SystemCalls;
using platform::posix::SystemCallTable;

constexpr int kCallCount = static_cast<int>(FaultyCall::FcntlLock) + 1;

struct ArmedFault {
    bool armed = false;
    int callsLeft = 0;
    int error = 0;
    bool fired = false;
    std::function<void()> action;  // run instead of failing the call
    std::string pathEnding;        // when set, only calls on such a path count
};

ArmedFault armedFaults[kCallCount];

// What the table held for each call before the test's function took its
// place: the call that goes through.
SystemCallTable next{};

ArmedFault& Slot(FaultyCall call) { return armedFaults[static_cast<int>(call)]; }

// The path a call is made on, when its first argument is one.
template <typename First, typename... Rest>
const char* PathOf(First first, Rest... /*rest*/) {
    if constexpr (std::is_same_v<First, const char*>) {
        return first;
    } else {
        return nullptr;
    }
}

bool EndsWith(const char* path, const std::string& ending) {
    const std::string_view text = path == nullptr ? std::string_view() : std::string_view(path);
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// True when this call to `call` is the one to fail; sets errno then.
bool ShouldFail(FaultyCall call, const char* path) {
    ArmedFault& fault = Slot(call);
    if (!fault.armed) return false;
    if (!fault.pathEnding.empty() && !EndsWith(path, fault.pathEnding)) return false;
    if (--fault.callsLeft > 0) return false;
    fault.armed = false;
    fault.fired = true;
    if (fault.action) {
        // Disarmed first: the action may make the same call itself.
        const std::function<void()> action = std::move(fault.action);
        fault.action = nullptr;
        action();
        return false;
    }
    errno = fault.error;
    return true;
}

// The test's function for each call, and where it goes in the table.
template <FaultyCall call, auto member>
struct Faulty;

template <FaultyCall call, typename Result, typename... Arguments,
          Result (*SystemCallTable::*member)(Arguments...)>
struct Faulty<call, member> {
    static Result Call(Arguments... arguments) {
        if (ShouldFail(call, PathOf(arguments...))) return -1;
        return (next.*member)(arguments...);
    }
    static void Install() {
        next.*member = SystemCalls().*member;
        SystemCalls().*member = &Call;
    }
    static void Restore() { SystemCalls().*member = next.*member; }
};

template <FaultyCall call, auto member>
void Swap(FaultyCall wanted, bool install) {
    if (wanted == call) {
        install ? Faulty<call, member>::Install() : Faulty<call, member>::Restore();
    }
}

// Puts the test's function for `call` in the table, or the one it replaced
// back.
void Exchange(FaultyCall call, bool install) {
    Swap<FaultyCall::Open, &SystemCallTable::open>(call, install);
    Swap<FaultyCall::Write, &SystemCallTable::write>(call, install);
    Swap<FaultyCall::Pwrite, &SystemCallTable::pwrite>(call, install);
    Swap<FaultyCall::Fsync, &SystemCallTable::fsync>(call, install);
    Swap<FaultyCall::Rename, &SystemCallTable::rename>(call, install);
    Swap<FaultyCall::Renameat2, &SystemCallTable::renameat2>(call, install);
    Swap<FaultyCall::Link, &SystemCallTable::link>(call, install);
    Swap<FaultyCall::Flock, &SystemCallTable::flock>(call, install);
    Swap<FaultyCall::Munmap, &SystemCallTable::munmap>(call, install);
    Swap<FaultyCall::Read, &SystemCallTable::read>(call, install);
    Swap<FaultyCall::FcntlLock, &SystemCallTable::fcntlLock>(call, install);
}

void Arm(FaultyCall call, int nth, int error, std::function<void()> action, std::string pathEnding = {}) {
    ArmedFault& fault = Slot(call);
    if (fault.armed) {
        std::fprintf(stderr, "a fault of this call is armed already\n");
        std::abort();
    }
    fault = {true, nth, error, false, std::move(action), std::move(pathEnding)};
    Exchange(call, true);
}

void Disarm(FaultyCall call) {
    ArmedFault& fault = Slot(call);
    fault.armed = false;
    fault.action = nullptr;
    Exchange(call, false);
}

}  // namespace

InjectedFault::InjectedFault(FaultyCall call, int nth, int error) : call_(call) {
    Arm(call, nth, error, nullptr);
}

InjectedFault::InjectedFault(FaultyCall call, std::string pathEnding, int nth, int error) : call_(call) {
    Arm(call, nth, error, nullptr, std::move(pathEnding));
}

InjectedFault::~InjectedFault() { Disarm(call_); }

bool InjectedFault::Fired() const { return Slot(call_).fired; }

InjectedAction::InjectedAction(FaultyCall call, int nth, std::function<void()> action) : call_(call) {
    Arm(call, nth, 0, std::move(action));
}

InjectedAction::~InjectedAction() { Disarm(call_); }

bool InjectedAction::Ran() const { return Slot(call_).fired; }

}  // namespace tomewise::safety
