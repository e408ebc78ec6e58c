// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Errors that escape a command reach the error box and the program goes on.

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class ApplicationTest : public StandardWindowTest {};

// Qt's widget code has no exception cleanups, so an error unwinding through a
// click skips a few of Qt's own releases; leak_suppressions.cpp tells the
// leak checker of the sanitizer build about them.
TEST_F(ApplicationTest, ErrorInAHandlerIsShownAndTheRestOfTheHandlerDoesNotRun) {
    window->SetQuestion([](const QString&, bool) -> bool { throw std::runtime_error("сбой вопроса"); });
    ClickRow(0);
    Click("btnDel");
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0], U("сбой вопроса"));
    EXPECT_EQ(catalogue.mode, 3);
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_FALSE(Button("btnGo")->isEnabled());

    // The window still answers.
    TypeInto("edtSearch", U("Пушкин"));
    Click("btnSearch");
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(errorBoxes.size(), 1u);
}

TEST_F(ApplicationTest, ErrorOfAnotherKindIsShownWithAnEmptyMessage) {
    window->SetQuestion([](const QString&, bool) -> bool { throw 42; });
    ClickRow(0);
    Click("btnDel");
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(errorBoxes[0].isEmpty());
}

TEST_F(ApplicationTest, EventLoopGoesOnAfterAnError) {
    bool later = false;
    QTimer::singleShot(0, window.get(), [] { throw std::runtime_error("в цикле"); });
    QTimer::singleShot(1, window.get(), [&later] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&later] { return later; }, 2000));
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0], U("в цикле"));
}

}  // namespace
}  // namespace tomewise::ui::testing
