// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The catalogue as one offline HTML page for a phone: its style, its search script, the shelves.
#include "export/catalogue_page.h"

#include <string>

#include "report/report_html.h"
#include "report/report_model.h"
#include "report/report_output.h"
#include "report/report_words.h"
#include "texts/book_column_caption.h"
#include "texts/export_text.h"

namespace tomewise {

namespace {

// Readable on a phone without zooming: 16 px text, and below 40em each book
// becomes a block of its own instead of a table row.
constexpr std::string_view kStyle =
    "body{font-family:\"DejaVu Sans\",Verdana,sans-serif;font-size:16px;margin:0 .6em 2em;color:#111;"
    "background:#fff;line-height:1.35}"
    "h1{font-size:1.3em;margin:.6em 0}h2{font-size:1.1em;margin:1.2em 0 .3em}"
    ".search{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #bbb;z-index:1}"
    "input{font-size:1.1em;width:100%;box-sizing:border-box;padding:.4em}"
    "#found{margin:.3em 0 0;min-height:1.3em}"
    // Rows are grids, not table rows: each then skips its layout while off
    // screen (content-visibility does not reach into tables).
    "table,thead,tbody{display:block;width:100%}"
    "tr{display:grid;grid-template-columns:4.5em minmax(0,1fr) minmax(0,1.6fr) 6.5em minmax(0,.8fr);"
    "border-bottom:1px solid #ddd}"
    "th,td{display:block;padding:.25em .4em;text-align:left;overflow-wrap:break-word}th{background:#eee}"
    "#all tr{content-visibility:auto;contain-intrinsic-size:auto 2.2em}[hidden]{display:none!important}"
    "#all.off{content-visibility:hidden;contain-intrinsic-size:0 0}"
    "@media (max-width:40em){thead{display:none}tr{display:block;padding:.35em 0}"
    "td{display:inline;padding:0}td:nth-child(3){font-weight:bold}"
    "td+td::before{content:\" · \";font-weight:normal}}";

// The filter. Each row's folded text is made once; a query then shows its
// matches, at most kShown of them, as copies under their shelves' names in
// a list of their own, and hides the whole catalogue in one step
// (content-visibility keeps its layout for when the query is cleared).
// Changing the `hidden` of tens of thousands of rows would cost Chromium
// half a second a keystroke; this way a keystroke touches a few hundred.
constexpr std::string_view kScript =
    "(function(){"
    "var shown=500;"
    "var q=document.getElementById('q'),found=document.getElementById('found'),"
    "all=document.getElementById('all'),results=document.getElementById('results');"
    "var rows=[],keys=[],owner=[],names=[];"
    "function fold(s){return s.toLowerCase().replace(/\\u0451/g,'\\u0435');}"
    "[].forEach.call(all.querySelectorAll('section'),function(s,k){"
    "names.push(s.querySelector('h2').getAttribute('data-name'));"
    "[].forEach.call(s.querySelector('tbody').rows,function(r){rows.push(r);owner.push(k);"
    "keys.push(fold([].map.call(r.cells,function(c){return c.textContent;}).join(' ')));});});"
    "function filter(){"
    "var t=fold(q.value.trim());"
    "results.textContent='';"
    "if(t===''){results.hidden=true;all.className='';found.textContent='';return;}"
    "var n=0,last=-1,list=document.createDocumentFragment(),body=null;"
    "for(var i=0;i<rows.length;i++){if(keys[i].indexOf(t)<0)continue;if(++n>shown)continue;"
    "if(owner[i]!==last){last=owner[i];var h=document.createElement('h2');h.textContent=names[last];"
    "list.appendChild(h);var table=document.createElement('table');body=document.createElement('tbody');"
    "table.appendChild(body);list.appendChild(table);}"
    "body.appendChild(rows[i].cloneNode(true));}"
    "results.appendChild(list);results.hidden=false;all.className='off';"
    "found.textContent='\\u041d\\u0430\\u0439\\u0434\\u0435\\u043d\\u043e: '+n+"
    "(n>shown?' (\\u043f\\u043e\\u043a\\u0430\\u0437\\u0430\\u043d\\u044b "
    "\\u043f\\u0435\\u0440\\u0432\\u044b\\u0435 '+shown+')':'');}"
    "q.addEventListener('input',filter);"
    "if(location.hash.length>1){q.value=decodeURIComponent(location.hash.slice(1));filter();}"
    "})();";

}  // namespace

bool PutCataloguePage(const Catalogue& catalogue, const std::function<bool(std::string_view)>& put) {
    const BookSelection all = SelectBooks(catalogue, {}).value();
    const std::vector<ShelfBooks> shelves = MakeInventory(catalogue, all);
    PieceBuffer out(put);
    std::string& html = out.text();
    html +=
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>";
    html += kCataloguePageTitle;
    html += "</title>\n<style>";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<h1>";
    html += kCataloguePageTitle;
    html += ": ";
    html += Books(catalogue.bookCount);
    html += "</h1>\n<div class=\"search\"><input type=\"search\" id=\"q\" aria-label=\"";
    html += kSearchLabel;
    html += "\" placeholder=\"";
    html += kSearchPlaceholder;
    html +=
        "\" autocomplete=\"off\">"
        "<p id=\"found\" aria-live=\"polite\"></p></div>\n<div id=\"results\" hidden></div>\n<div "
        "id=\"all\">\n";
    if (shelves.empty()) html += "<p>" + std::string(kNoBooks) + "</p>\n";
    for (const ShelfBooks& shelf : shelves) {
        html += "<section>\n<h2 data-name=\"";
        AppendHtmlText(html, shelf.shelf == kNotInTable ? std::string(kNoShelfSearchName)
                                                        : ShelfSearchName(ShelfName(catalogue, shelf.shelf)));
        html += "\">";
        AppendHtmlText(html, ShelfHeading(catalogue, shelf));
        html += "</h2>\n<table>\n<thead><tr>";
        for (BookColumn column :
             {BookColumn::Id, BookColumn::Author, BookColumn::Title, BookColumn::Year, BookColumn::Genre}) {
            html += "<th>";
            AppendHtmlText(html, BookColumnCaption(column));
            html += "</th>";
        }
        html += "</tr></thead>\n<tbody>\n";
        // The end tags of rows and cells are left out, as HTML allows: a
        // hundred thousand books are a seventh smaller so.
        for (std::int32_t slot : shelf.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            html += "<tr><td>";
            html += std::to_string(book.ID);
            html += "<td>";
            AppendHtmlText(html, Utf8Of(book.AVTOR.view()));
            html += "<td>";
            AppendHtmlText(html, Utf8Of(book.NAME.view()));
            html += "<td>";
            html += std::to_string(book.GOD);
            html += "<td>";
            AppendHtmlText(html, GenreName(catalogue, book.JANR.ID));
            html += '\n';
            if (!out.LineDone()) return false;
        }
        html += "</tbody>\n</table>\n</section>\n";
    }
    html += "</div>\n<script>";
    html += kScript;
    html += "</script>\n</body>\n</html>\n";
    return out.Flush();
}

}  // namespace tomewise
