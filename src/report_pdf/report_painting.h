// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The PDF's pages drawn on any paged device: the window prints a report on
// a printer with the same layout as the PDF it saves. Unlike report_pdf.h,
// this header is for code that runs Qt itself.
#pragma once

#include "report/report_model.h"
#include "store/catalogue.h"

class QPagedPaintDevice;

namespace tomewise {

// Whether DejaVu Sans, the face the reports are drawn in, is installed.
bool ReportFontFound();

// Draws the report on the device's pages, in its page layout and
// resolution. False when no painter could begin on the device.
bool PaintReport(const Catalogue& catalogue, const Report& report, QPagedPaintDevice& device);

}  // namespace tomewise
