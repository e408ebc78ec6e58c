// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The start folder taken before Qt, read, and turned into the folder the window opens on.
#include "app/start_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtGlobal>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "launch/catalogue_folder.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "texts/start_folder_text.h"
#include "ui/error_box.h"
#include "ui/first_start_box.h"

namespace tomewise {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Whether `folder` is `outer` or lies inside it, the names compared as
// Windows compares them (either slash between names, letters in any case).
bool InsideFolder(QString folder, QString outer) {
    const QString inner = QDir::cleanPath(folder.replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString around = QDir::cleanPath(outer.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return inner.compare(around, Qt::CaseInsensitive) == 0 ||
           inner.startsWith(around + QLatin1Char('/'), Qt::CaseInsensitive);
}

// Whether a file can be made in `folder`: learnt by making one, which goes
// at once (a folder's permissions on Windows are in its access list, which
// only the attempt reads).
bool CanMakeFilesIn(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tomewise-probe-XXXXXX")));
    return probe.open();
}

// Whether `path` names a folder from the root: "/…" on POSIX, "C:\…",
// "C:/…" or "\\server\…" on Windows. Wine gives a program whose start
// folder is gone a bare "unix\" instead.
bool FromTheRoot(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/') return true;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
    const auto letter = static_cast<unsigned char>(path[0]);
    return path.size() >= 3 && std::isalpha(letter) != 0 && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

}  // namespace

StartFolder ReadStartFolder(const std::string& current, int error, const std::string& linkTarget,
                            const std::string& windowsFolder) {
    if (current.empty()) {
        StartFolder start;
        QString path = QString::fromStdString(linkTarget);
        const QString deleted = QStringLiteral(" (deleted)");
        const bool gone = path.endsWith(deleted);
        if (gone) path.chop(deleted.size());
        start.path = path;
        if (gone || error == platform::kNoEntry) {
            start.unusable = kStartFolderGone;
        } else if (error == platform::kNameTooLong) {
            start.unusable = kStartFolderTooLong;
        } else if (error == platform::kAccessDenied) {
            start.unusable = kStartFolderNoAccess;
        } else {
            start.unusable = kStartFolderUnreadable;
        }
        return start;
    }
    if (!FromTheRoot(current)) {
        // A folder the system cannot name from the root is none the window
        // can be sure of.
        StartFolder start;
        start.unusable = kStartFolderUnreadable;
        return start;
    }
    StartFolder start{QDir::fromNativeSeparators(QString::fromStdString(current))};
    if (!windowsFolder.empty() && InsideFolder(start.path, QString::fromStdString(windowsFolder))) {
        start.unusable = kStartFolderIsWindows;
    }
    return start;
}

StartFolder TakeStartFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    std::string linkTarget;
#if defined(__linux__)
    if (error) {
        // The kernel still names a folder deleted under the process.
        std::error_code ignored;
        linkTarget = Utf8FromPath(std::filesystem::read_symlink("/proc/self/cwd", ignored));
    }
#endif
    std::string windowsFolder;
#if defined(_WIN32)
    // Before Qt, so from the environment, as Windows sets it for every program.
    if (const char* root = std::getenv("SystemRoot"); root != nullptr) {
        windowsFolder = root;
    }
#endif
    return ReadStartFolder(error ? std::string() : Utf8FromPath(current), error.value(), linkTarget,
                           windowsFolder);
}

StartPlace ProgramStartPlace() {
    return {QCoreApplication::applicationDirPath(), launch::DefaultCatalogueFolder(),
            launch::ProgramBeside("tomewise-tables")};
}

StartPlan PlanStart(const StartFolder& start, const StartPlace& place) {
    if (start.unusable != nullptr) {
        const QString shown =
            start.path.isEmpty() ? U(kStartFolderUnknownPath) : QDir::toNativeSeparators(start.path);
        return {StartWhere::Nowhere,
                {},
                QString::fromStdString(DescribeUnusableStartFolder(shown.toStdString(), start.unusable))};
    }
    if (launch::HoldsCatalogueFile(start.path)) return {StartWhere::Here, start.path, {}};
    const char* reason = nullptr;
    if (QFileInfo(start.path) == QFileInfo(place.programFolder)) {
        reason = kStartFolderIsProgramFolder;
    } else if (!CanMakeFilesIn(start.path)) {
        reason = kStartFolderNotWritable;
    } else {
        return {StartWhere::Here, start.path, {}};
    }
    return {StartWhere::DefaultFolder, place.defaultFolder,
            QString::fromStdString(
                DescribeDefaultFolderOpened(QDir::toNativeSeparators(start.path).toStdString(), reason,
                                            QDir::toNativeSeparators(place.defaultFolder).toStdString()))};
}

StartQuestions StandardStartQuestions() {
    StartQuestions questions;
    questions.pickOrClose = [](const QString& message) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tomewise"), message, QMessageBox::NoButton);
        box.setTextFormat(Qt::PlainText);
        QPushButton* pick = box.addButton(U(kPickFolderButton), QMessageBox::AcceptRole);
        QPushButton* close = box.addButton(U(kCloseProgramButton), QMessageBox::RejectRole);
        box.setDefaultButton(pick);
        box.setEscapeButton(close);
        ui::SetUpMessageBox(box);
        box.exec();
        return box.clickedButton() == pick;
    };
    questions.pickFolder = [] {
        return QFileDialog::getExistingDirectory(
            nullptr, U(kPickFolderTitle),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    };
    return questions;
}

std::optional<QString> OpenStartFolder(const StartFolder& start, const StartPlace& place,
                                       const StartQuestions& questions) {
    StartFolder from = start;
    bool picked = false;
    for (;;) {
        const StartPlan plan = PlanStart(from, place);
        switch (plan.where) {
            case StartWhere::Here:
                if (picked) QDir::setCurrent(plan.folder);
                return plan.folder;
            case StartWhere::DefaultFolder: {
                const launch::PreparedFolder prepared =
                    launch::PrepareCatalogueFolder(plan.folder, place.tablesProgram);
                if (!prepared.error.isEmpty()) {
                    throw std::runtime_error(launch::AsSentence(prepared.error).toStdString());
                }
                if (prepared.isNew) {
                    qputenv(ui::kNewCatalogueVariable, "1");
                } else {
                    qunsetenv(ui::kNewCatalogueVariable);
                }
                if (!QDir::setCurrent(plan.folder)) {
                    throw std::runtime_error(
                        launch::AsSentence(U(kCannotEnterFolder) + QDir::toNativeSeparators(plan.folder))
                            .toStdString());
                }
                // For one who started the program from a terminal; the window
                // itself says no more than the launcher's.
                std::fprintf(stderr, "tomewise: %s\n", plan.message.toUtf8().constData());
                std::fflush(stderr);
                return plan.folder;
            }
            case StartWhere::Nowhere: {
                std::fprintf(stderr, "tomewise: %s\n", plan.message.toUtf8().constData());
                std::fflush(stderr);
                QString folder;
                while (folder.isEmpty()) {
                    if (!questions.pickOrClose(plan.message)) return std::nullopt;
                    folder = questions.pickFolder();
                }
                from = StartFolder{QDir::fromNativeSeparators(folder)};
                picked = true;
                break;
            }
        }
    }
}

}  // namespace tomewise
