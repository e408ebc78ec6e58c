// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report as plain text: the inventory's lines to tick, the duplicates and the counts, aligned.
#include "report/report_text.h"

#include <algorithm>

#include "report/report_words.h"

namespace tomewise {

namespace {

// Writes a report as UTF-8 lines, starting with a summary and going on with the body for its kind.
// The body writers append straight to the text of a shared PieceBuffer, which passes full pieces
// to the caller's sink and remembers a refusal. That is why they return nothing: they just stop
// early, and the closing Flush gives the verdict for the whole report.
constexpr std::string_view kBetween = " | ";

// Characters, not bytes, of UTF-8 text: what the alignment counts.
std::size_t Width(std::string_view utf8) {
    // Counts the bytes that do not have the form 10xxxxxx, which marks a continuation byte. \"Ёж\"
    // is D0 81 D0 B6, four bytes, and gives 2.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void PutInventory(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    // The reference stays valid across flushes, because the buffer clears this string and goes on
    // using it.
    std::string& text = out.text();
    if (report.inventory.empty()) {
        text += kNoBooks;
        text += '\n';
    }
    for (const ShelfBooks& shelf : report.inventory) {
        text += '\n';
        text += ShelfHeading(catalogue, shelf);
        text += '\n';
        for (std::int32_t slot : shelf.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            text += "[ ] ";
            text += std::to_string(book.ID);
            text += kBetween;
            AppendCp1251AsUtf8(text, book.AVTOR.view());
            text += kBetween;
            AppendCp1251AsUtf8(text, book.NAME.view());
            text += kBetween;
            text += std::to_string(book.GOD);
            text += kBetween;
            text += GenreName(catalogue, book.JANR.ID);
            text += '\n';
            // Asked after each book, so a shelf of any length goes out in pieces. A refusal leaves
            // the shelf without its closing line.
            if (!out.LineDone()) return;
        }
        // Written for a shelf without books too, which the inventory holds when the filter names
        // it.
        text += CheckedLine(shelf.slots.size());
        text += '\n';
    }
}

void PutDuplicates(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    std::string& text = out.text();
    if (report.duplicates.empty()) {
        text += kNoDuplicates;
        text += '\n';
    }
    for (const DuplicateGroup& group : report.duplicates) {
        text += '\n';
        text += GroupHeading(catalogue, group);
        text += '\n';
        for (std::int32_t slot : group.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            text += "  ";
            text += std::to_string(book.ID);
            text += kBetween;
            text += std::to_string(book.GOD);
            text += kBetween;
            text += GenreName(catalogue, book.JANR.ID);
            text += kBetween;
            text += ShelfName(catalogue, book.POLKA.ID);
            text += '\n';
        }
        // Asked once a group, not once a line, so a group is never split between two pieces.
        if (!out.LineDone()) return;
    }
}

void PutStatistics(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    std::string& text = out.text();
    for (CountTable table : kCountTables) {
        const std::vector<Count>& counts = CountsOf(report.statistics, table);
        // The labels are made in a first pass and kept, since the column's width must be known
        // before the first row is written.
        std::vector<std::string> labels;
        std::size_t width = 0;
        for (const Count& count : counts) {
            labels.push_back(CountLabel(catalogue, table, count));
            width = std::max(width, Width(labels.back()));
        }
        text += '\n';
        text += CountTableHeading(table);
        text += ":\n";
        if (counts.empty()) {
            text += "  ";
            text += kNoBooks;
            text += '\n';
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            text += "  ";
            text += labels[i];
            // Pads to the widest label plus two spaces: with a width of 10, a label of 4
            // characters gets 8. `width` is the maximum over these same labels, so the subtraction
            // cannot go below zero.
            text.append(width - Width(labels[i]) + 2, ' ');
            text += std::to_string(counts[i].books);
            text += '\n';
        }
    }
}

}  // namespace

bool PutReportText(const Catalogue& catalogue, const Report& report, const PutPiece& put) {
    PieceBuffer out(put);
    out.text() += ReportSummary(report);
    out.text() += '\n';
    switch (report.kind) {
        case ReportKind::Inventory:
            PutInventory(catalogue, report, out);
            break;
        case ReportKind::Duplicates:
            PutDuplicates(catalogue, report, out);
            break;
        case ReportKind::Statistics:
            PutStatistics(catalogue, report, out);
            break;
    }
    // Sends what is left, which for statistics is the whole report. After an earlier refusal it
    // returns false without calling `put` again.
    return out.Flush();
}

std::string FormatReportText(const Catalogue& catalogue, const Report& report) {
    std::string whole;
    // The sink accepts every piece, so the result needs no check. It copies the bytes because the
    // buffer behind `piece` is cleared right after the call.
    PutReportText(catalogue, report, [&whole](std::string_view piece) {
        whole.append(piece);
        return true;
    });
    return whole;
}

}  // namespace tomewise
