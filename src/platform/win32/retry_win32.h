// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A call tried again at growing pauses while another program holds its file for a moment.
#pragma once

#include <windows.h>

namespace tomewise::platform::win32 {

// An antivirus, an indexer or a backup program opens a file for a moment
// without sharing it: an open, a rename or a removal then fails with a
// sharing violation (a rename or a removal also with access denied), and
// works a little later. A call is tried again at growing intervals, about a
// second in all, before its error counts.
inline constexpr DWORD kRetryPauses[] = {10, 20, 40, 80, 150, 300, 400};

inline bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// `call` returns ERROR_SUCCESS or its Win32 error; `again` says which errors
// are worth another try, after each of `pauses` (milliseconds) in turn.
template <typename Call, typename Again, typename Pauses>
DWORD RetryAfterPauses(const Pauses& pauses, Call call, Again again) {
    DWORD error = call();
    for (const DWORD pause : pauses) {
        if (error == ERROR_SUCCESS || !again(error)) {
            break;
        }
        ::Sleep(pause);
        error = call();
    }
    return error;
}

// RetryAfterPauses at kRetryPauses: about a second in all.
template <typename Call, typename Again>
DWORD RetryWhileHeld(Call call, Again again) {
    return RetryAfterPauses(kRetryPauses, call, again);
}

}  // namespace tomewise::platform::win32
