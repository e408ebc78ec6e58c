// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The user's catalogue folder found in the documents folder, made, and given a new catalogue.
#include "launch/catalogue_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "texts/launch_text.h"
#include "ui/first_start_box.h"

namespace tomewise::launch {

namespace {

// How long a new catalogue may take to be made: three small files.
constexpr int kInitMilliseconds = 60 * 1000;

}  // namespace

bool HoldsCatalogueFile(const QString& folder) {
    const QDir dir(folder);
    for (const char* name : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        const QFileInfo file(dir.filePath(QString::fromUtf8(name)));
        if (file.exists() || file.isSymLink()) return true;
    }
    return false;
}

QString ProgramBeside(const char* name) {
    QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(name);
#if defined(Q_OS_WIN)
    path += QStringLiteral(".exe");
#endif
    return path;
}

QString AsSentence(const QString& message) {
    QString sentence = message;
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    if (!sentence.endsWith(QLatin1Char('.'))) {
        sentence += QLatin1Char('.');
    }
    return sentence;
}

// Gives "/home/user/Documents/Tomewise" when the documents folder exists, else
// "/home/user/Tomewise". It only works out the path; PrepareCatalogueFolder creates the folder.
QString DefaultCatalogueFolder() {
    const QString home = QDir::homePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const bool haveDocuments =
        !documents.isEmpty() && QDir(documents) != QDir(home) && QFileInfo(documents).isDir();
    return QDir::cleanPath((haveDocuments ? documents : home) + QStringLiteral("/Tomewise"));
}

PreparedFolder PrepareCatalogueFolder(const QString& folder, const QString& tablesProgram) {
    PreparedFolder prepared;
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        prepared.error = QString::fromUtf8(kLaunchFolderNotMade).arg(shown);
        return prepared;
    }
    const QDir dir(folder);
    const QString mark = QString::fromUtf8(ui::kNewCatalogueMark);
    if (HoldsCatalogueFile(folder)) {
        // A link at the mark's name is no mark.
        const QFileInfo marked(dir.filePath(mark));
        prepared.isNew = marked.isDir() && !marked.isSymLink() && !marked.isJunction();
        return prepared;
    }
    if (!QFileInfo(tablesProgram).isExecutable()) {
        prepared.error = QString::fromUtf8(kLaunchTablesProgramMissing);
        return prepared;
    }
    QProcess tables;
    tables.setProcessChannelMode(QProcess::SeparateChannels);
    tables.setStandardOutputFile(QProcess::nullDevice());
    tables.start(tablesProgram, {QStringLiteral("--dir"), folder, QStringLiteral("init")});
    const bool finished = tables.waitForFinished(kInitMilliseconds);
    if (!finished || tables.exitStatus() != QProcess::NormalExit || tables.exitCode() != 0) {
        if (!finished) {
            tables.kill();
            tables.waitForFinished();
        }
        const QString problems = QString::fromUtf8(tables.readAllStandardError()).trimmed();
        prepared.error = QString::fromUtf8(kLaunchCatalogueNotMade).arg(shown, problems);
        return prepared;
    }
    // mkdir makes the mark or fails: it never follows a link at its name.
    // Without it this start still says that the catalogue is new.
    dir.mkdir(mark);
    prepared.created = true;
    prepared.isNew = true;
    return prepared;
}

}  // namespace tomewise::launch
