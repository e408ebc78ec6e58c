// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-export --format html: the page to carry on a phone, read back
// (every book a row under its shelf, texts escaped, nothing outside the
// page), and its search run in headless Chromium where Debian's chromium is
// installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace fs = std::filesystem;

namespace {

using tomewise::testing::ProgramRun;

// Exports a small catalogue to an HTML page afresh for each test and checks the result. The
// fixture writes three tables, runs the exporter and keeps the page as a string. One test searches
// that string, another reuses only the folder to try refused options, and the last opens the page
// file in Chromium with a query after "#" and reads the document it prints. The expected ids,
// counts and row orders all follow from the fixture's tables, so a change there reaches every test
// that reads the page.
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

#ifndef _WIN32
// Gives the first PATH entry that holds the name, or an empty string if none does. Only existence
// is tested, not the right to run it.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset variable, and a string cannot be built from null; the empty
    // text makes the loop end at once.
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (fs::exists(fs::path(folder) / name)) return (fs::path(folder) / name).string();
    }
    return {};
}
#endif

// Windows-1251 bytes of the test's texts: "Толстой", "Полка", "Ёлка".
const std::string kTolstoy = "\xD2\xEE\xEB\xF1\xF2\xEE\xE9";
const std::string kShelf = "\xCF\xEE\xEB\xEA\xE0";
// Begins with Ё, so the query "елка" finds it only when both the case and the two dots are
// ignored.
const std::string kYolka = "\xA8\xEB\xEA\xE0";

class CataloguePage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Books name a shelf by its place counted from 0, not by its id: book 2 holds 0 and lands
        // on "Полка <1>", whose id is 1, while books 1 and 3 hold 1 and land on "Полка 2". The
        // first line is the last place here (1 for two shelves) but the number of rows in the book
        // table (3).
        dir_.Write("bPolka.tmw", "1\r\n1$" + kShelf + " <1>\r\n2$" + kShelf + " 2\r\n");
        dir_.Write("bJanr.tmw", "0\r\n1$<i>\r\n");
        // The texts carry markup, a quote that would close an attribute, and a ready-made "&amp;"
        // that has to be escaped once more.
        dir_.Write("bBook.tmw", "3\r\n1$" + kTolstoy + "$" + kYolka + "$1990$0$1\r\n" +
                                    "2$<script>alert(1)</script>$\"><img src=x>$1978$0$0\r\n" +
                                    "3$Abe$Zen &amp;$2001$0$1\r\n");
        const ProgramRun run = tomewise::testing::RunProgram(
            TOMEWISE_EXPORT_PATH, {"--format", "html", "--output", page_.string()}, dir_.path());
        // A fatal failure in SetUp keeps the test body from running, so no test looks at a page
        // that was not written.
        ASSERT_EQ(run.status, 0) << run.err;
        html_ = dir_.Read("page.html");
    }

    tomewise::testing::TempCatalogueDir dir_;
    // Built from dir_, so it must stay declared after it.
    fs::path page_ = dir_.path() / "page.html";
    std::string html_;
};

