#include "store/data_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "store/file_io.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

constexpr std::size_t kBookFieldCount = 6;
constexpr std::size_t kTableFieldCount = 2;

// One line of a data file, numbered from 1 like an editor numbers it.
struct NumberedLine {
    int number;
    std::string_view text;
};

// What the header of one data file says, and how many records followed it.
struct DataFileHeader {
    bool headerUsable = false;     // the header is a number of sensible form
    std::int64_t headerValue = 0;  // what the header says
    std::int64_t recordCount = 0;  // the non-empty lines after the header
};

// Problems of one file go into the report through this.
class ProblemSink {
  public:
    ProblemSink(LoadReport& report, std::string file) : report_(report), file_(std::move(file)) {}
    void Add(LoadProblem::Kind kind, int line, std::string detail = {}) {
        report_.problems.push_back(LoadProblem{kind, file_, line, std::move(detail)});
    }

  private:
    LoadReport& report_;
    std::string file_;
};

// Takes the next line off the front of `rest`: lines end at LF, a CR right
// before the LF belongs to the line end and any other CR is text. Bytes after
// the last LF form a last line without a line end; nothing after the last LF
// means there is no such line. False when `rest` is used up.
bool TakeLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) {
        return false;
    }
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        line = rest;
        rest = {};
        return true;
    }
    line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    rest.remove_prefix(end + 1);
    return true;
}

// Reads the file and hands each non-empty line after the header, in order,
// to onRecord(NumberedLine); the line's text lives only during the call.
// A first pass counts the records and reports the empty lines; then
// expect(header) hears the count, before the first record.
template <typename Expect, typename OnRecord>
DataFileHeader ReadDataFile(const std::filesystem::path& path, ProblemSink& problems, Expect expect,
                            OnRecord onRecord) {
    DataFileHeader result;
    FileContents contents = ReadWholeFile(path);
    if (contents.status == FileContents::Status::Missing) {
        problems.Add(LoadProblem::Kind::MissingFile, 0);
        return result;
    }
    if (contents.status == FileContents::Status::Unreadable) {
        problems.Add(LoadProblem::Kind::UnreadableFile, 0, contents.error);
        return result;
    }
    const std::string bytes = std::move(contents.bytes);

    std::string_view text = bytes;
    // A UTF-8 byte-order mark can only stand in front of the header, which is
    // a number; it is reported and left out of the header so that the number
    // still reads. Nothing of the records is touched.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        problems.Add(LoadProblem::Kind::Utf8ByteOrderMark, 0);
        text.remove_prefix(kByteOrderMark.size());
    }

    std::string_view header;
    if (!TakeLine(text, header)) {
        problems.Add(LoadProblem::Kind::BadHeader, 1, "файл пуст");
        return result;
    }
    if (header.empty()) {
        problems.Add(LoadProblem::Kind::BadHeader, 1, "строка пуста");
    } else if (header.size() > kFieldLimit) {
        problems.Add(LoadProblem::Kind::BadHeader, 1,
                     "строка длиннее " + std::to_string(kFieldLimit) + " символов");
    } else if (!StartsWithNumber(header)) {
        problems.Add(LoadProblem::Kind::BadHeader, 1, "нет числа");
    } else {
        result.headerUsable = true;
        result.headerValue = ParseNumber(header);
    }

    int number = 1;
    std::string_view rest = text;
    for (std::string_view line; TakeLine(rest, line);) {
        ++number;
        if (line.empty()) {
            problems.Add(LoadProblem::Kind::EmptyLine, number);
        } else {
            ++result.recordCount;
        }
    }
    expect(result);
    number = 1;
    for (std::string_view line; TakeLine(text, line);) {
        ++number;
        if (!line.empty()) {
            onRecord(NumberedLine{number, line});
        }
    }
    return result;
}

void CheckCount(const DataFileHeader& lines, std::int64_t expected, ProblemSink& problems) {
    const std::int64_t actual = lines.recordCount;
    if (!lines.headerUsable || expected == actual) {
        return;
    }
    problems.Add(LoadProblem::Kind::CountMismatch, 1,
                 "ожидалось " + std::to_string(expected) + ", прочитано " + std::to_string(actual));
}

std::string FieldCountDetail(std::size_t found, std::size_t wanted) {
    return std::to_string(found) + " вместо " + std::to_string(wanted);
}

