// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report as one HTML page: the inventory's check boxes, the duplicates, the statistics' bar charts.
#include "report/report_html.h"

#include <algorithm>

#include "report/report_words.h"
#include "texts/book_column_caption.h"
#include "texts/report_words_text.h"

namespace tomewise {

namespace {

// Builds a report as one self-contained HTML page, with this style sheet written into its head.
// PutReportHtml writes the head and the summary, lets the report's kind choose one of three body
// writers, then closes the page and flushes. They all append to the one string held by a
// PieceBuffer, which passes the text on to the caller's function. Names, labels and headings go
// through AppendHtmlText on the way, and text kept in code page 1251 is turned into UTF-8 before
// that. FormatReportHtml takes the same path and gathers the pieces into a string.
constexpr std::string_view kStyle =
    "body{font-family:\"DejaVu Sans\",Verdana,sans-serif;margin:1em;color:#111;background:#fff;"
    "line-height:1.35}"
    "h1{font-size:1.4em;margin:0 0 .6em}h2{font-size:1.15em;margin:1.4em 0 .4em}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border-bottom:1px solid #bbb;padding:.25em .4em;text-align:left;vertical-align:top;"
    "overflow-wrap:break-word}"
    "th{background:#eee}td.box{font-size:1.25em;width:1.4em;text-align:center}"
    "td.number{text-align:right;white-space:nowrap}"
    ".checked{font-weight:bold;margin:.5em 0 0}"
    ".counts table{width:auto;min-width:22em}.counts th:last-child{text-align:right}"
    ".chart{max-width:46em;margin:.4em 0 .8em}.chart text{font-size:13px;fill:#111}"
    ".chart rect{fill:#3b6ea5}"
    ".hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}"
    "@media (max-width:40em){body{margin:.5em;font-size:15px}th,td{padding:.2em .25em}}"
    "@media print{body{margin:0}section.shelf+section.shelf{break-before:page}"
    "tr{break-inside:avoid}}";

// Conversion comes before escaping, since the page declares UTF-8 and AppendHtmlText expects it.
void AppendCp1251Html(std::string& out, std::string_view cp1251) { AppendHtmlText(out, Utf8Of(cp1251)); }

// The text is escaped but `cellClass` goes into the attribute as it stands, so pass only fixed
// class names, as the callers here do.
void Cell(std::string& out, std::string_view utf8, std::string_view cellClass = {}) {
    out += cellClass.empty() ? "<td>" : "<td class=\"" + std::string(cellClass) + "\">";
    AppendHtmlText(out, utf8);
    out += "</td>";
}

// Captions are escaped, so markup inside one would show as text. An empty caption still makes its
// cell, which keeps the columns aligned.
void HeaderRow(std::string& out, std::initializer_list<std::string_view> captions) {
    out += "<thead><tr>";
    for (std::string_view caption : captions) {
        out += "<th scope=\"col\">";
        AppendHtmlText(out, caption);
        out += "</th>";
    }
    out += "</tr></thead>\n";
}

void PutInventory(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    // This reference is kept across the LineDone calls below, so it relies on the buffer keeping
    // the same string object throughout.
    std::string& html = out.text();
    if (report.inventory.empty()) html += "<p>" + std::string(kNoBooks) + "</p>\n";
    for (const ShelfBooks& shelf : report.inventory) {
        html += "<section class=\"shelf\">\n<h2>";
        AppendHtmlText(html, ShelfHeading(catalogue, shelf));
        // The header is written by hand because its first cell holds a span, which HeaderRow would
        // escape.
        html += "</h2>\n<table>\n<thead><tr><th scope=\"col\"><span class=\"hidden\">" +
                std::string(kCheckMarkCaption) + "</span></th>";
        // This order must match the order of the cells written for each book below.
        for (BookColumn column :
             {BookColumn::Id, BookColumn::Author, BookColumn::Title, BookColumn::Year, BookColumn::Genre}) {
            html += "<th scope=\"col\">";
            AppendHtmlText(html, BookColumnCaption(column));
            html += "</th>";
        }
        html += "</tr></thead>\n<tbody>\n";
        for (std::int32_t slot : shelf.slots) {
            // A slot is an index into catalogue.books, not a book's ID. It is used unchecked, so
            // the report must be used with the catalogue its slots index.
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            html += "<tr class=\"book\"><td class=\"box\">☐</td>";
            Cell(html, std::to_string(book.ID), "number");
            html += "<td>";
            AppendCp1251Html(html, book.AVTOR.view());
            html += "</td><td>";
            AppendCp1251Html(html, book.NAME.view());
            html += "</td>";
            Cell(html, std::to_string(book.GOD), "number");
            Cell(html, GenreName(catalogue, book.JANR.ID));
            html += "</tr>\n";
            // Asked after each book, so a long shelf need not be finished first. On false the
            // writer leaves at once, with the table and section still open.
            if (!out.LineDone()) return;
        }
        html += "</tbody>\n</table>\n<p class=\"checked\">";
        AppendHtmlText(html, CheckedLine(shelf.slots.size()));
        html += "</p>\n</section>\n";
    }
}

void PutDuplicates(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    std::string& html = out.text();
    if (report.duplicates.empty()) html += "<p>" + std::string(kNoDuplicates) + "</p>\n";
    for (const DuplicateGroup& group : report.duplicates) {
        html += "<section class=\"group\">\n<h2>";
        AppendHtmlText(html, GroupHeading(catalogue, group));
        html += "</h2>\n<table>\n";
        HeaderRow(html, {BookColumnCaption(BookColumn::Id), BookColumnCaption(BookColumn::Year),
                         BookColumnCaption(BookColumn::Genre), BookColumnCaption(BookColumn::Shelf)});
        html += "<tbody>\n";
        for (std::int32_t slot : group.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            html += "<tr class=\"book\">";
            Cell(html, std::to_string(book.ID), "number");
            Cell(html, std::to_string(book.GOD), "number");
            Cell(html, GenreName(catalogue, book.JANR.ID));
            Cell(html, ShelfName(catalogue, book.POLKA.ID));
            html += "</tr>\n";
        }
        html += "</tbody>\n</table>\n</section>\n";
        // Asked once a group rather than once a row, so a group is always written whole, closing
        // tags included.
        if (!out.LineDone()) return;
    }
}

// A label as the chart shows it: long ones shortened, the whole in the
// bar's tooltip and in the table below.
std::string ChartLabel(const std::string& label) {
    constexpr std::size_t kLongest = 28;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In a two-byte
        // Cyrillic letter such as D0 96, D0 counts and 96 is skipped.
        if ((static_cast<unsigned char>(label[i]) & 0xC0) == 0x80) continue;
        // The cut falls on the first byte of the 29th character, so no character is split. With
        // two-byte letters that is i = 56, which keeps 28 letters; a label of exactly 28 comes
        // back whole.
        if (++characters > kLongest) return label.substr(0, i) + "…";
    }
    return label;
}

// `labels` and `counts` run in parallel: labels[i] is read for every count, so `labels` must be at
// least as long.
void PutChart(std::string& html, std::string_view heading, const std::vector<std::string>& labels,
              const std::vector<Count>& counts) {
    constexpr int kRow = 22;
    constexpr int kLabelEnd = 212;
    constexpr int kBarStart = 220;
    constexpr int kBarWidth = 360;
    // Starting at 1 keeps the division below defined when every count is zero.
    std::int64_t most = 1;
    for (const Count& count : counts) most = std::max(most, count.books);
    const int height = static_cast<int>(counts.size()) * kRow + 4;
    html += R"(<svg class="chart" role="img" aria-label=")";
    AppendHtmlText(html, heading);
    html += "\" viewBox=\"0 0 640 " + std::to_string(height) + "\" width=\"100%\">\n";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int y = static_cast<int>(i) * kRow;
        // Multiplying first keeps the fraction: 3 books against a most of 7 give 1080 / 7 = 154,
        // where 3 / 7 would already be 0. The largest count gets the full 360.
        const int width = static_cast<int>(counts[i].books * kBarWidth / most);
        const std::string books = std::to_string(counts[i].books);
        html += "<g><title>";
        AppendHtmlText(html, labels[i] + ": " + books);
        html += "</title><text x=\"" + std::to_string(kLabelEnd) + "\" y=\"" + std::to_string(y + 16) +
                R"(" text-anchor="end">)";
        AppendHtmlText(html, ChartLabel(labels[i]));
        // A small count can round down to no width, as 1 of 1000 does, so the bar is drawn at
        // least 1 wide. The number beside it is placed by the unraised width, here at 220 + 0 + 6
        // = 226.
        html += "</text><rect x=\"" + std::to_string(kBarStart) + "\" y=\"" + std::to_string(y + 4) +
                "\" width=\"" + std::to_string(std::max(width, 1)) + "\" height=\"" +
                std::to_string(kRow - 6) + "\"/><text x=\"" + std::to_string(kBarStart + width + 6) +
                "\" y=\"" + std::to_string(y + 16) + "\">" + books + "</text></g>\n";
    }
    html += "</svg>\n";
}

