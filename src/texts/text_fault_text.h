// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What keeps a text from being one field, as a Russian phrase.
#pragma once

#include <string>
#include <string_view>

#include "store/field_text.h"

namespace tomewise {

// The fault in Russian (UTF-8), e.g. "текст длиннее 179 символов";
// `character` is the one Windows-1251 has no byte for (NotInCp1251).
std::string DescribeTextFault(TextFault fault, std::string_view character = {});

}  // namespace tomewise
