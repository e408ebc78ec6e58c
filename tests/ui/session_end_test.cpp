// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The end of the session without Exit, by each way the system has of saying
// it: the session manager's request to save (Qt's own path, which Windows
// takes on WM_QUERYENDSESSION), WM_ENDSESSION on Windows, and the ending
// signals on POSIX. Each saves as Exit does, once.

#include "ui/session_end.h"

#include <private/qguiapplication_p.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "ui/window_run.h"
#include "window_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

namespace tomewise::ui::testing {
namespace {

enum class Ending {
    CommitDataRequest,  // what Qt does on WM_QUERYENDSESSION or the X session manager's request
#if defined(_WIN32)
    QueryEndSessionMessage,  // the message itself, sent to the window
    EndSessionMessage,       // as Qt's native event filters see it
#else
    Terminate,
    HangUp,
    Interrupt,
#endif
};

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) {
    switch (info.param) {
        case Ending::CommitDataRequest:
            return "CommitDataRequest";
#if defined(_WIN32)
        case Ending::QueryEndSessionMessage:
            return "QueryEndSessionMessage";
        case Ending::EndSessionMessage:
            return "EndSessionMessage";
#else
        case Ending::Terminate:
            return "Sigterm";
        case Ending::HangUp:
            return "Sighup";
        case Ending::Interrupt:
            return "Sigint";
#endif
    }
    return "Unknown";
}

class SessionEndTest : public WindowTest, public ::testing::WithParamInterface<Ending> {
  protected:
    // Says, the way the parameter names, that the session ends.
    void EndTheSession() {
        switch (GetParam()) {
            case Ending::CommitDataRequest:
                static_cast<QGuiApplicationPrivate*>(QGuiApplicationPrivate::instance())->commitData();
                break;
#if defined(_WIN32)
            case Ending::QueryEndSessionMessage:
                // A window of the Windows platform has a window procedure;
                // the offscreen platform's have none.
                if (QGuiApplication::platformName() != QStringLiteral("windows")) {
                    GTEST_SKIP()
                        << "needs the Windows platform (scripts/windows.sh --window-tests runs it there)";
                }
                ::SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_QUERYENDSESSION, 0,
                               ENDSESSION_LOGOFF);
                break;
            case Ending::EndSessionMessage: {
                MSG message{};
                message.hwnd = reinterpret_cast<HWND>(window->winId());
                message.message = WM_ENDSESSION;
                message.wParam = TRUE;
                message.lParam = ENDSESSION_LOGOFF;
                qintptr result = 0;
                QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                                        &result);
                break;
            }
#else
            case Ending::Terminate:
                ASSERT_EQ(::raise(SIGTERM), 0);
                break;
            case Ending::HangUp:
                ASSERT_EQ(::raise(SIGHUP), 0);
                break;
            case Ending::Interrupt:
                ASSERT_EQ(::raise(SIGINT), 0);
                break;
#endif
        }
    }
};

TEST_P(SessionEndTest, SavesAnEditInNumberOrderOnce) {
    WriteStandardCatalogue();
    Open();
    int ends = 0;
    const SessionEnd sessionEnd([this, &ends] {
        ++ends;
        SaveAndCloseAtSessionEnd(*window);
    });
    ASSERT_NO_FATAL_FAILURE(EditBookOneThenSortByTitle());

    EndTheSession();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitFor([&sessionEnd] { return sessionEnd.Ended(); }, 5000));
    EXPECT_FALSE(window->isVisible());
    std::vector<const char*> expected = kBookLines;
    expected[2] = "2$Азимов А.$Я, робот (сборник)$1950$2$1";
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(expected));
    EXPECT_TRUE(errorBoxes.empty());

    // A second word of the same end does not save again.
    WriteFile("bBook.tmw", DataFile({"0"}));
    ASSERT_NO_FATAL_FAILURE(EndTheSession());
    QTest::qWait(50);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile({"0"}));
}

#if defined(_WIN32)
const auto kEndings =
    ::testing::Values(Ending::CommitDataRequest, Ending::QueryEndSessionMessage, Ending::EndSessionMessage);
#else
const auto kEndings =
    ::testing::Values(Ending::CommitDataRequest, Ending::Terminate, Ending::HangUp, Ending::Interrupt);
#endif
INSTANTIATE_TEST_SUITE_P(Ways, SessionEndTest, kEndings, EndingName);

#if defined(_WIN32)
// Messages that are not the end of the session leave the window alone.
TEST_F(WindowTest, OtherWindowSystemMessagesDoNotEndTheSession) {
    WriteStandardCatalogue();
    Open();
    const SessionEnd sessionEnd([this] { SaveAndCloseAtSessionEnd(*window); });
    for (const auto& [type, ends] :
         {std::pair<UINT, WPARAM>{WM_ENDSESSION, FALSE}, {WM_CLOSE, TRUE}, {WM_PAINT, 0}}) {
        MSG message{};
        message.hwnd = reinterpret_cast<HWND>(window->winId());
        message.message = type;
        message.wParam = ends;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
    }
    QTest::qWait(50);
    EXPECT_FALSE(sessionEnd.Ended());
    EXPECT_TRUE(window->isVisible());
}
#endif

}  // namespace
}  // namespace tomewise::ui::testing