void PutStatistics(const Catalogue& catalogue, const Report& report, PieceBuffer& out) {
    std::string& html = out.text();
    for (CountTable table : kCountTables) {
        const std::vector<Count>& counts = CountsOf(report.statistics, table);
        std::vector<std::string> labels;
        labels.reserve(counts.size());
        // Labels are made once, in the order of `counts`, and serve both the chart and the table
        // by index.
        for (const Count& count : counts) labels.push_back(CountLabel(catalogue, table, count));
        html += "<section class=\"counts\">\n<h2>";
        AppendHtmlText(html, CountTableHeading(table));
        html += "</h2>\n";
        if (counts.empty()) {
            html += "<p>" + std::string(kNoBooks) + "</p>\n</section>\n";
            // The section is already closed above, so skipping the rest leaves the tags balanced.
            continue;
        }
        PutChart(html, CountTableHeading(table), labels, counts);
        html += "<table>\n";
        HeaderRow(html, {"", kBooksCountCaption});
        html += "<tbody>\n";
        for (std::size_t i = 0; i < counts.size(); ++i) {
            html += "<tr>";
            Cell(html, labels[i]);
            Cell(html, std::to_string(counts[i].books), "number");
            html += "</tr>\n";
        }
        html += "</tbody>\n</table>\n</section>\n";
    }
}

}  // namespace

