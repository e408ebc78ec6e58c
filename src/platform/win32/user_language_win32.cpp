// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Whether Windows' user interface language is Russian.
#include <windows.h>

#include "platform/user_language.h"

namespace tomewise::platform {

// A Windows user sets no LANG: the language of Windows' own menus and
// messages is the one to answer in.
bool SystemLanguageIsRussian() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_RUSSIAN; }

}  // namespace tomewise::platform
