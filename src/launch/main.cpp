// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-launch: starts Tomewise on the user's own catalogue folder, as the
// Start menu's shortcut does on Windows (Linux has the script of the same
// name). The folder is "Tomewise" in the documents folder; it is made when
// missing, a folder
// without any of the three catalogue files gets a new catalogue from
// tomewise-tables init beside this program, and the window then opens in it
// and says once where the catalogue lives (at the next start, when this
// window never showed it). What goes wrong is shown in a box.
// It takes no arguments. Exit status: 0 when the window was started, 1 when
// the folder could not be prepared or the window not started, 2 for any
// argument.

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "launch/catalogue_folder.h"
#include "texts/launch_text.h"
#include "ui/error_box.h"
#include "ui/first_start_box.h"
#include "ui/window_system_start.h"

namespace {

// Says what went wrong: after the program's name on the standard error
// stream, as the Linux launcher does, and as a sentence in the error box.
int Fail(const QString& message) {
    std::fprintf(stderr, "tomewise-launch: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
    tomewise::ui::ShowErrorBox(tomewise::launch::AsSentence(message));
    return 1;
}

}  // namespace

int main(int argc, char** /*argv*/) {
    if (argc > 1) {
        std::fputs(tomewise::kLaunchUsage, stderr);
        return 2;
    }
    const auto application = tomewise::ui::StartApplication();
    const QString folder = tomewise::launch::DefaultCatalogueFolder();

    const tomewise::launch::PreparedFolder prepared =
        tomewise::launch::PrepareCatalogueFolder(folder, tomewise::launch::ProgramBeside("tomewise-tables"));
    if (!prepared.error.isEmpty()) {
        return Fail(prepared.error);
    }

    QProcess window;
    window.setProgram(tomewise::launch::ProgramBeside("tomewise"));
    window.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromUtf8(tomewise::ui::kNewCatalogueVariable));
    if (prepared.isNew) {
        // The window says where the new catalogue is, once, in its start-up box.
        environment.insert(QString::fromUtf8(tomewise::ui::kNewCatalogueVariable), QStringLiteral("1"));
    }
    window.setProcessEnvironment(environment);
    if (!window.startDetached()) {
        return Fail(QString::fromUtf8(tomewise::kLaunchWindowNotStarted));
    }
    return 0;
}
