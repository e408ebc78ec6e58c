#include "ui/window_run.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <new>

#include "texts/error_text.h"
#include "ui/error_box.h"
#include "ui/frm_main.h"
#include "ui/session_end.h"

namespace tomewise::ui {

namespace {

// Shows a message that ends the program, in the box and on the standard
// error stream (which is all there is when no one looks at the screen).
void ShowEndingError(const QString& message) {
    std::fprintf(stderr, "tomewise: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
    // A signal while the box is up closes it and the program ends.
    const SessionEnd sessionEnd([] { QCoreApplication::exit(0); });
    ShowErrorBox(message);
}

}  // namespace

int RunMainWindow(const WindowFactory& createWindow) {
    std::unique_ptr<TfrmMain> window;
    try {
        window = createWindow ? createWindow() : std::make_unique<TfrmMain>();
    } catch (const std::bad_alloc&) {
        ShowEndingError(QString::fromUtf8("Недостаточно памяти, чтобы загрузить каталог."));
        return 0;
    } catch (const std::exception& error) {
        ShowEndingError(QString::fromUtf8(error.what()));
        return 0;
    } catch (...) {
        ShowEndingError(QString());
        return 0;
    }
    if (!window->startError().isEmpty()) {
        ShowEndingError(window->startError());
        return 0;
    }

    TfrmMain& frmMain = *window;
    // Whatever ends the session saves as Exit does; a save that fails keeps
    // the old file, and there is no one left to ask.
    const SessionEnd sessionEnd([&frmMain] {
        const Expected<SaveOutcome> saved = frmMain.SaveInNumberOrder();
        if (!saved) {
            std::fprintf(stderr, "tomewise: %s\n", DescribeError(saved.error()).c_str());
        }
        frmMain.CloseAsExit();
        QCoreApplication::exit(0);
    });
    frmMain.show();
    // What the load found wrong is told once, over the shown window.
    if (const QString problems = frmMain.loadProblems(); !problems.isEmpty()) {
        QTimer::singleShot(0, &frmMain, [problems] { ShowErrorBox(problems); });
    }
    QApplication::exec();
    return 0;
}

}  // namespace tomewise::ui
