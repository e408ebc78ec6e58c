// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "import/csv_reader.h"

#include "cli/text_encoding.h"

namespace tomewise {

namespace {

// Chooses the separator ParseCsv splits on by counting the three candidates in the first line
// only. A comma wins unless another candidate is strictly more frequent, and a semicolon beats a
// tab when the two are equal. For "a;b,c;d" the counts are 2 semicolons to 1 comma, so the result
// is ';'.
char DetectSeparator(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the state twice and leaves it unchanged, so separators and line
        // breaks inside a quoted header field stay out of the count.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted) {
            commas += c == ',' ? 1 : 0;
            semicolons += c == ';' ? 1 : 0;
            tabs += c == '\t' ? 1 : 0;
        }
    }
    if (semicolons > commas && semicolons >= tabs) {
        return ';';
    }
    if (tabs > commas && tabs > semicolons) {
        return '\t';
    }
    return ',';
}

}  // namespace

// The mark is dropped before the validity test, so neither result carries it. UTF-8 is tried first
// because Cyrillic text in Cp1251 seldom forms valid UTF-8 sequences; plain ASCII passes the test
// and is reported as Utf8.
CsvText DecodeCsvText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (IsValidUtf8(bytes)) {
        return {CsvText::Encoding::Utf8, std::string(bytes)};
    }
    return {CsvText::Encoding::Cp1251, Cp1251ToUtf8(bytes)};
}

// Walks the text once with `at` as the only cursor; each turn of the outer loop takes one record
// and its line end. A trailing line break adds no record, since `at` has then reached the end.
CsvTable ParseCsv(std::string_view text) {
    CsvTable table;
    table.separator = DetectSeparator(text);
    const char separator = table.separator;
    const std::size_t size = text.size();
    std::size_t at = 0;
    int line = 1;
    // A fault discards the records gathered so far, so a caller gets either the whole table or an
    // error with its line. `table` is moved out here and must not be used after this call.
    auto fail = [&table](int where, std::string reason) {
        table.error = std::move(reason);
        table.errorLine = where;
        table.records.clear();
        return std::move(table);
    };
    while (at < size) {
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (at < size && text[at] == '"') {
                const int opened = line;
                ++at;
                for (;;) {
                    const std::size_t quote = text.find('"', at);
                    // Reports the line of the opening quote, because the search has run to the end
                    // of the text and the current line says nothing about the cause.
                    if (quote == std::string_view::npos) {
                        return fail(opened, "кавычка не закрыта до конца файла");
                    }
                    const std::string_view part = text.substr(at, quote - at);
                    for (char c : part) {
                        line += c == '\n' ? 1 : 0;
                    }
                    field += part;
                    at = quote + 1;
                    // Two quotes in a row stand for one and keep the field open: `"a""b"` gives
                    // a"b, joined from two parts.
                    if (at < size && text[at] == '"') {
                        field += '"';
                        ++at;
                        continue;
                    }
                    break;
                }
                if (at < size && text[at] != separator && text[at] != '\r' && text[at] != '\n') {
                    return fail(line, "после закрывающей кавычки должен стоять разделитель или конец строки");
                }
            } else {
                std::size_t end = at;
                while (end < size && text[end] != separator && text[end] != '\r' && text[end] != '\n') {
                    ++end;
                }
                field.assign(text.substr(at, end - at));
                at = end;
            }
            record.fields.push_back(std::move(field));
            // Going round again after a separator, even at the end of the text, gives the empty
            // last field: "a," makes two fields.
            if (at < size && text[at] == separator) {
                ++at;
                continue;
            }
            break;
        }
        // At a line end or the end of the text.
        if (at < size && text[at] == '\r') {
            // CR and LF are each optional here, so CR LF, a lone LF and a lone CR all end one
            // record and add one to the line number.
            ++at;
        }
        if (at < size && text[at] == '\n') {
            ++at;
        }
        ++line;
        // A single empty field means a blank line, which is dropped but still counted. A line
        // holding just a separator has two empty fields and is kept.
        const bool emptyLine = record.fields.size() == 1 && record.fields[0].empty();
        if (!emptyLine) {
            table.records.push_back(std::move(record));
        }
    }
    return table;
}

}  // namespace tomewise
