#include "store/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    // How many problems the report holds, and dropping those after a count.
    [[nodiscard]] std::size_t Count() const { return report_.problems.size(); }
    void DropAfter(std::size_t count) { report_.problems.resize(count); }

  private:
    LoadReport& report_;
    std::string file_;
};

// The lines of an open data file, read in blocks so that the file is never
// held whole: lines end at LF, a CR right before the LF belongs to the line
// end and any other CR is text. Bytes after the last LF form a last line
// without a line end; nothing after the last LF means there is no such line.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd), buffer_(kBlockSize, '\0') {}

    // The next line, valid until the next call; false at the end of the file
    // or when a read failed (then error() is not 0).
    bool Next(std::string_view& line) {
        for (;;) {
            const std::string_view pending(buffer_.data() + begin_, end_ - begin_);
            const std::size_t lineEnd = pending.find('\n', scanned_);
            if (lineEnd != std::string_view::npos) {
                line = pending.substr(0, lineEnd);
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                }
                begin_ += lineEnd + 1;
                scanned_ = 0;
                return true;
            }
            scanned_ = pending.size();
            if (atEnd_) {
                if (pending.empty()) {
                    return false;
                }
                line = pending;
                begin_ = end_;
                scanned_ = 0;
                return true;
            }
            Fill();
        }
    }

    // The first bytes of the file, for a look at a byte-order mark before
    // the first line is taken.
    std::string_view Peek(std::size_t count) {
        while (end_ - begin_ < count && !atEnd_) {
            Fill();
        }
        return {buffer_.data() + begin_, std::min(count, end_ - begin_)};
    }
    void Skip(std::size_t count) { begin_ += std::min(count, end_ - begin_); }

    [[nodiscard]] int error() const { return error_; }

  private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    // Moves the unfinished line to the front (growing the buffer when it
    // fills it) and reads more behind it.
    void Fill() {
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (end_ == buffer_.size()) {
            buffer_.resize(buffer_.size() * 2);
        }
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error_ = errno;
            }
            if (got <= 0) {
                atEnd_ = true;
                return;
            }
            end_ += static_cast<std::size_t>(got);
            return;
        }
    }

    int fd_;
    std::string buffer_;
    std::size_t begin_ = 0;    // start of the unread bytes
    std::size_t end_ = 0;      // end of the bytes read so far
    std::size_t scanned_ = 0;  // unread bytes already known to hold no LF
    bool atEnd_ = false;
    int error_ = 0;
};

// Reads the file and hands each non-empty line after the header, in order,
// to onRecord(NumberedLine); the line's text lives only during the call.
// A first pass counts the records and reports the empty lines; then
// expect(header) hears the count, before the first record. False when the
// file could not be read to its end: then its only problem is the reason,
// and whatever onRecord was given must be dropped.
template <typename Expect, typename OnRecord>
bool ReadDataFile(const std::filesystem::path& path, ProblemSink& problems, Expect expect,
                  OnRecord onRecord) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            problems.Add(LoadProblem::Kind::MissingFile, 0);
        } else {
            problems.Add(LoadProblem::Kind::UnreadableFile, 0, std::strerror(error));
        }
        return false;
    }
    const std::size_t problemsBefore = problems.Count();
    auto unreadable = [&](int error) {
        problems.DropAfter(problemsBefore);
        problems.Add(LoadProblem::Kind::UnreadableFile, 0, std::strerror(error));
        return false;
    };

    // A UTF-8 byte-order mark can only stand in front of the header, which is
    // a number; it is reported and left out of the header so that the number
    // still reads. Nothing of the records is touched.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    LineReader counting(file.get());
    const bool byteOrderMark = counting.Peek(kByteOrderMark.size()) == kByteOrderMark;
    if (byteOrderMark) {
        problems.Add(LoadProblem::Kind::Utf8ByteOrderMark, 0);
        counting.Skip(kByteOrderMark.size());
    }

    DataFileHeader header;
    std::string_view line;
    if (!counting.Next(line)) {
        if (counting.error() != 0) {
            return unreadable(counting.error());
        }
        problems.Add(LoadProblem::Kind::BadHeader, 1, "файл пуст");
        return true;
    }
    if (line.empty()) {
        problems.Add(LoadProblem::Kind::BadHeader, 1, "строка пуста");
    } else if (line.size() > kFieldLimit) {
        problems.Add(LoadProblem::Kind::BadHeader, 1,
                     "строка длиннее " + std::to_string(kFieldLimit) + " символов");
    } else if (!StartsWithNumber(line)) {
        problems.Add(LoadProblem::Kind::BadHeader, 1, "нет числа");
    } else {
        header.headerUsable = true;
        header.headerValue = ParseNumber(line);
    }

    int number = 1;
    while (counting.Next(line)) {
        ++number;
        if (line.empty()) {
            problems.Add(LoadProblem::Kind::EmptyLine, number);
        } else {
            ++header.recordCount;
        }
    }
    if (counting.error() != 0) {
        return unreadable(counting.error());
    }
    expect(header);

    if (::lseek(file.get(), 0, SEEK_SET) != 0) {
        return unreadable(errno);
    }
    LineReader reading(file.get());
    if (byteOrderMark) {
        reading.Peek(kByteOrderMark.size());
        reading.Skip(kByteOrderMark.size());
    }
    reading.Next(line);  // the header
    number = 1;
    while (reading.Next(line)) {
        ++number;
        if (!line.empty()) {
            onRecord(NumberedLine{number, line});
        }
    }
    if (reading.error() != 0) {
        return unreadable(reading.error());
    }
    return true;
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
    if (!ReadDataFile(dir / fileName, problems, expect, onRecord)) {
        table.clear();
    }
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
    if (!ReadDataFile(dir / kBookFileName, problems, expect, onRecord)) {
        books.resize(1);
    }
    books.emplace_back();
    return books;
}

// The exact size of a book's line in the book file, line end included.
std::size_t BookLineSize(const cBook& book) {
    constexpr std::size_t kSeparatorsAndLineEnd = 5 + 2;
    return DecimalDigits(book.ID).size() + book.AVTOR.size() + book.NAME.size() +
           DecimalDigits(book.GOD).size() + DecimalDigits(book.JANR.ID).size() +
           DecimalDigits(book.POLKA.ID).size() + kSeparatorsAndLineEnd;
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
    std::size_t size = DecimalDigits(last).size() + 2;
    for (std::int32_t i = 1; i <= last; ++i) {
        size += BookLineSize(catalogue.books[static_cast<std::size_t>(i)]);
    }
    std::string out(size, '\0');
    char* at = out.data();
    auto put = [&at](std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    auto putNumber = [&put](std::int32_t value) { put(DecimalDigits(value).view()); };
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
