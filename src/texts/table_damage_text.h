// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What is wrong with a table file, in Russian.
#pragma once

#include <string>

#include "store/table_damage.h"

namespace tomewise {

// What is wrong with a table file, in Russian (UTF-8), e.g. "пустая строка".
std::string DescribeTableDamage(const TableDamage& damage);

}  // namespace tomewise
