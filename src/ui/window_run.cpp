// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ui/window_run.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <new>

#include "texts/error_text.h"
#include "ui/error_box.h"
#include "ui/first_start_box.h"
#include "ui/frm_main.h"
#include "ui/session_end.h"

namespace tomewise::ui {

namespace {

// Shows a message that ends the program, in the box and on the standard
// error stream (which is all there is when no one looks at the screen).
void ShowEndingError(const QString& message) {
    std::fprintf(stderr, "tomewise: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
    ShowErrorBox(message);
}

}  // namespace

void SaveAndCloseAtSessionEnd(TfrmMain& window) {
    const Expected<SaveOutcome> saved = window.SaveInNumberOrder();
    if (!saved) {
        std::fprintf(stderr, "tomewise: %s\n", DescribeError(saved.error()).c_str());
    }
    window.CloseAsExit();
}

int RunMainWindow(const WindowFactory& createWindow) {
    // From the very start, so that a signal while the catalogue loads waits
    // for the loop instead of ending the program on the spot; while an error
    // box is up, it closes the box and the program ends.
    TfrmMain* running = nullptr;
    const SessionEnd sessionEnd([&running] {
        if (running != nullptr) SaveAndCloseAtSessionEnd(*running);
        QCoreApplication::exit(0);
    });

    std::unique_ptr<TfrmMain> window;
    try {
        window = createWindow ? createWindow() : std::make_unique<TfrmMain>();
    } catch (const std::bad_alloc&) {
        ShowEndingError(QString::fromUtf8("Недостаточно памяти, чтобы загрузить каталог."));
        return 0;
    } catch (const std::exception& error) {
        ShowEndingError(QString::fromUtf8(error.what()));
        return 0;
    } catch (...) {
        ShowEndingError(QString());
        return 0;
    }
    if (!window->StartError().isEmpty()) {
        ShowEndingError(window->StartError());
        return 0;
    }

    running = window.get();
    const QString firstStart = TakeFirstStartNotice();
    window->show();
    if (!firstStart.isEmpty()) {
        QTimer::singleShot(0, window.get(),
                           [&window, firstStart] { ShowFirstStartBox(window.get(), firstStart); });
    }
    // What the load found wrong is told once, over the shown window.
    if (const QString problems = window->LoadProblems(); !problems.isEmpty()) {
        QTimer::singleShot(0, window.get(), [problems] { ShowErrorBox(problems); });
    }
    QApplication::exec();
    return 0;
}

}  // namespace tomewise::ui
