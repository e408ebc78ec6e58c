// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Exit: number order, the save, and a save that fails.

#include <QTest>
#include <filesystem>

#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Clicks the exit button and checks the book file, the window's visibility and the dialogs
// recorded along the way. Replies are queued in answers before the click that raises the question.
// The questions and errorBoxes lists grow throughout a test, so a count after a second Exit
// includes the first one's entries. BreakBookFile makes saving fail by leaving a directory at the
// book file's path.
class ExitTest : public StandardWindowTest {};

TEST_F(ExitTest, WithoutChangesRewritesTheSameFileAndCloses) {
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(ExitTest, DuringAnEditClosesWithoutApplyingThePanel) {
    ClickRow(0);
    Click("btnEdit");
    TypeInto("edtAVTOR", U("Кто-то другой"));
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
}

TEST_F(ExitTest, FailedSaveAsksAndNoKeepsEverythingInMemory) {
    // A change in memory, then a sort, with book 1 current.
    ASSERT_NO_FATAL_FAILURE(EditBookOneThenSortByTitle());
    BreakBookFile();

    answers.push_back(false);
    Click("btnExit");
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_FALSE(errorBoxes[0].isEmpty());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, U("Не удалось сохранить базу. Выйти без сохранения?"));
    // With No as the default, a stray Enter cannot discard the unsaved change.
    EXPECT_FALSE(questions[0].yesIsDefault);

    EXPECT_TRUE(window->isVisible());
    // The rows are in number order again despite the sort by title, which would not leave a title
    // starting with Я, the alphabet's last letter, in row 1.
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Cell(1, 2), U("Я, робот (сборник)"));
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(FocusRow(), 0);
    EXPECT_EQ(catalogue.curRec, 1);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Толстой Л.Н."));
    EXPECT_TRUE(Button("btnExit")->isEnabled());

    // Yes leaves without saving.
    answers.push_back(true);
    Click("btnExit");
    EXPECT_EQ(errorBoxes.size(), 2u);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(DataPath("bBook.tmw")));
}

TEST_F(ExitTest, FailedSaveOfAnAddIsReportedOnTheStatusLine) {
    BreakBookFile();
    Click("btnAdd");
    TypeInto("edtAVTOR", U("Гоголь Н.В."));
    TypeInto("edtNAME", U("Нос"));
    Click("btnGo");
    EXPECT_TRUE(Status().startsWith(U("Не удалось сохранить базу"))) << Status().toStdString();
    EXPECT_TRUE(errorBoxes.empty());
    // Adding has ended although the save failed, so a second click cannot add the book twice.
    EXPECT_FALSE(Button("btnGo")->isEnabled());
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(RowCount(), 6);  // kept in memory for the next save
}

TEST_F(ExitTest, FailedSaveAnsweredNoThenASaveThatWorks) {
    ClickRow(0);
    Click("btnEdit");
    TypeInto("edtAVTOR", U("Толстой Лев"));
    // Applied before the file is broken, so only Exit meets the failure.
    Click("btnGo");
    BreakBookFile();
    answers.push_back(false);
    Click("btnExit");
    ASSERT_TRUE(window->isVisible());

    // The file the window knew is gone now: Exit asks before it writes it.
    std::filesystem::remove_all(DataPath("bBook.tmw"));
    // Yes here means write the missing file; to the earlier question it would have meant leaving
    // without saving.
    answers.push_back(true);
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(questions.size(), 2u);
    // Only book 1's line differs in this copy, so the comparison also covers the untouched
    // records.
    std::vector<const char*> changed = kBookLines;
    changed[1] = "1$Толстой Лев$Война и мир$1978$0$0";
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(changed));
}

}  // namespace
}  // namespace tomewise::ui::testing
