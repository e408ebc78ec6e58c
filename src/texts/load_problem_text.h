// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// One problem of a load as a Russian sentence, and the words on a damaged book file's copy.
#pragma once

#include <string>

#include "store/load_report.h"

namespace tomewise {

// One problem of a load as a Russian sentence (UTF-8) naming the file and
// the line, e.g. "bBook.tmw, строка 5: неверное число полей (4 вместо 6),
// недостающие поля оставлены пустыми".
std::string DescribeProblem(const LoadProblem& problem);

// What the user is told about a damaged book file whose original the first
// save keeps under `copyName`.
std::string DescribeOriginalCopy(const std::string& copyName);

}  // namespace tomewise
