// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report as plain UTF-8 text, one line a book.
#pragma once

#include <string>

#include "report/report_model.h"
#include "report/report_output.h"
#include "store/catalogue.h"

namespace tomewise {

// A report as plain UTF-8 text, one line a book, lines ending with LF:
//   Полка «Кабинет»: 2 книги
//   [ ] 12 | Толстой Л. Н. | Война и мир | 1980 | Роман
//   ...
//   Проверено: ___ из 2
// False when `put` refused a piece.
bool PutReportText(const Catalogue& catalogue, const Report& report, const PutPiece& put);
std::string FormatReportText(const Catalogue& catalogue, const Report& report);

}  // namespace tomewise
