// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The HTML page of each report, read back: its rows, headings and check
// boxes, the catalogue's texts escaped, and nothing that reaches outside.

#include "report/report_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_model.h"
#include "report_catalogue.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"

namespace tomewise {
namespace {

// Loads a small catalogue whose names contain markup, renders each kind of report into one HTML
// string and judges that string by searching and counting pieces of it, without an HTML parser.
// The fixture writes the catalogue files and loads them before each test, and its Html helper
// selects the books and formats the report asked for. Expected pieces are therefore byte for byte,
// and a change in tag layout or attribute order shows up here.
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Author, title, shelf and genre names that would be markup if printed bare.
class ReportHtml : public ::testing::Test {
  protected:
    // The last two fields of a book are its genre and shelf as positions from 0: all three books
    // stand on shelf 0, so shelf 1 stays empty. Books 2 and 3 differ only in the author's case, a
    // final full stop and the year, which makes them a pair of duplicates.
    void SetUp() override {
        testing::WriteCatalogue(
            dir_, {"1$<b>Полка</b>", "2$Пустая"}, {"1$Роман & <i>", "2$Поэзия"},
            {"1$<script>alert('x')</script>$\"><img src=x onerror=alert(1)>$1990$0$0",
             "2$Толстой Л.Н.$Война и мир$1978$1$0", "3$ТОЛСТОЙ Л.Н.$Война и мир.$1985$1$0"});
        CatalogueFiles files(dir_.path());
        LoadBase(catalogue_, files);
    }

    std::string Html(ReportKind kind) {
        return FormatReportHtml(catalogue_,
                                MakeReport(catalogue_, kind, SelectBooks(catalogue_, {}).value()));
    }

    testing::TempCatalogueDir dir_;
    Catalogue catalogue_;
};

TEST_F(ReportHtml, EveryReportEscapesTheCatalogueAndReachesNothingOutside) {
    for (ReportKind kind : {ReportKind::Inventory, ReportKind::Duplicates, ReportKind::Statistics}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::string html = Html(kind);
        EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"ru\">"));
        EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
        EXPECT_NE(html.find("<meta name=\"viewport\""), std::string::npos);
        // The attribute pieces end in a quote because the escaped title still shows " src=x" as
        // harmless text. "http" also rules out an xmlns on the charts, which inline SVG in HTML
        // does not need.
        for (const char* outside : {"<script", "<img", "<b>", "<i>", "<link", " src=\"", " href=\"", "http",
                                    "url(", "@import", "//"}) {
            EXPECT_EQ(html.find(outside), std::string::npos) << outside;
        }
        // Each element opened is closed: the texts opened none.
        for (const char* element : {"section", "table", "tr", "td", "h2", "svg", "g"}) {
            // The name is counted with ">" or a space after it, so that a short one such as "g" is
            // not found at the front of a longer name.
            EXPECT_EQ(Occurrences(html, std::string("<") + element + ">") +
                          Occurrences(html, std::string("<") + element + " "),
                      Occurrences(html, std::string("</") + element + ">"))
                << element;
        }
    }
}

TEST_F(ReportHtml, InventoryHasAShelfSectionAndACheckBoxForEveryBook) {
    const std::string html = Html(ReportKind::Inventory);
    EXPECT_EQ(Occurrences(html, "<section class=\"shelf\">"), 1U);  // the empty shelf is left out
    EXPECT_NE(html.find("<h2>Полка «&lt;b&gt;Полка&lt;/b&gt;»: 3 книги</h2>"), std::string::npos);
    EXPECT_EQ(Occurrences(html, "<tr class=\"book\">"), 3U);
    EXPECT_EQ(Occurrences(html, "<td class=\"box\">☐</td>"), 3U);
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</td>"
                        "<td>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>Роман &amp; &lt;i&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"checked\">Проверено: ___ из 3</p>"), std::string::npos);
}

TEST_F(ReportHtml, DuplicatesAndStatisticsShowTheirGroupsAndCharts) {
    const std::string duplicates = Html(ReportKind::Duplicates);
    EXPECT_EQ(Occurrences(duplicates, "<section class=\"group\">"), 1U);
    EXPECT_NE(duplicates.find("<h2>Толстой Л.Н. — Война и мир: 2 книги</h2>"), std::string::npos);
    EXPECT_EQ(Occurrences(duplicates, "<tr class=\"book\">"), 2U);

    const std::string statistics = Html(ReportKind::Statistics);
    // Four charts, a bar for each line: 2 shelves, 2 genres, 3 decades, 2 authors.
    EXPECT_EQ(Occurrences(statistics, "<svg class=\"chart\""), 4U);
    // The years 1978, 1985 and 1990 give three decades, and both spellings of Толстой count as one
    // author, hence 2 + 2 + 3 + 2 = 9.
    EXPECT_EQ(Occurrences(statistics, "<rect "), 9U);
    EXPECT_NE(statistics.find("<title>&lt;b&gt;Полка&lt;/b&gt;: 3</title>"), std::string::npos);
}

}  // namespace
}  // namespace tomewise
