// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "import/book_rows.h"

#include <array>
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "cli/catalogue_text.h"
#include "cli/text_encoding.h"
#include "store/cp1251.h"

namespace tomewise {

namespace {

enum Column { kId, kAuthor, kTitle, kYear, kGenre, kShelf, kColumnCount };

struct ColumnNames {
    Column column;
    std::vector<std::string_view> names;  // UTF-8; the first is the export's caption
};

const std::array<ColumnNames, kColumnCount>& KnownColumns() {
    static const std::array<ColumnNames, kColumnCount> columns = {{
        {kId, {"ID", "№", "Номер"}},
        {kAuthor, {"Автор(ы)", "Автор", "Авторы", "Author", "Authors"}},
        {kTitle, {"Название", "Заглавие", "Title"}},
        {kYear, {"Год издания", "Год", "Year"}},
        {kGenre, {"Жанр/Область", "Жанр", "Genre"}},
        {kShelf, {"Полка", "Shelf"}},
    }};
    return columns;
}

std::string Upper(std::string_view cp1251) {
    std::string upper;
    AppendUpperCp1251(upper, cp1251);
    return upper;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The header caption folded for matching, empty when it has no Windows-1251 form.
std::string CaptionKey(std::string_view utf8) {
    Cp1251Text text = Utf8ToCp1251(TrimSpaces(utf8));
    return text.status == Cp1251Text::Status::Ok ? Upper(text.bytes) : std::string();
}

std::optional<Column> ColumnOf(std::string_view caption) {
    const std::string key = CaptionKey(caption);
    if (key.empty()) {
        return std::nullopt;
    }
    for (const ColumnNames& known : KnownColumns()) {
        for (std::string_view name : known.names) {
            if (CaptionKey(name) == key) {
                return known.column;
            }
        }
    }
    return std::nullopt;
}

// Positions by folded name, the first of equal names winning; names appended
// by the import come after the table's own.
class NameIndex {
  public:
    template <typename Entry>
    explicit NameIndex(const std::vector<Entry>& table) : size_(static_cast<std::int32_t>(table.size())) {
        for (std::size_t position = 0; position < table.size(); ++position) {
            positions_.emplace(Upper(table[position].NAME), static_cast<std::int32_t>(position));
            names_.push_back(table[position].NAME);
        }
    }
    std::optional<std::int32_t> Find(const std::string& upper) const {
        const auto found = positions_.find(upper);
        return found == positions_.end() ? std::nullopt : std::optional(found->second);
    }
    std::int32_t Append(std::string upper, std::string name) {
        positions_.emplace(std::move(upper), size_);
        names_.push_back(std::move(name));
        return size_++;
    }
    // The name as the table spells it.
    const std::string& NameAt(std::int32_t position) const {
        return names_[static_cast<std::size_t>(position)];
    }

  private:
    std::unordered_map<std::string, std::int32_t> positions_;
    std::vector<std::string> names_;
    std::int32_t size_ = 0;
};

std::optional<std::int32_t> ParseYear(std::string_view text) {
    text = TrimSpaces(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int32_t year = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, year);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return year;
}

}  // namespace

BookRows ReadBookRows(const CsvTable& csv, const Catalogue& catalogue, bool addMissing) {
    BookRows rows;
    if (csv.records.empty()) {
        rows.headerError = "в файле нет строки заголовка с названиями столбцов";
        return rows;
    }

    // Which field of a row holds which column; -1 where the header has none.
    std::array<int, kColumnCount> fieldOf{};
    fieldOf.fill(-1);
    const CsvRecord& header = csv.records.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& caption = header.fields[i];
        if (TrimSpaces(caption).empty()) {
            continue;  // spreadsheets save unused columns without a caption
        }
        const std::optional<Column> column = ColumnOf(caption);
        if (!column) {
            rows.headerError = "неизвестный столбец «" + caption + "»";
            return rows;
        }
        if (fieldOf[*column] >= 0) {
            rows.headerError = "столбец «" + caption + "» указан дважды";
            return rows;
        }
        fieldOf[*column] = static_cast<int>(i);
    }
    std::string missing;
    for (const ColumnNames& known : KnownColumns()) {
        if (known.column != kId && fieldOf[known.column] < 0) {
            missing += (missing.empty() ? "«" : ", «") + std::string(known.names.front()) + "»";
        }
    }
    if (!missing.empty()) {
        rows.headerError = "в заголовке нет столбцов: " + missing;
        return rows;
    }

