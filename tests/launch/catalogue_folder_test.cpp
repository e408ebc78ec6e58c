// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Windows launcher's folder: where it is, how it is made ready with the
// real tomewise-tables, and that the window is started in it.

#include "launch/catalogue_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "ui/first_start_box.h"

namespace tomewise::launch {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A file that cannot be opened gives a marker instead of a failure, so a comparison with it fails
// and shows the reason. The marker holds no line break, which lets the launcher test poll for a
// file that is not there yet.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Replaces whatever the file held. The bytes are on disk once this returns, as the destructor of
// QFile closes the file. A failed ASSERT_TRUE leaves this helper alone; the calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CatalogueFolderTest : public ::testing::Test {
  protected:
    QTemporaryDir scratch;
    const QString tables = U(TOMEWISE_TABLES_PATH);
};

// The catalogue stays new until a window has taken the mark away.
TEST_F(CatalogueFolderTest, AMissingFolderIsMadeWithANewCatalogueOnceAndThenLeftAlone) {
    const QString folder = scratch.filePath(U("Документы/Tomewise"));
    const QString mark = QDir(folder).filePath(U(ui::kNewCatalogueMark));
    const PreparedFolder first = PrepareCatalogueFolder(folder, tables);
    EXPECT_EQ(first.error, QString());
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(first.isNew);
    for (const char* name : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(U(name))).isFile()) << name;
    }
    EXPECT_EQ(Read(QDir(folder).filePath(U("bBook.tmw"))), QByteArray("0\r\n"));
    EXPECT_TRUE(QFileInfo(mark).isDir());

    Write(QDir(folder).filePath(U("bBook.tmw")), "1\r\n1$A$T$1950$0$0\r\n");
    const PreparedFolder unseen = PrepareCatalogueFolder(folder, tables);
    EXPECT_EQ(unseen.error, QString());
    EXPECT_FALSE(unseen.created);
    EXPECT_TRUE(unseen.isNew);

    ASSERT_TRUE(QDir().rmdir(mark));
    const PreparedFolder again = PrepareCatalogueFolder(folder, tables);
    EXPECT_EQ(again.error, QString());
    EXPECT_FALSE(again.created);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(Read(QDir(folder).filePath(U("bBook.tmw"))), QByteArray("1\r\n1$A$T$1950$0$0\r\n"));
}

#if !defined(_WIN32)
// A link at the mark's name is no mark, and the mark is never made through it.
TEST_F(CatalogueFolderTest, ALinkAtTheMarksNameIsNoMark) {
    const QString elsewhere = scratch.filePath(U("elsewhere"));
    const QString folder = scratch.filePath(U("Tomewise"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(elsewhere, QDir(folder).filePath(U(ui::kNewCatalogueMark))));
    EXPECT_TRUE(PrepareCatalogueFolder(folder, tables).isNew);  // made now
    EXPECT_FALSE(PrepareCatalogueFolder(folder, tables).isNew);
    EXPECT_TRUE(
        QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}
#endif

// A damaged catalogue is never completed: the window tells what is missing.
TEST_F(CatalogueFolderTest, AFolderWithSomeOfTheFilesIsLeftAsItIs) {
    Write(scratch.filePath(U("bJanr.tmw")), "1\r\n0$Проза\r\n");
    const PreparedFolder prepared = PrepareCatalogueFolder(scratch.path(), tables);
    EXPECT_EQ(prepared.error, QString());
    EXPECT_FALSE(prepared.created);
    // The whole list is compared, so a single added file is enough to fail.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{U("bJanr.tmw")});
}

TEST_F(CatalogueFolderTest, WhatCannotBeDoneIsSaidInRussian) {
    Write(scratch.filePath(U("file")), "x");
    const QString blocked = scratch.filePath(U("file/Tomewise"));
    EXPECT_EQ(PrepareCatalogueFolder(blocked, tables).error,
              U("не удалось создать папку каталога ") + QDir::toNativeSeparators(blocked));
    EXPECT_EQ(
        PrepareCatalogueFolder(scratch.filePath(U("new")), scratch.filePath(U("no-such-program"))).error,
        U("не найдена программа tomewise-tables"));
}

#if !defined(_WIN32)
// The program itself, beside a window that writes down where it was started
// and what it was told, as the Windows package lays them out.
TEST_F(CatalogueFolderTest, TheLauncherStartsTheWindowInDocumentsTomewiseAndSaysWhenItIsNew) {
    const QString bin = scratch.filePath(U("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(U(TOMEWISE_LAUNCH_PATH), bin + U("/tomewise-launch")));
    ASSERT_TRUE(QFile::link(tables, bin + U("/tomewise-tables")));
    Write(bin + U("/tomewise"),
          "#!/bin/sh\npwd > \"$STARTED_IN\"\necho \"${TOMEWISE_NEW_CATALOGUE:-}\" >> \"$STARTED_IN\"\n");
    QFile::setPermissions(bin + U("/tomewise"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString home = scratch.filePath(U("home"));
    ASSERT_TRUE(QDir().mkpath(home + U("/Мои документы")));
    ASSERT_TRUE(QDir().mkpath(home + U("/.config")));
    Write(home + U("/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Мои документы\"\n");

    const QString startedIn = scratch.filePath(U("started-in"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(U("HOME"), home);
    environment.remove(U("XDG_CONFIG_HOME"));
    environment.insert(U("STARTED_IN"), startedIn);
    environment.insert(U("TOMEWISE_NEW_CATALOGUE"), U("1"));  // from someone else: not passed on
    const QString folder = home + U("/Мои документы/Tomewise");
    // The stand-in never takes the mark away: the second start says it
    // again; once a window has, nothing is said.
    for (const char* expected : {"1", "1", ""}) {
        if (*expected == '\0') {
            ASSERT_TRUE(QDir(folder).rmdir(U(ui::kNewCatalogueMark)));
        }
        QFile::remove(startedIn);
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        launcher.start(bin + U("/tomewise-launch"), {});
        ASSERT_TRUE(launcher.waitForFinished(30000));
        EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&startedIn] { return Read(startedIn).count('\n') == 2; }, 10000));
        EXPECT_EQ(QString::fromUtf8(Read(startedIn)), folder + U("\n") + U(expected) + U("\n"));
    }

    QProcess withArgument;
    withArgument.start(bin + U("/tomewise-launch"), {folder});
    ASSERT_TRUE(withArgument.waitForFinished(30000));
    EXPECT_EQ(withArgument.exitCode(), 2);
}
#endif

}  // namespace
}  // namespace tomewise::launch

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Made after GoogleTest has taken its own flags out of argv, and alive until the tests end,
    // since qWaitFor runs the Qt event loop.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
