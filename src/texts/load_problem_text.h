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

// The last line of a tool that changes nothing because of the problems of
// `report` (not empty), ending in `nothingDone` ("ничего не импортировано"):
// a damaged catalogue is to be mended first; one whose files are sound but
// could not be read (held by another program, not readable by this user)
// is not called damaged, and a held one is to be tried again.
std::string DescribeLoadRefusal(const LoadReport& report, const std::string& nothingDone);

// What the user is told about a damaged book file whose original the first
// save keeps under `copyName`.
std::string DescribeOriginalCopy(const std::string& copyName);

}  // namespace tomewise
