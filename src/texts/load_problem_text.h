// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A load's problems as Russian sentences, the ones already told, and the words on a damaged book file's copy.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "store/load_report.h"

namespace tomewise {

// One problem of a load as a Russian sentence (UTF-8) naming the file and
// the line, e.g. "bBook.tmw, строка 5: неверное число полей (4 вместо 6),
// недостающие поля оставлены пустыми".
std::string DescribeProblem(const LoadProblem& problem);

// The most problems the error box lists one by one; a longer report ends
// with a line counting the rest, so the box still fits on the screen.
inline constexpr int kListedLoadProblems = 10;

// The load report as the error box shows it: one problem a line, empty when
// the files were read cleanly.
std::string DescribeLoadReport(const LoadReport& report);

// The kinds of problem already put before the user, file by file. A reload
// after an add or a delete finds again what the start-up load found (a book
// kept with a genre outside the table, a missing shelf file): telling it
// after every command would only be noise, so the box comes up again only
// when a reload meets something new.
class ReportedLoadProblems {
  public:
    // Remembers the report's problems; true when any was not known before.
    bool Remember(const LoadReport& report);

  private:
    std::set<std::pair<LoadProblem::Kind, std::string>> known_;
};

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
