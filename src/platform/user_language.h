// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Whether the system's own setting of the user's language is Russian.
#pragma once

namespace tomewise::platform {

// Whether the system's own setting of the user's language, where there is
// one beside the locale's environment variables, is Russian: Windows' user
// interface language. False on POSIX, where the variables alone say it.
bool SystemLanguageIsRussian();

}  // namespace tomewise::platform

// The layers above name these as the program's own, without the layer.
namespace tomewise {
using platform::SystemLanguageIsRussian;
}  // namespace tomewise
