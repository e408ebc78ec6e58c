// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Tells when the book file may have been changed by someone, written in place or replaced.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QFileSystemWatcher;
class QTimer;

namespace tomewise::ui {

// Tells when the book file may have been changed by someone: written in
// place, or replaced by a rename as editors and sync clients do (the folder
// is watched too, and the file is watched again under its name after each
// event). A burst of events gives one `touched`, after a short quiet time.
// Whether the file really is another one is for the receiver to find out:
// the window's own saves come here too.
class BookFileWatcher : public QObject {
    Q_OBJECT
  public:
    BookFileWatcher(const std::filesystem::path& bookFile, QObject* parent);

    // Gives `touched` again after a while: the receiver could not look now.
    void LookAgainLater();

  Q_SIGNALS:
    void touched();

  private:
    void Noticed();
    void Watch();

    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* quiet_ = nullptr;
    QString file_;
    QString folder_;
};

}  // namespace tomewise::ui
