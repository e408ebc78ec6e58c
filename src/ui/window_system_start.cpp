// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The application object made, Qt's start-up messages held back, and the one line with no display.
#include "ui/window_system_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "texts/window_text.h"

namespace tomewise::ui {

// Runs the construction of the application object with a temporary Qt message handler in place.
// Non-fatal messages are queued as owned copies and replayed through the restored handler once the
// constructor returns, while a fatal one ends the process from inside the handler.
const char* const kNoDisplayMessage = kNoDisplay;

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<HeldMessage>& HeldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        std::fflush(stderr);
        // Returning from here would let Qt go on to its abort. _Exit also skips static destructors
        // and does not promise to flush streams, hence the fflush before it.
        std::_Exit(1);
    }
    // The context only points at the category name, so the name is copied; a null one becomes "".
    HeldMessages().push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

std::unique_ptr<TomewiseApplication> StartApplication() {
    PreviousHandler() = qInstallMessageHandler(HoldWhileStarting);
    auto application = std::make_unique<TomewiseApplication>();
    // Must come before the replay: qt_message_output calls the installed handler, and
    // HoldWhileStarting would append to the vector being iterated.
    qInstallMessageHandler(PreviousHandler());
    for (const HeldMessage& message : HeldMessages()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    HeldMessages().clear();
    return application;
}

}  // namespace tomewise::ui