// A text field as the catalogue keeps it: at most kFieldLimit bytes.
std::string TextField(std::string_view field, std::string_view fieldName, int line, ProblemSink& problems) {
    if (field.size() > kFieldLimit) {
        problems.Add(LoadProblem::Kind::TextCut, line,
                     "поле «" + std::string(fieldName) + "», " + std::to_string(field.size()) + " символов");
        field = field.substr(0, kFieldLimit);
    }
    return std::string(field);
}

std::int32_t NumberField(std::string_view field) { return ParseNumber(field.substr(0, kFieldLimit)); }

// Genres and shelves share one layout: "ID$NAME", where NAME runs to the line
// end and may itself hold "$".
template <typename Entry>
std::vector<Entry> LoadTable(const std::filesystem::path& dir, const char* fileName, LoadReport& report) {
    ProblemSink problems(report, fileName);
    std::vector<Entry> table;
    auto expect = [&table, &problems](const DataFileHeader& lines) {
        // The header is the highest position, so it promises header + 1
        // entries; -1 (or any negative number) promises none.
        CheckCount(lines, std::max<std::int64_t>(lines.headerValue + 1, 0), problems);
        table.reserve(static_cast<std::size_t>(lines.recordCount));
    };
    auto onRecord = [&table, &problems](const NumberedLine& line) {
        Entry entry;
        std::size_t separator = line.text.find('$');
        if (separator == std::string_view::npos) {
            problems.Add(LoadProblem::Kind::TooFewFields, line.number, FieldCountDetail(1, kTableFieldCount));
            entry.ID = NumberField(line.text);
        } else {
            entry.ID = NumberField(line.text.substr(0, separator));
            entry.NAME = TextField(line.text.substr(separator + 1), "название", line.number, problems);
        }
        table.push_back(std::move(entry));
    };
    ReadDataFile(dir / fileName, problems, expect, onRecord);
    return table;
}

// Splits a book line into its six fields; the sixth takes the rest of the
// line, "$" included, as the fixed-layout reader would.
std::size_t SplitBookFields(std::string_view line, std::string_view (&fields)[kBookFieldCount]) {
    std::size_t count = 0;
    while (count + 1 < kBookFieldCount) {
        std::size_t separator = line.find('$');
        if (separator == std::string_view::npos) {
            break;
        }
        fields[count++] = line.substr(0, separator);
        line.remove_prefix(separator + 1);
    }
    fields[count++] = line;
    return count;
}

template <typename Entry>
void ResolveName(Entry& reference, const std::vector<Entry>& table, LoadProblem::Kind kindOutOfRange,
                 int line, ProblemSink& problems) {
    if (reference.ID >= 0 && static_cast<std::size_t>(reference.ID) < table.size()) {
        reference.NAME = table[static_cast<std::size_t>(reference.ID)].NAME;
        return;
    }
    std::string range = table.empty() ? "таблица пуста" : "в таблице 0.." + std::to_string(table.size() - 1);
    problems.Add(kindOutOfRange, line, "позиция " + std::to_string(reference.ID) + ", " + range);
}

std::vector<cBook> LoadBooks(const std::filesystem::path& dir, const std::vector<cJanr>& janrs,
                             const std::vector<cPolka>& polkas, LoadReport& report) {
    ProblemSink problems(report, kBookFileName);
    // Slot 0 and the spare slot after the last book stay default.
    std::vector<cBook> books;
    auto expect = [&books, &problems](const DataFileHeader& lines) {
        CheckCount(lines, std::max<std::int64_t>(lines.headerValue, 0), problems);
        books.reserve(static_cast<std::size_t>(lines.recordCount) + 2);
    };
    books.emplace_back();
    auto onRecord = [&books, &janrs, &polkas, &problems](const NumberedLine& line) {
        std::string_view fields[kBookFieldCount];
        std::size_t count = SplitBookFields(line.text, fields);
        if (count < kBookFieldCount) {
            problems.Add(LoadProblem::Kind::TooFewFields, line.number,
                         FieldCountDetail(count, kBookFieldCount));
        } else if (fields[kBookFieldCount - 1].find('$') != std::string_view::npos) {
            std::size_t total =
                1 + static_cast<std::size_t>(std::count(line.text.begin(), line.text.end(), '$'));
            problems.Add(LoadProblem::Kind::TooManyFields, line.number,
                         FieldCountDetail(total, kBookFieldCount));
        }
        cBook& book = books.emplace_back();
        book.ID = NumberField(fields[0]);
        book.AVTOR = TextField(fields[1], "автор", line.number, problems);
        book.NAME = TextField(fields[2], "название", line.number, problems);
        book.GOD = NumberField(fields[3]);
        book.JANR.ID = NumberField(fields[4]);
        book.POLKA.ID = NumberField(fields[5]);
        ResolveName(book.JANR, janrs, LoadProblem::Kind::GenreOutOfRange, line.number, problems);
        ResolveName(book.POLKA, polkas, LoadProblem::Kind::ShelfOutOfRange, line.number, problems);
    };
    ReadDataFile(dir / kBookFileName, problems, expect, onRecord);
    books.emplace_back();
    return books;
}

