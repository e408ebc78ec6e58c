// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Running the main window until it closes, and the save and close at the end of the session.
#pragma once

#include <functional>
#include <memory>

namespace tomewise::ui {

class TfrmMain;

// Makes the main window; the program's own makes it on the folder it was
// started in. None when there is nothing to open, the user having been told.
using WindowFactory = std::function<std::unique_ptr<TfrmMain>()>;

// The program's life after the application object exists: creates the main
// window, shows what its start found wrong and runs the event loop until the
// window closes. An error while the window is being made, and a folder
// that another window holds, are shown in the error box and end the program
// with status 1, as running out of memory does, and so does a factory that
// makes no window. At the end of the desktop session, and on SIGTERM, SIGHUP or
// SIGINT, the window saves as Exit does and the program ends. Returns the
// program's exit code.
int RunMainWindow(const WindowFactory& createWindow = {});

// What the end of the session does to the window: the books back in number
// order and saved, as Exit does, then the window closed. A save that fails
// keeps the old file and is told on the standard error stream only, since
// no one is left to answer a box.
void SaveAndCloseAtSessionEnd(TfrmMain& window);

}  // namespace tomewise::ui
