// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The ending signals on Windows: none to catch, and the session's end told by its message.
#include <windows.h>

#include "platform/session_signals.h"

namespace tomewise::platform {

// The signal calls do nothing here and give no descriptor (-1); the session's end is recognised
// instead from a WM_ENDSESSION message with a nonzero wParam.
int CatchEndingSignals() { return -1; }

void DrainEndingSignals(int /*readEnd*/) {}

void ReleaseEndingSignals() {}

bool IsSessionEndMessage(const void* message) {
    const auto* msg = static_cast<const MSG*>(message);
    return msg != nullptr && msg->message == WM_ENDSESSION && msg->wParam != FALSE;
}

}  // namespace tomewise::platform
