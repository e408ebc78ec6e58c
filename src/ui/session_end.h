// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The end of a session the user did not ask for with Exit, run once on the event loop.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tomewise::ui {

// The end of a session that the user did not ask for with Exit: the session
// manager's request to save (at log-out or shut-down; on Windows Qt makes it
// of WM_QUERYENDSESSION), Windows' WM_ENDSESSION, and on POSIX SIGTERM,
// SIGHUP and SIGINT. Each runs `end` once, on the event loop; a signal only
// wakes the loop (platform/session_signals.h), and WM_ENDSESSION runs `end`
// before its handling returns, since Windows may end the process right after.
//
// One at a time: the signal handlers are the process's, and the object puts
// the previous ones back when it goes.
class SessionEnd : public QObject {
    Q_OBJECT
  public:
    explicit SessionEnd(std::function<void()> end, QObject* parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Whether `end` has run.
    [[nodiscard]] bool Ended() const { return ended_; }

  private:
    class EndMessageFilter;

    void End();
    void ReadSignals();

    std::function<void()> end_;
    int signalReadEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<EndMessageFilter> messageFilter_;
    bool ended_ = false;
};

}  // namespace tomewise::ui
