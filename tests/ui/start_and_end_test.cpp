// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How the window starts on its folder: one window per folder, data files
// that are not regular files, damaged book files, errors while the window is
// made. How it ends without Exit is in session_end_test.cpp.

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <QDir>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "store/catalogue_file_names.h"
#include "ui/first_start_box.h"
#include "ui/window_run.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

using StartAndEndTest = WindowTest;

TEST_F(StartAndEndTest, ASecondWindowOnTheSameFolderReadsNothing) {
    WriteStandardCatalogue();
    Open();
    Catalogue other;
    TfrmMain second(other, dir.path().toStdString());
    EXPECT_EQ(second.StartError(), U("каталог в этой папке уже открыт другой программой Tomewise"));
    EXPECT_EQ(other.bookCount, 0);
    EXPECT_TRUE(second.LoadProblems().isEmpty());

    // Once the first window is gone, the folder is free.
    window.reset();
    Catalogue third;
    TfrmMain later(third, dir.path().toStdString());
    EXPECT_TRUE(later.StartError().isEmpty());
    EXPECT_EQ(third.bookCount, 5);
}

#if !defined(_WIN32)  // Windows has no FIFOs in a folder
TEST_F(StartAndEndTest, AFifoForTheBookFileNeitherBlocksTheStartNorIsReplaced) {
    WriteStandardCatalogue();
    std::filesystem::remove(DataPath("bBook.tmw"));
    ASSERT_EQ(::mkfifo(DataPath("bBook.tmw").c_str(), 0644), 0);
    Open();
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(window->LoadProblems().contains(U("bBook.tmw: это не обычный файл")))
        << window->LoadProblems().toStdString();

    answers.push_back(false);
    Click("btnExit");
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0],
              U("Не удалось сохранить базу: bBook.tmw: это не обычный файл, а папка, канал или устройство"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(std::filesystem::is_fifo(DataPath("bBook.tmw")));
}
#endif

TEST_F(StartAndEndTest, TheStartUpBoxNamesWhereADamagedBookFileIsKept) {
    WriteStandardCatalogue();
    const std::string damaged = "2\r1$A$T$1950$0$0\r2$B$U$1951$1$1\r";  // old Mac line ends
    WriteFile("bBook.tmw", damaged);
    Open();
    const QString problems = window->LoadProblems();
    EXPECT_TRUE(problems.contains(U("строки разделены одним символом CR"))) << problems.toStdString();
    const qsizetype at = problems.indexOf(U("bBook.tmw.damaged-"));
    ASSERT_GE(at, 0) << problems.toStdString();
    const std::string copy =
        problems.mid(at, QStringLiteral("bBook.tmw.damaged-YYYYMMDD-HHMMSS").size()).toStdString();

    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadFile(copy.c_str()), damaged);
    EXPECT_EQ(ReadFile("bBook.tmw"), "0\r\n");
}

// A catalogue the launcher has just made is named once, by its full path;
// a start without the launcher's word says nothing.
TEST_F(StartAndEndTest, TheFirstStartNoticeNamesTheNewFolderOnce) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path().toStdString());
    qputenv(kNewCatalogueVariable, "1");
    const QString notice = TakeFirstStartNotice();
    const QString again = TakeFirstStartNotice();
    std::filesystem::current_path(before);
    EXPECT_EQ(notice, U("Новый каталог создан в папке ") +
                          QDir::toNativeSeparators(QDir(dir.path()).canonicalPath()) +
                          U("; резервную копию делайте, копируя эту папку."));
    EXPECT_TRUE(again.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet(kNewCatalogueVariable));
    qputenv(kNewCatalogueVariable, "0");
    EXPECT_TRUE(TakeFirstStartNotice().isEmpty());
}

#if !defined(_WIN32)
// The launcher's mark goes once a window has been shown; a link planted at
// its name stays, and so does all behind it.
TEST_F(StartAndEndTest, TheNewCatalogueMarkIsTakenAwayButNeverThroughALink) {
    namespace fs = std::filesystem;
    const fs::path folder = dir.path().toStdString();
    const fs::path mark = folder / kNewCatalogueMark;
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    fs::create_directory(mark);
    ForgetNewCatalogue();
    const bool markGone = !fs::exists(fs::symlink_status(mark));
    fs::create_directories(folder / "elsewhere" / "inside");
    fs::create_directory_symlink(folder / "elsewhere", mark);
    ForgetNewCatalogue();
    ForgetNewCatalogue();  // and nothing to do is no fault
    fs::current_path(before);
    EXPECT_TRUE(markGone);
    EXPECT_TRUE(fs::is_symlink(mark));
    EXPECT_TRUE(fs::is_directory(folder / "elsewhere" / "inside"));
}
#endif

TEST(WindowRunTest, AnErrorWhileTheWindowIsMadeIsShownAndTheProgramEndsWithStatus1) {
    std::vector<QString> boxes;
    const ErrorBox previous = SetErrorBox([&boxes](const QString& message) { boxes.push_back(message); });
    EXPECT_EQ(RunMainWindow([]() -> std::unique_ptr<TfrmMain> { throw std::bad_alloc(); }), 1);
    EXPECT_EQ(RunMainWindow([]() -> std::unique_ptr<TfrmMain> { throw std::runtime_error("сбой"); }), 1);
    SetErrorBox(previous);
    EXPECT_EQ(boxes, (std::vector<QString>{U("Недостаточно памяти, чтобы загрузить каталог."), U("сбой")}));
}

}  // namespace
}  // namespace tomewise::ui::testing
