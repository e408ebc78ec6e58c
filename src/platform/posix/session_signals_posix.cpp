// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// SIGTERM, SIGHUP and SIGINT caught into a pipe the event loop watches, and the handlers put back.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "platform/session_signals.h"

namespace tomewise::platform {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe between the handler and the event loop, and the handlers that
// were there before. The handler may run on any thread, also while the
// handlers are put back: it takes the write end only through
// `signalWriteEnd`, and counts itself in `handlersRunning`, so that the pipe
// is closed only once no handler can still write to it.
int signalPipe[2] = {-1, -1};
std::atomic<int> signalWriteEnd{-1};
std::atomic<int> handlersRunning{0};
static_assert(std::atomic<int>::is_always_lock_free);
struct sigaction previousActions[kEndingSignals.size()];

extern "C" void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    handlersRunning.fetch_add(1);
    const char number = static_cast<char>(signal);
    // The pipe does not block: with its buffer full, the loop has enough to
    // wake for already.
    if (const int fd = signalWriteEnd.load(); fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    handlersRunning.fetch_sub(1);
    errno = savedErrno;
}

}  // namespace

int CatchEndingSignals() {
    if (signalPipe[0] >= 0) {
        return -1;
    }
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return -1;
    }
    signalWriteEnd.store(signalPipe[1]);
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
    }
    return signalPipe[0];
}

void DrainEndingSignals(int readEnd) {
    char numbers[64];
    while (::read(readEnd, numbers, sizeof numbers) > 0) {
    }
}

void ReleaseEndingSignals() {
    if (signalPipe[0] < 0) {
        return;
    }
    signalWriteEnd.store(-1);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    }
    while (handlersRunning.load() != 0) {
        ::sched_yield();
    }
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool IsSessionEndMessage(const void* /*message*/) { return false; }

}  // namespace tomewise::platform
