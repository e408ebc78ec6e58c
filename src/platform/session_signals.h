// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How the system ends the program without its Exit: the ending signals and the session's end.
#pragma once

namespace tomewise::platform {

// How the system ends the program without its Exit, apart from the session
// manager's request to save (which the window system delivers).
//
// POSIX: SIGTERM, SIGHUP and SIGINT. CatchEndingSignals puts in handlers that
// do nothing but write the signal's number to a pipe, and returns the pipe's
// reading end for the event loop to watch; no work is done inside a handler.
// The handlers are the process's: one catcher at a time.
//
// Windows: a window program gets none of these; the end of the session comes
// as window messages (WM_QUERYENDSESSION, which Qt turns into its request to
// save, then WM_ENDSESSION), so there is nothing to catch and -1 is returned.

// Starts catching; the descriptor that becomes readable when an ending signal
// has come, or -1 when there is nothing to watch (or no pipe could be made).
int CatchEndingSignals();

// Reads away what the handlers wrote to the descriptor.
void DrainEndingSignals(int readEnd);

// Puts back the handlers there were before, waits for a handler that may
// still be running, and closes the pipe. Nothing when nothing was caught.
void ReleaseEndingSignals();

// Whether a message of the window system (on Windows, the MSG Qt hands its
// native event filters as "windows_generic_MSG") says that the session ends
// now: WM_ENDSESSION with wParam TRUE. The process may be ended as soon as
// that message has been handled. Always false elsewhere.
bool IsSessionEndMessage(const void* message);

}  // namespace tomewise::platform
