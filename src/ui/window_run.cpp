// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's life with its window: made, kept on the screen, run, and saved at the session's end.
#include "ui/window_run.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "platform/utf8_path.h"
#include "texts/apply_result_text.h"
#include "texts/error_text.h"
#include "texts/window_text.h"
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

// Moves the window, where its place would put a part of it off the
// screen, to the nearest place inside the screen's free area.
void KeepInsideScreen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    QRect place = window.geometry();
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    window.move(place.topLeft());
}

}  // namespace

namespace {

void SayAtSessionEnd(const std::string& text) {
    std::fprintf(stderr, "tomewise: %s\n", text.c_str());
    std::fflush(stderr);
}

// The books the window holds and no file does, kept wherever they can be
// (the catalogue's folder, then the home folder), and where they went or
// that they are lost said after `what`.
void KeepBooksAtSessionEnd(TfrmMain& window, const std::string& what) {
    const Expected<std::string> kept = window.KeepBooksBeside(/*orHome=*/true);
    if (kept) {
        SayAtSessionEnd(
            WindowBooksKeptIn(what, kept.value()) + " " +
            DescribeMergeCommand(Utf8FromPath(window.CatalogueDir()),
                                 Utf8FromPath(window.CatalogueDir() / PathFromUtf8(kept.value()))) +
            ".");
    } else {
        SayAtSessionEnd(WindowBooksLost(what, DescribeError(kept.error())));
    }
}

}  // namespace

void SaveAndCloseAtSessionEnd(TfrmMain& window) {
    if (window.ReadOnly()) {
        window.CloseAsExit();
        return;
    }
    if (window.FolderGone()) {
        const std::string what = kBaseNotSavedPrefix + window.FolderGoneText().toStdString();
        if (window.UnsavedChanges()) {
            KeepBooksAtSessionEnd(window, what);
        } else {
            SayAtSessionEnd(what + ".");
        }
        window.CloseAsExit();
        return;
    }
    if (window.BookFileChangedOutside()) {
        // The other program's version stays as it is.
        if (window.UnsavedChanges()) {
            KeepBooksAtSessionEnd(window, kChangedOutsideNotOverwritten);
        }
        window.CloseAsExit();
        return;
    }
    const bool deleted = window.BookFileDeletedOutside();
    const Expected<SaveOutcome> saved = window.SaveInNumberOrder();
    if (!saved && saved.error().kind == ErrorKind::ChangedOutside) {
        // Where the window's books went, beside the other program's version.
        if (window.KeptVersionName().empty()) {
            KeepBooksAtSessionEnd(window, kChangedOutsideNotOverwritten);
        } else {
            SayAtSessionEnd(window.ChangedOutsideText().toStdString());
        }
    } else if (!saved) {
        const std::string what = kMsgSaveFailedPrefix + DescribeError(saved.error());
        if (window.UnsavedChanges()) {
            KeepBooksAtSessionEnd(window, what);
        } else {
            SayAtSessionEnd(what);
        }
    } else if (!saved.value().otherVersionKeptAs.empty()) {
        SayAtSessionEnd(DescribeOtherVersionKept(saved.value().otherVersionKeptAs) + ".");
    } else if (deleted) {
        SayAtSessionEnd(kBookFileWrittenAgain);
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
        ShowEndingError(QString::fromUtf8(kNoMemoryToLoad));
        return 1;
    } catch (const std::exception& error) {
        ShowEndingError(QString::fromUtf8(error.what()));
        return 1;
    } catch (...) {
        ShowEndingError(QString());
        return 1;
    }
    if (!window) {
        return 1;
    }
    if (!window->StartError().isEmpty()) {
        ShowEndingError(window->StartError());
        return 1;
    }

    running = window.get();
    const QString folder = QString::fromStdString(Utf8FromPath(window->CatalogueDir()));
    const QString firstStart = TakeFirstStartNotice(folder);
    KeepInsideScreen(*window);
    window->show();
    if (firstStart.isEmpty()) {
        ForgetNewCatalogue(folder);
    } else {
        QTimer::singleShot(0, window.get(), [&window, firstStart, folder] {
            ShowFirstStartBox(window.get(), firstStart);
            ForgetNewCatalogue(folder);
        });
    }
    // What the load found wrong is told once, over the shown window.
    if (const QString problems = window->LoadProblems(); !problems.isEmpty()) {
        QTimer::singleShot(0, window.get(), [&window] { window->ShowStartProblems(); });
    }
    try {
        return QApplication::exec();
    } catch (const std::bad_alloc&) {
        // Adds and deletes are saved when they are done; what was saved
        // stays as it was.
        ShowEndingError(QString::fromUtf8(kNoMemoryClosing));
        return 1;
    }
}

}  // namespace tomewise::ui