// Decimal digits (and sign) of a number, without making a string of it.
struct Decimal {
    explicit Decimal(std::int32_t value) : end(std::to_chars(digits, digits + sizeof digits, value).ptr) {}
    [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(end - digits); }
    char digits[16];  // always holds an int32
    char* end;
};

// The exact size of a book's line in the book file, line end included.
std::size_t BookLineSize(const cBook& book) {
    constexpr std::size_t kSeparatorsAndLineEnd = 5 + 2;
    return Decimal(book.ID).size() + book.AVTOR.size() + book.NAME.size() + Decimal(book.GOD).size() +
           Decimal(book.JANR.ID).size() + Decimal(book.POLKA.ID).size() + kSeparatorsAndLineEnd;
}

}  // namespace

LoadReport LoadBase(Catalogue& catalogue, const std::filesystem::path& dir) {
    LoadReport report;
    std::vector<cJanr> janrs = LoadTable<cJanr>(dir, kJanrFileName, report);
    std::vector<cPolka> polkas = LoadTable<cPolka>(dir, kPolkaFileName, report);
    std::vector<cBook> books = LoadBooks(dir, janrs, polkas, report);

    catalogue.bookCount = static_cast<std::int32_t>(books.size() - 2);
    catalogue.books = std::move(books);
    catalogue.janrMax = static_cast<std::int32_t>(janrs.size()) - 1;
    catalogue.janrs = std::move(janrs);
    catalogue.polkaMax = static_cast<std::int32_t>(polkas.size()) - 1;
    catalogue.polkas = std::move(polkas);
    return report;
}

std::string FormatBookFile(const Catalogue& catalogue) {
    // Never reads past the array, whatever bookCount says.
    auto last = static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(catalogue.bookCount, 0)),
                              catalogue.books.empty() ? 0 : catalogue.books.size() - 1));
    // The whole file in one block of its exact size.
    std::size_t size = Decimal(last).size() + 2;
    for (std::int32_t i = 1; i <= last; ++i) {
        size += BookLineSize(catalogue.books[static_cast<std::size_t>(i)]);
    }
    std::string out(size, '\0');
    char* at = out.data();
    char* const end = out.data() + out.size();
    auto put = [&at](std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    auto putNumber = [&at, end](std::int32_t value) { at = std::to_chars(at, end, value).ptr; };
    putNumber(last);  // bookCount, unless the array is short of it
    put("\r\n");
    for (std::int32_t i = 1; i <= last; ++i) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        putNumber(book.ID);
        put("$");
        put(book.AVTOR);
        put("$");
        put(book.NAME);
        put("$");
        putNumber(book.GOD);
        put("$");
        putNumber(book.JANR.ID);
        put("$");
        putNumber(book.POLKA.ID);
        put("\r\n");
    }
    return out;
}

SaveResult SaveBase(Catalogue& catalogue, const std::filesystem::path& dir) {
    const std::filesystem::path target = dir / kBookFileName;
    struct stat status {};
    const bool targetExists = ::stat(target.c_str(), &status) == 0;
    // The new file keeps the permissions of the one it replaces.
    const mode_t mode = targetExists && S_ISREG(status.st_mode) ? (status.st_mode & 07777) : 0644;

    if (targetExists && !catalogue.backupTaken) {
        FileContents previous = ReadWholeFile(target);
        if (previous.status != FileContents::Status::Read) {
            return {false, std::string(kBookFileName) + ": " + previous.error};
        }
        std::string error = WriteFileAtomically(dir / kBookBackupFileName, previous.bytes, mode);
        if (!error.empty()) {
            return {false, error};
        }
        catalogue.backupTaken = true;
    }

    std::string error = WriteFileAtomically(target, FormatBookFile(catalogue), mode);
    if (!error.empty()) {
        return {false, error};
    }
    return {};
}

}  // namespace tomewise
