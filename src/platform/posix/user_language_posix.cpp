// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The system language setting on POSIX: none beside the locale's variables.
#include "platform/user_language.h"

namespace tomewise::platform {

// LC_ALL, LC_MESSAGES and LANG are the whole of the setting on POSIX.
bool SystemLanguageIsRussian() { return false; }

}  // namespace tomewise::platform
