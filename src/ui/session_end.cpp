// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ui/session_end.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tomewise::ui {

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

SessionEnd::SessionEnd(std::function<void()> end, QObject* parent) : QObject(parent), end_(std::move(end)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalWriteEnd.store(signalPipe[1]);
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::ReadSignals);
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
        }
    }
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { End(); });
    }
}

SessionEnd::~SessionEnd() {
    if (notifier_ == nullptr) {
        return;
    }
    signalWriteEnd.store(-1);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    }
    while (handlersRunning.load() != 0) {
        ::sched_yield();
    }
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEnd::ReadSignals() {
    char numbers[64];
    while (::read(signalPipe[0], numbers, sizeof numbers) > 0) {
    }
    End();
}

void SessionEnd::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    end_();
}

}  // namespace tomewise::ui
