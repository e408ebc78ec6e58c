// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report as one self-contained HTML page, and text made safe for HTML.
#pragma once

#include <string>
#include <string_view>

#include "report/report_model.h"
#include "report/report_output.h"
#include "store/catalogue.h"

namespace tomewise {

// A report as one self-contained HTML page (UTF-8): its style inline, no
// script, nothing fetched from anywhere. The inventory is a table a shelf,
// each book with a check box «☐», each shelf on a page of its own when
// printed; the statistics are bar charts (inline SVG) over their tables.
// Every text of the catalogue is escaped, shown as text, never as markup.
bool PutReportHtml(const Catalogue& catalogue, const Report& report, const PutPiece& put);
std::string FormatReportHtml(const Catalogue& catalogue, const Report& report);

// Appends `utf8` as HTML text, safe in an element and in a quoted attribute.
void AppendHtmlText(std::string& out, std::string_view utf8);

}  // namespace tomewise
