// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report as a PDF to print: A4, DejaVu Sans embedded, text that can be
// searched and copied, long texts wrapped and never cut, page numbers, and
// each shelf of the inventory on a page of its own. Drawn with Qt's PDF
// writer; this header names nothing of Qt, so the program that asks for a
// PDF is built like the other tools.
#pragma once

#include <string>

#include "catalogue/outcome.h"
#include "report/report_model.h"
#include "store/catalogue.h"

namespace tomewise {

// The PDF's bytes, or why none could be made (Russian, UTF-8). Starts Qt on
// its offscreen platform when no Qt application runs yet.
Outcome<std::string> RenderReportPdf(const Catalogue& catalogue, const Report& report);

}  // namespace tomewise
