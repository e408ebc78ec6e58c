// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// CSV read as RFC 4180 has it, one record at a time, and its separator found.
#include "import/csv_reader.h"

#include "texts/import_text.h"

namespace tomewise {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The length of the line end at `at` (CR LF, LF or CR), 0 when none is there.
std::size_t LineEndAt(std::string_view text, std::size_t at) {
    if (at >= text.size() || !IsLineEnd(text[at])) {
        return 0;
    }
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The length of a line made of nothing but separators (a spreadsheet's
// empty cells left of or above a table) and its line end; 0 when the line
// at `at` holds anything else or is blank.
std::size_t SeparatorLineAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && (text[end] == ',' || text[end] == ';' || text[end] == '\t')) {
        ++end;
    }
    if (end == at || (end < text.size() && !IsLineEnd(text[end]))) {
        return 0;
    }
    return end - at + LineEndAt(text, end);
}

// The length of the blank and separator-only lines at `at`, and how many.
std::size_t EmptyLinesAt(std::string_view text, std::size_t at, int& lines) {
    std::size_t start = at;
    for (;;) {
        std::size_t length = LineEndAt(text, start);
        if (length == 0) {
            length = SeparatorLineAt(text, start);
        }
        if (length == 0) {
            return start - at;
        }
        start += length;
        ++lines;
    }
}

char DetectSeparator(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && IsLineEnd(c)) {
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

CsvReader::CsvReader(std::string_view text) : text_(text) {
    // Excel's "sep=;" line, which Excel itself does not show as a row.
    if (text_.size() >= 5 && text_.substr(0, 4) == "sep=" && !IsLineEnd(text_[4]) &&
        (text_.size() == 5 || IsLineEnd(text_[5]))) {
        separator_ = text_[4];
        at_ = 5 + LineEndAt(text_, 5);
        return;
    }
    // Blank lines and lines of bare separators before the header are rows
    // of their own in a spreadsheet.
    int lines = 0;
    separator_ = DetectSeparator(text_.substr(EmptyLinesAt(text_, 0, lines)));
}

bool CsvReader::Next(CsvRecord& record) {
    if (!headerRead_) {
        headerRead_ = true;
        at_ += EmptyLinesAt(text_, at_, row_);
    }
    while (at_ < text_.size() && !error_) {
        if (const std::size_t end = LineEndAt(text_, at_)) {
            at_ += end;  // a blank line
            ++row_;
            continue;
        }
        return ReadRecord(record);
    }
    return false;
}

bool CsvReader::ReadRecord(CsvRecord& record) {
    record.row = row_;
    std::size_t used = 0;  // fields of `record` filled, the rest kept for their storage
    const std::size_t size = text_.size();
    for (;;) {
        if (used == record.fields.size()) {
            record.fields.emplace_back();
        }
        std::string& field = record.fields[used++];
        field.clear();
        if (at_ < size && text_[at_] == '"') {
            ++at_;
            for (;;) {
                const std::size_t quote = text_.find('"', at_);
                if (quote == std::string_view::npos) {
                    error_ = kQuoteNotClosed;
                    errorRow_ = row_;
                    return false;
                }
                field.append(text_.substr(at_, quote - at_));
                at_ = quote + 1;
                if (at_ < size && text_[at_] == '"') {
                    field += '"';
                    ++at_;
                    continue;
                }
                break;
            }
            if (at_ < size && text_[at_] != separator_ && !IsLineEnd(text_[at_])) {
                error_ = kAfterClosingQuote;
                errorRow_ = row_;
                return false;
            }
        } else {
            std::size_t end = at_;
            while (end < size && text_[end] != separator_ && !IsLineEnd(text_[end])) {
                ++end;
            }
            field.assign(text_.substr(at_, end - at_));
            at_ = end;
        }
        if (at_ < size && text_[at_] == separator_) {
            ++at_;
            continue;
        }
        break;
    }
    record.fields.resize(used);
    at_ += LineEndAt(text_, at_);
    ++row_;
    return true;
}

}  // namespace tomewise
