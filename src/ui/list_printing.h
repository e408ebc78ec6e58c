// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reports of the window: the inventory of the listed books, the
// duplicates and the statistics, as the report tool makes them, shown as
// text, printed or saved. Nothing here writes a catalogue file.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "store/catalogue.h"

class QPrinter;
class QWidget;

namespace tomewise::ui {

enum class ListReport { Inventory, Duplicates, Statistics };

// The book slots (rising) an inventory covers; empty for every book.
using BookSlots = std::vector<std::int32_t>;

// The report's text exactly as tomewise-report's text format gives it.
QString ListReportText(const Catalogue& catalogue, ListReport kind, const BookSlots& books);

// Draws the report on the printer's pages with the layout of the report
// tool's PDF. Empty, or why nothing was printed (Russian).
QString PrintListReport(const Catalogue& catalogue, ListReport kind, const BookSlots& books,
                        QPrinter& printer);

enum class SavedForm { Text, Pdf };

// Writes the report as a PDF or as its text (UTF-8) into path, whole or not
// at all. Refuses the catalogue's own files. Empty, or why (Russian).
QString SaveListReport(const Catalogue& catalogue, ListReport kind, const BookSlots& books,
                       const QString& path, SavedForm form, const std::filesystem::path& catalogueDir);

// Whether path names one of the three files of the catalogue in dir.
bool IsCatalogueFile(const QString& path, const std::filesystem::path& dir);

// The print dialog: shows the printer's dialog with a preview, which calls
// print with the printer to draw on. Tests put a function of their own in
// its place.
using PrintDialog =
    std::function<void(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& print)>;
void ShowPrintDialog(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& print);
// Replaces the dialog; returns the previous one. An empty function restores
// Qt's preview dialog.
PrintDialog SetPrintDialog(PrintDialog dialog);

// The file dialog that asks where a report goes: the chosen file, empty when
// the user cancelled; `filter` comes in as the one proposed and goes out as
// the one chosen.
using SaveFileQuestion =
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposed,
                          const QStringList& filters, QString& filter)>;
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QStringList& filters, QString& filter);
SaveFileQuestion SetSaveFileQuestion(SaveFileQuestion question);

}  // namespace tomewise::ui
