// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The files of other catalogue programs the export writes: Tellico, GCstar and Goodreads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/catalogue.h"

namespace tomewise {

// The formats of other catalogue programs the export writes.
enum class ExportFormat { Csv, Html, Tellico, Gcstar, Goodreads };

// The format `--format` names ("csv", "tellico", "gcstar", "goodreads").
std::optional<ExportFormat> ExportFormatFromName(std::string_view name);

using PutPiece = std::function<bool(std::string_view)>;

// Tellico's XML (syntax version 11, a collection of books): one entry a
// book in the catalogue's order, numbered 1, 2, ..., with its title, its
// author (the catalogue's text as one author), its year as pub_year (none
// for 0), its genre and its shelf in the collection's own field «Полка»
// (name "polka"). Texts are escaped for XML; a control character XML cannot
// hold (other than tab, CR and LF) is written as U+FFFD. Handed to `put` in
// pieces of about a megabyte, each ending after a whole entry; false as
// soon as `put` returns false.
bool PutTellicoXml(const Catalogue& catalogue, const PutPiece& put);

// GCstar's file of a GCbooks collection: one item a book, with title,
// publication (the year; none for 0) and location (the shelf) as its
// attributes, and the author and the genre as one-line lists. In pieces,
// like PutTellicoXml.
bool PutGcstarXml(const Catalogue& catalogue, const PutPiece& put);

// The CSV of Goodreads' library export, which its import takes: the 24
// columns, one row a book with Title, Author, Year Published and, so that
// nothing is lost, the genre and shelf in Private Notes ("Жанр: …; полка:
// …"); Book Id, ISBN and the reading shelves are left empty for Goodreads
// to fill. Texts exactly, with no spreadsheet guard, as Goodreads reads
// them. In pieces, like PutCatalogueCsv.
bool PutGoodreadsCsv(const Catalogue& catalogue, const PutPiece& put);

// A Tellico .tc file: a zip archive whose one member tellico.xml (deflated)
// holds `xml`. The reason in Russian when it cannot be made.
std::optional<std::string> MakeTellicoArchive(std::string_view xml, std::string& archive);

}  // namespace tomewise
