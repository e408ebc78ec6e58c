// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ui/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tomewise::ui {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe between the handler and the event loop, and the handlers that
// were there before.
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[kEndingSignals.size()];

extern "C" void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    const char number = static_cast<char>(signal);
    // The pipe does not block: with its buffer full, the loop has enough to
    // wake for already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> end, QObject* parent) : QObject(parent), end_(std::move(end)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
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
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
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