// Going byte by byte is right for UTF-8, since the bytes of a multi-byte character are all 0x80 or
// above and match no case here. Quotes are escaped too, so the result also fits inside a quoted
// attribute, as in the chart's aria-label. Call it once per text: a second pass would turn &amp;
// into &amp;amp;.
void AppendHtmlText(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            case '\0':
                out += "\xEF\xBF\xBD";  // U+FFFD, as a browser shows it
                break;
            default:
                out += c;
        }
    }
}

bool PutReportHtml(const Catalogue& catalogue, const Report& report, const PutPiece& put) {
    PieceBuffer out(put);
    std::string& html = out.text();
    html +=
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    AppendHtmlText(html, ReportTitle(report.kind));
    html += "</title>\n<style>";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<h1>";
    AppendHtmlText(html, ReportSummary(report));
    html += "</h1>\n";
    // There is no default, so a new kind needs its own case or the page has a heading and no body.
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
    // Reached even when a writer left early. The writers return nothing, so the caller learns the
    // outcome from Flush alone.
    out.text() += "</body>\n</html>\n";
    return out.Flush();
}

std::string FormatReportHtml(const Catalogue& catalogue, const Report& report) {
    std::string whole;
    // This function always accepts its piece, so it never asks for a stop, and the returned bool
    // is not looked at.
    PutReportHtml(catalogue, report, [&whole](std::string_view piece) {
        whole.append(piece);
        return true;
    });
    return whole;
}

}  // namespace tomewise
