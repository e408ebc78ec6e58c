// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The session's end caught: the request to save, the ending signals' pipe, and Windows' end message.
#include "ui/session_end.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <utility>

#include "platform/session_signals.h"

namespace tomewise::ui {

// Sees every message of the window system before Qt handles it, and ends the
// session on the one that says it ends now.
class SessionEnd::EndMessageFilter : public QAbstractNativeEventFilter {
  public:
    explicit EndMessageFilter(SessionEnd& owner) : owner_(owner) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        // The event type tells what message points to, so it is tested before the platform code
        // looks into it.
        if (eventType == "windows_generic_MSG" && platform::IsSessionEndMessage(message)) {
            owner_.End();
        }
        return false;  // Qt's own handling goes on
    }

  private:
    SessionEnd& owner_;
};

SessionEnd::SessionEnd(std::function<void()> end, QObject* parent)
    : QObject(parent), end_(std::move(end)), messageFilter_(std::make_unique<EndMessageFilter>(*this)) {
    signalReadEnd_ = platform::CatchEndingSignals();
    // A negative descriptor leaves notifier_ null, and the destructor then releases nothing.
    if (signalReadEnd_ >= 0) {
        notifier_ = new QSocketNotifier(signalReadEnd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::ReadSignals);
    }
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { End(); });
        application->installNativeEventFilter(messageFilter_.get());
    }
}

// The application still holds a raw pointer to the filter, so it is taken out before
// messageFilter_ is destroyed.
SessionEnd::~SessionEnd() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(messageFilter_.get());
    }
    if (notifier_ == nullptr) {
        return;
    }
    // Deleted first, so the event loop no longer watches the descriptor when the signals are
    // released.
    delete notifier_;
    platform::ReleaseEndingSignals();
}

void SessionEnd::ReadSignals() {
    // Unread bytes would keep the descriptor readable and the notifier firing on every pass of the
    // loop.
    platform::DrainEndingSignals(signalReadEnd_);
    End();
}

void SessionEnd::End() {
    if (ended_) {
        return;
    }
    // Set before the call, so a second notice arriving while end_ still runs returns above. A
    // commit request followed by the session-end message thus runs end_ once.
    ended_ = true;
    end_();
}

}  // namespace tomewise::ui
