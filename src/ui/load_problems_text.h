// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The load report as the error box shows it, and the problems already put before the user.
#pragma once

#include <QString>
#include <set>
#include <string>
#include <utility>

#include "store/load_report.h"
#include "texts/load_problem_text.h"

namespace tomewise::ui {

// The most problems the error box lists one by one; a longer report ends
// with a line counting the rest, so the box still fits on the screen.
inline constexpr int kListedLoadProblems = 10;

// The load report as the error box shows it: one problem a line, empty when
// the files were read cleanly.
QString LoadProblemsText(const LoadReport& report);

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

}  // namespace tomewise::ui
