// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book file and its folder watched, and a burst of events made one `touched` after a quiet time.
#include "ui/book_file_watcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace tomewise::ui {

namespace {

// Long enough for an editor's or a sync client's burst of writes, renames
// and attribute changes to end, and for a program that pauses between two
// writes of one version to finish it; short enough to feel at once.
constexpr int kQuietMs = 500;
// While the window cannot show another version (a box is open, a command
// waits for its Apply).
constexpr int kLookAgainMs = 500;

}  // namespace

BookFileWatcher::BookFileWatcher(const std::filesystem::path& bookFile, QObject* parent)
    : QObject(parent),
      watcher_(new QFileSystemWatcher(this)),
      quiet_(new QTimer(this)),
      file_(QString::fromStdString(bookFile.string())),
      folder_(QString::fromStdString(bookFile.parent_path().string())) {
    quiet_->setSingleShot(true);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &BookFileWatcher::Noticed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &BookFileWatcher::Noticed);
    connect(quiet_, &QTimer::timeout, this, [this] {
        Watch();
        Q_EMIT touched();
    });
    Watch();
}

void BookFileWatcher::LookAgainLater() { quiet_->start(kLookAgainMs); }

void BookFileWatcher::Noticed() {
    // A file replaced by a rename is no longer watched: its new one is.
    Watch();
    quiet_->start(kQuietMs);
}

void BookFileWatcher::Watch() {
    for (const QString& path : {folder_, file_}) {
        if (!watcher_->files().contains(path) && !watcher_->directories().contains(path) &&
            QFileInfo::exists(path)) {
            watcher_->addPath(path);
        }
    }
}

}  // namespace tomewise::ui
