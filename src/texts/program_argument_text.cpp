// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The refusal of a command-line argument that cannot be read as UTF-8, in Russian.
#include "texts/program_argument_text.h"

namespace tomewise {

std::string DescribeUnreadableArgument(std::size_t position) {
    return "аргумент " + std::to_string(position) +
           " командной строки не удаётся прочитать: в нём есть знаки, которых нет в Юникоде";
}

}  // namespace tomewise
