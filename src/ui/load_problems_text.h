#pragma once

#include <QString>

#include "store/data_files.h"

namespace tomewise::ui {

// The most problems the error box lists one by one; a longer report ends
// with a line counting the rest, so the box still fits on the screen.
inline constexpr int kListedLoadProblems = 10;

// The load report as the error box shows it: one problem a line, empty when
// the files were read cleanly.
QString LoadProblemsText(const LoadReport& report);

}  // namespace tomewise::ui
