// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program as a process, and its windows as the window system sees them:
// no display, a command line full of Qt's options, the question box's title.

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "texts/window_text.h"
#include "ui/question_box.h"
#include "ui/window_system_start.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Checks the built program from outside, through its exit status, its streams and what X11 tools
// report. The parameterised tests start it in an environment stripped of display settings and
// expect a single message on standard error. The other tests need a real X server and skip on
// other platforms: one opens the fixture's window inside the test process and reads titles with
// xprop, the other starts the program separately and finds its window with xwininfo. Both read the
// tools' printed text through RunTool.
struct NoDisplay {
    const char* name;
    const char* display;   // DISPLAY, nullptr for none
    const char* platform;  // QT_QPA_PLATFORM, nullptr for none
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name
// and not as the raw bytes of the struct.
void PrintTo(const NoDisplay& start, std::ostream* out) { *out << start.name; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(NoDisplayTest, ProgramPrintsOneLineAndEndsWithStatusOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values go first, so a nullptr in the case really means an unset variable even when
    // the suite itself runs under Xvfb.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"}) {
        environment.remove(QString::fromUtf8(name));
    }
    if (GetParam().display != nullptr) environment.insert(U("DISPLAY"), U(GetParam().display));
    if (GetParam().platform != nullptr) environment.insert(U("QT_QPA_PLATFORM"), U(GetParam().platform));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.start(U(TOMEWISE_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // The whole stream is compared, so one extra line of diagnostics from Qt would fail the test
    // too.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), U(kNoDisplayMessage) + U("\n"));
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(U(kNoDisplayMessage).contains(U("нет графического дисплея")));
    EXPECT_TRUE(U(kNoDisplayMessage).contains(U("No graphical display")));
}

INSTANTIATE_TEST_SUITE_P(Starts, NoDisplayTest,
                         ::testing::Values(NoDisplay{"NoDisplayAtAll", nullptr, nullptr},
                                           NoDisplay{"DisplayThatDoesNotAnswer", ":4093", nullptr},
                                           NoDisplay{"X11AskedForWithoutADisplay", nullptr, "xcb"}),
                         [](const ::testing::TestParamInfo<NoDisplay>& info) {
                             // This becomes the end of the test's name, as in
                             // Starts/NoDisplayTest.ProgramPrintsOneLineAndEndsWithStatusOne/NoDisplayAtAll,
                             // so names must be unique and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// Runs a program of the X11 tools and returns what it printed.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start or runs past ten seconds gives an empty string, which the callers
    // see as output that does not match.
    if (!process.waitForFinished(10000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// These run on a real X server (ctest runs them under Xvfb with the xcb platform).
class WindowSystemTest : public WindowTest {
  protected:
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running.
        if (QGuiApplication::platformName() != U("xcb")) GTEST_SKIP() << "needs an X server";
        WriteStandardCatalogue();
    }
};

TEST_F(WindowSystemTest, QuestionBoxHasAnEmptyTitleOnTheWindowSystem) {
    Open();
    QString boxName;
    QString mainName;
    QTimer timer;
    timer.setInterval(20);
    // AskYesNo returns only once the box is answered, so the inspection and the click must come
    // from a timer running in the box's own event loop. Ticks before the box is visible do
    // nothing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        // Stopped before qWait, which handles events and would otherwise let this handler run
        // again inside itself.
        timer.stop();
        QTest::qWait(200);  // let the box reach the server
        boxName =
            RunTool(U("xprop"), {U("-id"), QString::number(box->winId()), U("_NET_WM_NAME"), U("WM_NAME")});
        mainName = RunTool(U("xprop"), {U("-id"), QString::number(window->winId()), U("_NET_WM_NAME")});
        box->button(QMessageBox::No)->click();
    });
    timer.start();
    EXPECT_FALSE(AskYesNo(window.get(), U(kAskDelete), true));
    EXPECT_EQ(mainName.toStdString(), "_NET_WM_NAME(UTF8_STRING) = \"Tomewise\"\n");
    // Both properties must exist and be empty; xprop words a missing property differently.
    EXPECT_EQ(boxName.toStdString(), "_NET_WM_NAME(UTF8_STRING) = \nWM_NAME(STRING) = \n");
}

TEST_F(WindowSystemTest, ProgramIgnoresQtOptionsOnItsCommandLine) {
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(U(TOMEWISE_PROGRAM),
                  {U("-qwindowtitle"), U("Other"), U("-qwindowgeometry"), U("300x200+10+10")});
    ASSERT_TRUE(program.waitForStarted());
    // Lines of the window tree: 0x... "Title": ("class" "Class")  WxH+x+y  +X+Y
    const QRegularExpression shown(U("\"Tomewise\": \\(.*\\) +(\\d+x\\d+)\\+\\d+\\+\\d+ +(\\+\\d+\\+\\d+)"));
    QString tree;
    QRegularExpressionMatch match;
    // The window appears some time after the process starts, so the tree is read up to 100 times,
    // 100 ms apart.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tree = RunTool(U("xwininfo"), {U("-root"), U("-tree")});
        QRegularExpressionMatchIterator windows = shown.globalMatch(tree);
        while (windows.hasNext() && !match.hasMatch()) {
            const QRegularExpressionMatch window = windows.next();
            // Windows of 1x1 with the same title are passed over; the first larger one ends the
            // search.
            if (window.captured(1) != U("1x1")) match = window;
        }
        if (match.hasMatch()) break;
        QTest::qWait(100);
    }
    // Ended before the assertions, because a failing ASSERT leaves the test at once.
    program.kill();
    program.waitForFinished();

    ASSERT_TRUE(match.hasMatch()) << tree.toStdString();
    // A tree line ending in "714x351+0+0  +152+194" gives the size as the first capture and the
    // second offset pair as the other, unlike the 300x200+10+10 asked for.
    EXPECT_EQ(match.captured(1), U("714x351"));
    EXPECT_EQ(match.captured(2), U("+152+194"));
    EXPECT_FALSE(tree.contains(U("\"Other\""))) << tree.toStdString();
}

}  // namespace
}  // namespace tomewise::ui::testing