TEST_F(CataloguePage, HoldsEveryBookUnderItsShelfEscapedAndNothingFromOutside) {
    EXPECT_TRUE(html_.starts_with("<!DOCTYPE html>\n<html lang=\"ru\">"));
    EXPECT_NE(html_.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    EXPECT_NE(html_.find("<h1>Каталог книг: 3 книги</h1>"), std::string::npos);
    EXPECT_NE(html_.find("<input type=\"search\" id=\"q\""), std::string::npos);
    EXPECT_EQ(Occurrences(html_, "<section>"), 2U);
    EXPECT_EQ(Occurrences(html_, "<tr><td>"), 3U);
    // Shelves in table order, books by author: Abe before Толстой.
    const std::size_t first = html_.find(">Полка «Полка &lt;1&gt;»: 1 книга</h2>");
    const std::size_t second = html_.find(">Полка «Полка 2»: 2 книги</h2>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // One search string spans two rows, which proves that book 3 comes directly before book 1 on
    // the same shelf.
    EXPECT_NE(
        html_.find("<tr><td>3<td>Abe<td>Zen &amp;amp;<td>2001<td>&lt;i&gt;\n<tr><td>1<td>Толстой<td>Ёлка"),
        std::string::npos);
    EXPECT_NE(html_.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;<td>&quot;&gt;&lt;img src=x&gt;"),
              std::string::npos);
    EXPECT_EQ(Occurrences(html_, "<script"), 1U);  // the page's own, inline
    // The whole page is searched, inline script and book texts included, so even a "//" comment in
    // the script would fail. Book 2's " src=x" passes because it has no quote after the equals
    // sign.
    for (const char* outside :
         {"<script src", "<link", " src=\"", " href=\"", "http", "url(", "@import", "//"}) {
        EXPECT_EQ(html_.find(outside), std::string::npos) << outside;
    }
}

TEST_F(CataloguePage, CsvOptionsAndUnknownFormatsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // In the second case --raw comes before the format it conflicts with, so the refusal cannot
    // depend on the order of options. A repeated --format is an error even with a different value.
    for (const Case& c :
         std::vector<Case>{{{"--format", "html", "--excel"}, "--excel бывает только у --format csv"},
                           {{"--raw", "--format=html"}, "--raw бывает только у --format csv"},
                           {{"--format", "pdf"},
                            "неизвестный формат «pdf»; подходят csv, html, tellico, gcstar, goodreads"},
                           {{"--format", "csv", "--format", "html"}, "--format: параметр указан дважды"}}) {
        const ProgramRun run = tomewise::testing::RunProgram(TOMEWISE_EXPORT_PATH, c.args, dir_.path());
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

#ifndef _WIN32
// The page opens filtered by the query after "#"; the search ignores case
// and takes Ё for Е. Chromium lays the page out and runs its script, and
// prints the document as it then is.
TEST_F(CataloguePage, SearchInChromiumShowsOnlyTheMatchingBooks) {
    const std::string chromium = OnPath("chromium");
    if (chromium.empty()) GTEST_SKIP() << "chromium is missing (Debian's chromium)";
    struct Case {
        std::string query;  // percent-encoded UTF-8
        std::string found;
        std::vector<std::string> rows;  // as Chromium writes them, with their end tags
    };
    // "19" matches the years 1990 and 1978 but not 2001. Each row is only the beginning of the
    // expected one, enough to tell the books apart.
    const std::vector<Case> cases = {
        {"%D0%B5%D0%BB%D0%BA%D0%B0", "Найдено: 1", {"<tr><td>1</td><td>Толстой</td>"}},  // "елка"
        {"ZEN", "Найдено: 1", {"<tr><td>3</td><td>Abe</td>"}},
        {"19", "Найдено: 2", {"<tr><td>2</td><td>&lt;script&gt;", "<tr><td>1</td><td>Толстой</td>"}},
        {"nothing", "Найдено: 0", {}},
    };
    // A profile of its own keeps the run apart from the user's browser settings and sessions.
    const std::string profile = (dir_.path() / "profile").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> args = {"--headless",
                                         "--disable-gpu",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--user-data-dir=" + profile,
                                         "--dump-dom",
                                         "file://" + page_.string() + "#" + c.query};
        // Chromium refuses to start as root while its sandbox is on.
        if (geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
        const ProgramRun run = tomewise::testing::RunProgram(chromium, args, dir_.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("<p id=\"found\" aria-live=\"polite\">" + c.found + "</p>"), std::string::npos)
            << run.out;
        // The matches, copied into the results above the hidden catalogue.
        const std::size_t results = run.out.find("<div id=\"results\">");
        const std::size_t all = run.out.find("<div id=\"all\" class=\"off\">");
        ASSERT_NE(results, std::string::npos);
        ASSERT_NE(all, std::string::npos);
        // Cuts out just the results, since the hidden catalogue after them still holds every book
        // and would satisfy any row search. This relies on the results standing before the
        // catalogue in the page.
        const std::string shown = run.out.substr(results, all - results);
        // The exact count catches books that should not match; the loop below catches the ones
        // that are missing.
        EXPECT_EQ(Occurrences(shown, "<tr>"), c.rows.size()) << shown;
        for (const std::string& row : c.rows)
            EXPECT_NE(shown.find(row), std::string::npos) << row << "\n" << shown;
    }
}
#endif

}  // namespace
