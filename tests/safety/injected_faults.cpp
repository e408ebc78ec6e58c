// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "injected_faults.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tomewise::safety {

namespace {

struct ArmedFault {
    bool armed = false;
    FaultyCall call = FaultyCall::Rename;
    int callsLeft = 0;
    int error = 0;
    bool fired = false;
    std::function<void()> action;  // run instead of failing the call
};

ArmedFault armedFault;

// True when this call to `call` is the one to fail; sets errno then.
bool ShouldFail(FaultyCall call) {
    if (!armedFault.armed || armedFault.call != call) return false;
    if (--armedFault.callsLeft > 0) return false;
    armedFault.armed = false;
    armedFault.fired = true;
    if (armedFault.action) {
        // Disarmed first: the action may make the same call itself.
        const std::function<void()> action = std::move(armedFault.action);
        armedFault.action = nullptr;
        action();
        return false;
    }
    errno = armedFault.error;
    return true;
}

template <typename Function>
Function NextDefinition(const char* name) {
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "no %s in the C library\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

InjectedFault::InjectedFault(FaultyCall call, int nth, int error) {
    armedFault = {true, call, nth, error, false, nullptr};
}

InjectedFault::~InjectedFault() { armedFault.armed = false; }

bool InjectedFault::Fired() const { return armedFault.fired; }

InjectedAction::InjectedAction(FaultyCall call, int nth, std::function<void()> action) {
    armedFault = {true, call, nth, 0, false, std::move(action)};
}

InjectedAction::~InjectedAction() {
    armedFault.armed = false;
    armedFault.action = nullptr;
}

bool InjectedAction::Ran() const { return armedFault.fired; }

}  // namespace tomewise::safety

using tomewise::safety::FaultyCall;

extern "C" int rename(const char* from, const char* to) noexcept {
    using Rename = int (*)(const char*, const char*);
    static const Rename next = tomewise::safety::NextDefinition<Rename>("rename");
    if (tomewise::safety::ShouldFail(FaultyCall::Rename)) return -1;
    return next(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) noexcept {
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const Renameat2 next = tomewise::safety::NextDefinition<Renameat2>("renameat2");
    if (tomewise::safety::ShouldFail(FaultyCall::Renameat2)) return -1;
    return next(fromDir, from, toDir, to, flags);
}

extern "C" int flock(int fd, int operation) noexcept {
    using Flock = int (*)(int, int);
    static const Flock next = tomewise::safety::NextDefinition<Flock>("flock");
    if (tomewise::safety::ShouldFail(FaultyCall::Flock)) return -1;
    return next(fd, operation);
}

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync next = tomewise::safety::NextDefinition<Fsync>("fsync");
    if (tomewise::safety::ShouldFail(FaultyCall::Fsync)) return -1;
    return next(fd);
}

extern "C" int link(const char* from, const char* to) noexcept {
    using Link = int (*)(const char*, const char*);
    static const Link next = tomewise::safety::NextDefinition<Link>("link");
    if (tomewise::safety::ShouldFail(FaultyCall::Link)) return -1;
    return next(from, to);
}