    NameIndex genres(catalogue.janrs);
    NameIndex shelves(catalogue.polkas);
    std::int32_t nextId = catalogue.bookCount;
    rows.books.reserve(csv.records.size() - 1);

    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        bool blank = true;
        for (const std::string& field : record.fields) {
            blank = blank && field.empty();
        }
        if (blank) {
            continue;
        }
        const std::size_t faultsBefore = rows.faults.size();
        auto fault = [&rows, &record, &header](int field, std::string reason, bool unknownName = false) {
            rows.faults.push_back({record.line, header.fields[static_cast<std::size_t>(field)],
                                   std::move(reason), unknownName});
        };
        for (std::size_t i = header.fields.size(); i < record.fields.size(); ++i) {
            if (!record.fields[i].empty()) {
                rows.faults.push_back({record.line, "№" + std::to_string(i + 1),
                                       "в строке больше полей, чем столбцов в заголовке (" +
                                           std::to_string(header.fields.size()) + ")"});
                break;
            }
        }
        // The text of a column in a row, or nothing when the row is short of it.
        auto cell = [&record, &fieldOf, &fault](Column column) -> const std::string* {
            const int field = fieldOf[column];
            if (static_cast<std::size_t>(field) >= record.fields.size()) {
                fault(field, "в строке нет этого поля");
                return nullptr;
            }
            return &record.fields[static_cast<std::size_t>(field)];
        };
        cBook book;
        auto text = [&cell, &fault, &fieldOf](Column column, Text& out) {
            const std::string* value = cell(column);
            if (value == nullptr) {
                return false;
            }
            FieldText converted = MakeFieldText(*value, false);
            if (converted.fault) {
                fault(fieldOf[column], *converted.fault == TextFault::Empty
                                           ? "пусто"
                                           : DescribeTextFault(*converted.fault, converted.character));
                return false;
            }
            out = converted.bytes;
            return true;
        };
        text(kAuthor, book.AVTOR);
        text(kTitle, book.NAME);
        if (const std::string* year = cell(kYear)) {
            if (const std::optional<std::int32_t> parsed = ParseYear(*year)) {
                book.GOD = *parsed;
            } else {
                fault(fieldOf[kYear], "год должен быть целым числом, а не «" + *year + "»");
            }
        }
        auto reference = [&](Column column, NameIndex& index, std::vector<std::string>& added,
                             const char* file, std::int32_t& id, Text& name) {
            if (!text(column, name)) {
                return;
            }
            std::string upper = Upper(name);
            if (const std::optional<std::int32_t> position = index.Find(upper)) {
                id = *position;
                name = index.NameAt(id);
            } else if (addMissing) {
                id = index.Append(std::move(upper), name);
                added.push_back(name);
            } else {
                fault(fieldOf[column], "«" + Cp1251ToUtf8(name) + "» нет в " + file, true);
            }
        };
        reference(kGenre, genres, rows.newGenres, "bJanr.tmw", book.JANR.ID, book.JANR.NAME);
        reference(kShelf, shelves, rows.newShelves, "bPolka.tmw", book.POLKA.ID, book.POLKA.NAME);
        if (rows.faults.size() == faultsBefore) {
            book.ID = ++nextId;
            rows.books.push_back(std::move(book));
        }
    }
    return rows;
}

}  // namespace tomewise
