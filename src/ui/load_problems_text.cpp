#include "ui/load_problems_text.h"

#include <QStringList>

#include "ui/text_codec.h"

namespace tomewise::ui {

QString LoadProblemsText(const LoadReport& report) {
    const auto total = static_cast<qsizetype>(report.problems.size());
    QStringList lines;
    for (qsizetype i = 0; i < total && i < kListedLoadProblems; ++i) {
        lines << FromUtf8(DescribeProblem(report.problems[static_cast<std::size_t>(i)]));
    }
    if (total > kListedLoadProblems) {
        lines << QString::fromUtf8("... и ещё %1 проблем(ы).").arg(total - kListedLoadProblems);
    }
    return lines.join(QLatin1Char('\n'));
}

bool ReportedLoadProblems::Remember(const LoadReport& report) {
    bool foundNew = false;
    for (const LoadProblem& problem : report.problems) {
        foundNew = known_.emplace(problem.kind, problem.file).second || foundNew;
    }
    return foundNew;
}

}  // namespace tomewise::ui
