// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Whether a tool's help is in Russian, by the locale of the user's messages.
#pragma once

#include <cstdlib>
#include <string_view>

#include "platform/user_language.h"

namespace tomewise {

// True when a tool's help should be in Russian: the locale the user's
// messages follow (the first set of LC_ALL, LC_MESSAGES and LANG) is a
// Russian one. The C and POSIX locales, an unset one and every other
// language get English, the language such a terminal is sure to show.
// Where none is set, Windows' language of its user interface says it.
inline bool HelpIsRussian() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        return std::string_view(value).starts_with("ru");
    }
    return SystemLanguageIsRussian();
}

}  // namespace tomewise
