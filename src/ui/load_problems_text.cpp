// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A load report as the error box lists it, and the problems already told.
#include "ui/load_problems_text.h"

#include <QStringList>

#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

// A folder without any of the three files holds no catalogue yet.
bool NoCatalogueHere(const LoadReport& report) {
    // A set of names, so a file reported missing twice counts once; only three different names
    // mean that nothing is there.
    std::set<std::string> missing;
    for (const LoadProblem& problem : report.problems) {
        if (problem.kind == LoadProblem::Kind::MissingFile) missing.insert(problem.file);
    }
    return missing.size() == 3;
}

}  // namespace

QString LoadProblemsText(const LoadReport& report) {
    const auto total = static_cast<qsizetype>(report.problems.size());
    QStringList lines;
    for (qsizetype i = 0; i < total && i < kListedLoadProblems; ++i) {
        lines << FromUtf8(DescribeProblem(report.problems[static_cast<std::size_t>(i)]));
    }
    if (total > kListedLoadProblems) {
        // With 14 problems, 10 are listed and this line counts the other 4; with exactly 10 it is
        // left out.
        lines << QString::fromUtf8("... и ещё %1 проблем(ы).").arg(total - kListedLoadProblems);
    }
    if (NoCatalogueHere(report)) {
        lines << QString::fromUtf8(
            "Чтобы создать здесь новый каталог, выполните в этой папке: tomewise-tables init");
    }
    return lines.join(QLatin1Char('\n'));
}

bool ReportedLoadProblems::Remember(const LoadReport& report) {
    bool foundNew = false;
    for (const LoadProblem& problem : report.problems) {
        // emplace stands left of the || so that it runs for every problem; the other way round,
        // the first new one would keep the rest from being remembered. Two problems of one kind in
        // one file count as one.
        foundNew = known_.emplace(problem.kind, problem.file).second || foundNew;
    }
    return foundNew;
}

}  // namespace tomewise::ui
