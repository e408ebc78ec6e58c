// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tomewise::ui {

// The end of a session that the user did not ask for with Exit: the session
// manager's request to save (at log-out or shut-down), and SIGTERM, SIGHUP
// and SIGINT. Each runs `end` once, on the event loop: the signal handler
// only writes the signal's number to a pipe whose reading end the loop
// watches, so no work is done inside the handler.
//
// One at a time: the handlers are the process's, and the object puts the
// previous ones back when it goes.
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
    void End();
    void ReadSignals();

    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
    bool ended_ = false;
};

}  // namespace tomewise::ui
