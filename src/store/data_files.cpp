// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/data_files.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/file_status.h"
#include "platform/system_error.h"
#include "store/book_line.h"
#include "store/builtins.h"
#include "store/file_io.h"
#include "store/huge_pages.h"
#include "store/numbers.h"
#include "store/record_reader.h"
#include "store/table_lines.h"

namespace tomewise {

namespace {

using Kind = LoadProblem::Kind;
using Field = LoadProblem::Field;
using HeaderFault = LoadProblem::HeaderFault;

constexpr std::size_t kBookFieldCount = 6;
constexpr std::size_t kTableFieldCount = 2;
// The fewest bytes a line the program writes takes ("1$a$b$0$0$0\r\n" and a
// little more): a header's promise is believed up to the file's size over
// this, so that a lying header never reserves much more than the file holds.
constexpr std::size_t kShortestLikelyLine = 16;

// Problems of one file go into the report through this.
class ProblemSink {
  public:
    ProblemSink(LoadReport& report, std::string file)
        : report_(report), file_(std::move(file)), first_(report.problems.size()) {}
    LoadProblem& Add(Kind kind, int line) {
        LoadProblem& problem = report_.problems.emplace_back();
        problem.kind = kind;
        problem.file = file_;
        problem.line = line;
        return problem;
    }
    [[nodiscard]] bool Any() const { return report_.problems.size() > first_; }
    // Only the reason why the file could not be read stays.
    void Unreadable(int errnum) {
        report_.problems.resize(first_);
        Add(Kind::UnreadableFile, 0).errnum = errnum;
    }
    // The file's problems in line order, the file as a whole first.
    void SortByLine() {
        std::stable_sort(report_.problems.begin() + static_cast<std::ptrdiff_t>(first_),
                         report_.problems.end(),
                         [](const LoadProblem& a, const LoadProblem& b) { return a.line < b.line; });
    }

  private:
    LoadReport& report_;
    std::string file_;
    std::size_t first_;
};

bool IsWholeField(const RecordReader::FieldBytes& field) {
    return IsWholeNumber(field.kept) && field.digitsOnlyPastKept;
}

// The number exactly as a save writes it.
bool IsWrittenForm(const RecordReader::FieldBytes& field, std::int32_t value) {
    return field.length == field.kept.size() && field.kept == DecimalDigits(value).view();
}

// What the header of a data file gave.
struct Header {
    bool usable = false;  // a number of sensible form
    std::int32_t value = 0;
    bool writtenForm = false;  // exactly as a save writes it, CR LF included
};

// One data file, read once from start to end.
class DataFileReading {
  public:
    DataFileReading(std::filesystem::path path, ProblemSink& problems, std::size_t maxFields,
                    std::size_t keep = kFieldLimit)
        : path_(std::move(path)), problems_(problems), maxFields_(maxFields), keep_(keep) {}
    // Reads a file already open for reading, which it closes.
    DataFileReading(platform::File file, ProblemSink& problems, std::size_t maxFields, std::size_t keep)
        : problems_(problems), maxFields_(maxFields), keep_(keep), file_(std::move(file)) {}

    // Opens the file and reads its header; false when there is nothing to
    // read (the problem is reported).
    bool Start(Header& header) {
        if (!file_.IsOpen()) {
            Expected<platform::File> opened = OpenRegularFileForReading(path_, path_.filename().string());
            if (!opened) {
                const Error& error = opened.error();
                if (error.kind == ErrorKind::NotRegularFile) {
                    problems_.Add(Kind::NotRegularFile, 0);
                } else if (error.errnum == platform::kNoEntry) {
                    problems_.Add(Kind::MissingFile, 0);
                } else {
                    problems_.Add(Kind::UnreadableFile, 0).errnum = error.errnum;
                }
                return false;
            }
            file_ = std::move(opened.value());
        }
        if (platform::FileStatus status; file_.Status(status) == platform::kNoError) {
            size_ = static_cast<std::size_t>(status.identity.size);
        }
        reader_.emplace(file_, keep_);
        RecordReader& reader = *reader_;
        // A UTF-8 byte-order mark can only stand in front of the header, which
        // is a number; it is reported and left out of the header so that the
        // number still reads. Nothing of the records is touched.
        byteOrderMark_ = reader.SkipUtf8ByteOrderMark();
        if (byteOrderMark_) {
            problems_.Add(Kind::Utf8ByteOrderMark, 0);
        }
        if (!reader.Next(1)) {
            if (reader.ReadError() != 0) {
                problems_.Unreadable(reader.ReadError());
                readFailed_ = true;
                return false;
            }
            problems_.Add(Kind::BadHeader, 1).header = HeaderFault::EmptyFile;
            Finish();
            return false;
        }
        const RecordReader::FieldBytes& line = reader.Field(0);
        auto bad = [this](HeaderFault fault) -> LoadProblem& {
            LoadProblem& problem = problems_.Add(Kind::BadHeader, 1);
            problem.header = fault;
            return problem;
        };
        if (line.length == 0) {
            bad(HeaderFault::EmptyLine);
        } else if (line.length > kFieldLimit) {
            bad(HeaderFault::TooLong);
        } else if (!StartsWithNumber(line.kept)) {
            bad(HeaderFault::NotANumber);
        } else {
            // A number with more behind it is told, and its number still counts.
            header.usable = true;
            header.value = ParseNumber(line.kept);
            header.writtenForm =
                IsWrittenForm(line, header.value) && reader.EndOfLine() == RecordReader::LineEnd::CrLf;
            if (!IsWholeField(line)) {
                bad(HeaderFault::NotWholeNumber).found = header.value;
            }
        }
        return true;
    }

    // The file's size when it was opened.
    [[nodiscard]] std::size_t Size() const { return size_; }

    // The largest number of records worth reserving room for.
    [[nodiscard]] std::size_t RecordsWorthReserving(std::int64_t promised) const {
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(promised, 0, static_cast<std::int64_t>(size_ / kShortestLikelyLine)));
    }

    // The next record line, empty and blank lines skipped; false at the end.
    bool NextRecord() {
        RecordReader& reader = *reader_;
        while (reader.Next(maxFields_)) {
            ++line_;
            if (!reader.Blank()) {
                ReportPendingBlankLine();
                return true;
            }
            // A single empty line at the very end of a file is harmless: it is
            // told only once another line follows it, or another empty one
            // stood before it.
            const bool afterBlankLine = previousBlank_;
            ReportPendingBlankLine();
            pendingBlankLine_ = line_;
            blankBefore_ = afterBlankLine;
            previousBlank_ = true;
        }
        if (reader.ReadError() != 0) {
            problems_.Unreadable(reader.ReadError());
            readFailed_ = true;
            return false;
        }
        if (pendingBlankLine_ != 0 && blankBefore_) {
            problems_.Add(Kind::EmptyLine, pendingBlankLine_);
        }
        return false;
    }
    [[nodiscard]] int Line() const { return line_; }
    [[nodiscard]] const RecordReader& Reader() const { return *reader_; }
    [[nodiscard]] bool ReadFailed() const { return readFailed_; }
    [[nodiscard]] bool ByteOrderMark() const { return byteOrderMark_; }

    // After the last record: what the bytes as a whole looked like, then the
    // problems in line order.
    void Finish() {
        if (readFailed_ || !reader_) {
            return;
        }
        const RecordReader& reader = *reader_;
        if (reader.LooksLikeUtf16()) {
            problems_.Add(Kind::LooksLikeUtf16, 0);
        } else if (reader.LooksLikeUtf8() && !byteOrderMark_) {
            problems_.Add(Kind::LooksLikeUtf8, 0);
        }
        if (reader.SawCarriageReturn() && !reader.SawLineFeed()) {
            problems_.Add(Kind::CarriageReturnLineEnds, 0);
        }
        problems_.SortByLine();
    }

    ~DataFileReading() = default;
    DataFileReading(const DataFileReading&) = delete;
    DataFileReading& operator=(const DataFileReading&) = delete;

  private:
    void ReportPendingBlankLine() {
        if (pendingBlankLine_ != 0) {
            problems_.Add(Kind::EmptyLine, pendingBlankLine_);
            pendingBlankLine_ = 0;
        }
        previousBlank_ = false;
    }

    std::filesystem::path path_;
    ProblemSink& problems_;
    std::size_t maxFields_;
    std::size_t keep_;
    platform::File file_;
    std::size_t size_ = 0;
    std::optional<RecordReader> reader_;  // reads file_
    int line_ = 1;
    int pendingBlankLine_ = 0;
    bool blankBefore_ = false;
    bool previousBlank_ = false;
    bool byteOrderMark_ = false;
    bool readFailed_ = false;
};

void CheckCount(const Header& header, std::int64_t promised, std::size_t records, ProblemSink& problems) {
    if (!header.usable || promised == static_cast<std::int64_t>(records)) {
        return;
    }
    LoadProblem& problem = problems.Add(Kind::CountMismatch, 1);
    problem.expected = header.value;
    problem.found = static_cast<std::int64_t>(records);
}

// The problem of a text longer than kFieldLimit, told apart from the load's
// usual path.
[[gnu::noinline, gnu::cold]] void ReportTextCut(const RecordReader::FieldBytes& field, Field which, int line,
                                                ProblemSink& problems) {
    LoadProblem& problem = problems.Add(Kind::TextCut, line);
    problem.field = which;
    problem.found = static_cast<std::int64_t>(field.length);
}

// A text field as the catalogue keeps it: at most kFieldLimit bytes, put
// beside the file's other texts.
inline Text TextField(const RecordReader::FieldBytes& field, Field which, int line, ProblemSink& problems,
                      TextArena& arena) {
    if (field.length > kFieldLimit) [[unlikely]] {
        ReportTextCut(field, which, line, problems);
    }
    return arena.Place(field.kept);
}

// The texts of one field of the books, placed through the field's table
// of repeats in batches, so that the table's memory for a whole batch is
// fetched at once. Books are named by slot, since `books` may grow between
// the batch's start and its end.
class RepeatedTextField {
  public:
    RepeatedTextField(Text cBook::*member, TextArena& arena, TextSharing sharing)
        : member_(member), arena_(arena), repeats_(MakeRepeats(sharing)) {}

    void Add(std::vector<cBook>& books, std::size_t book, std::string_view bytes) {
        if (!repeats_.Sharing() || bytes.size() > kFieldLimit) {
            books[book].*member_ = repeats_.Place(bytes, arena_);
            return;
        }
        std::char_traits<char>::copy(bytes_ + count_ * kFieldLimit, bytes.data(), bytes.size());
        books_[count_] = book;
        sizes_[count_] = bytes.size();
        if (++count_ == kBatch) {
            Flush(books);
        }
    }
    void Flush(std::vector<cBook>& books) {
        TextRepeats::Wanted wanted[kBatch];
        for (std::size_t i = 0; i < count_; ++i) {
            wanted[i] = {std::string_view(bytes_ + i * kFieldLimit, sizes_[i]), &(books[books_[i]].*member_)};
        }
        repeats_.PlaceAll(wanted, count_, arena_);
        count_ = 0;
    }

  private:
    static constexpr std::size_t kBatch = 32;
    static_assert(kBatch <= TextRepeats::kMostAtOnce);

    static TextRepeats MakeRepeats(TextSharing sharing) {
        return sharing == TextSharing::Never ? TextRepeats(TextRepeats::NeverShare{}) : TextRepeats();
    }

    Text cBook::*member_;
    TextArena& arena_;
    TextRepeats repeats_;
    std::size_t count_ = 0;
    std::size_t books_[kBatch] = {};
    std::size_t sizes_[kBatch] = {};
    char bytes_[kBatch * kFieldLimit] = {};
};

// A text field whose text may come again: told when too long, and placed
// through `texts`.
inline void RepeatableTextField(const RecordReader::FieldBytes& field, Field which, int line,
                                ProblemSink& problems, std::vector<cBook>& books, RepeatedTextField& texts) {
    if (field.length > kFieldLimit) [[unlikely]] {
        ReportTextCut(field, which, line, problems);
    }
    texts.Add(books, books.size() - 1, field.kept);
}

// The number a save writes, read in one pass: an optional minus sign and
// at most nine digits without a leading zero (a lone "0" aside). False for
// anything else, which may still be a number.
[[gnu::always_inline]] inline bool ReadWrittenForm(std::string_view text, std::int32_t& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    const auto digits = static_cast<std::size_t>(end - at);
    if (digits == 0 || digits > 9 || (*at == '0' && (digits > 1 || negative))) {
        return false;
    }
    std::uint32_t read = 0;
    for (; at != end; ++at) {
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9) {
            return false;
        }
        read = read * 10 + digit;
    }
    value = negative ? -static_cast<std::int32_t>(read) : static_cast<std::int32_t>(read);
    return true;
}

// A number field in any form other than the one a save writes.
[[gnu::noinline]] std::int32_t UnusualNumberField(const RecordReader::FieldBytes& field, Field which,
                                                  bool report, int line, ProblemSink& problems,
                                                  bool& written) {
    const std::int32_t value = ParseNumber(field.kept);
    written = IsWrittenForm(field, value);
    if (!report) {
        return value;
    }
    if (field.length == 0) {
        problems.Add(Kind::EmptyNumber, line).field = which;
    } else if (!IsWholeField(field)) {
        LoadProblem& problem = problems.Add(Kind::NumberPartlyRead, line);
        problem.field = which;
        problem.found = value;
    }
    return value;
}

// A number field, read from its first kFieldLimit bytes; with `report`, a
// field that holds more than a number, or nothing, is told. `written` tells
// whether the field is exactly what a save writes for its number.
[[gnu::always_inline]] inline std::int32_t NumberField(const RecordReader::FieldBytes& field, Field which,
                                                       bool report, int line, ProblemSink& problems,
                                                       bool& written) {
    std::int32_t value = 0;
    if (field.length == field.kept.size() && ReadWrittenForm(field.kept, value)) [[likely]] {
        written = true;
        return value;
    }
    return UnusualNumberField(field, which, report, line, problems, written);
}

// Genres and shelves share one layout: "ID$NAME", where NAME runs to the line
// end and may itself hold "$". Every table file is read by this one walk;
// `reserve` is told how many entries are worth room, `visit` meets each
// entry line (see TableLineVisitor).
template <typename Reserve, typename Visit>
bool WalkTableLines(DataFileReading& file, ProblemSink& problems, Reserve reserve, Visit visit) {
    Header header;
    if (!file.Start(header)) {
        return !file.ReadFailed();
    }
    // The header is the highest position, so it promises header + 1 entries;
    // -1 (or any negative number) promises none.
    const std::int64_t promised = std::max<std::int64_t>(std::int64_t{header.value} + 1, 0);
    reserve(file.RecordsWorthReserving(promised));
    std::size_t entries = 0;
    while (file.NextRecord()) {
        const RecordReader& reader = file.Reader();
        ++entries;
        if (reader.FieldCount() < kTableFieldCount) {
            LoadProblem& problem = problems.Add(Kind::TooFewFields, file.Line());
            problem.found = 1;
            problem.expected = kTableFieldCount;
            visit(file.Line(), reader.Field(0), nullptr);
        } else {
            const RecordReader::FieldBytes& name = reader.Field(1);
            if (name.length > kFieldLimit) [[unlikely]] {
                ReportTextCut(name, Field::Name, file.Line(), problems);
            }
            visit(file.Line(), reader.Field(0), &name);
        }
    }
    if (file.ReadFailed()) {
        return false;
    }
    CheckCount(header, promised, entries, problems);
    file.Finish();
    return true;
}

template <typename Entry>
std::vector<Entry> LoadTable(const CatalogueFiles& files, const char* fileName, LoadReport& report) {
    ProblemSink problems(report, fileName);
    TextArena arena;
    std::vector<Entry> table;
    DataFileReading file(files.PathOf(fileName), problems, kTableFieldCount);
    const bool read = WalkTableLines(
        file, problems, [&table](std::size_t entries) { table.reserve(entries); },
        [&](int line, const RecordReader::FieldBytes& id, const RecordReader::FieldBytes* name) {
            Entry& entry = table.emplace_back();
            // The table's own number is kept and never used.
            bool written = false;
            entry.ID = NumberField(id, Field::Number, false, line, problems, written);
            if (name != nullptr) {
                entry.NAME = arena.Place(name->kept);
            }
        });
    if (!read) {
        return {};
    }
    if (table.capacity() > 2 * table.size() + 16) {
        table.shrink_to_fit();
    }
    return table;
}

template <typename Entry>
void ResolveName(Entry& reference, const std::vector<Entry>& table, Kind outOfRange, int line,
                 ProblemSink& problems) {
    if (reference.ID >= 0 && static_cast<std::size_t>(reference.ID) < table.size()) {
        reference.NAME = table[static_cast<std::size_t>(reference.ID)].NAME;
        return;
    }
    LoadProblem& problem = problems.Add(outOfRange, line);
    problem.found = reference.ID;
    problem.expected = static_cast<std::int64_t>(table.size());
}

// What the book file's load found, for the save's care of its original.
struct BookFileLoad {
    bool clean = true;     // no problem in the book file
    bool damaged = false;  // a save of what was loaded would not give back its bytes
};

std::vector<cBook> LoadBooks(const CatalogueFiles& files, const std::vector<cJanr>& janrs,
                             const std::vector<cPolka>& polkas, LoadReport& report, BookFileLoad& outcome,
                             TextSharing sharing) {
    ProblemSink problems(report, kBookFileName);
    TextArena arena;
    // Authors and titles come back in a real library; each field has a
    // table of its own, since an author is seldom a title.
    RepeatedTextField authors(&cBook::AVTOR, arena, sharing);
    RepeatedTextField titles(&cBook::NAME, arena, sharing);
    // Slot 0 and the spare slot after the last book stay default.
    std::vector<cBook> books;
    DataFileReading file(files.PathOf(kBookFileName), problems, kBookFieldCount);
    Header header;
    const bool started = file.Start(header);
    if (!started) {
        outcome.clean = !problems.Any();
        // An unreadable file cannot be written back, nor can one that stopped
        // half-way, nor a byte-order mark with nothing behind it: their bytes
        // must be kept.
        outcome.damaged = file.ReadFailed() || file.ByteOrderMark();
        books.resize(2);
        return books;
    }
    const std::int64_t promised = std::max<std::int64_t>(header.value, 0);
    books.reserve(file.RecordsWorthReserving(promised) + 2);
    arena.Expect(file.Size());
    // A large catalogue's records fill tens of megabytes at once.
    AdviseHugePages(books.data(), books.capacity() * sizeof(cBook));
    books.emplace_back();
    bool writtenForm = header.writtenForm && !file.ByteOrderMark();
    while (file.NextRecord()) {
        const RecordReader& reader = file.Reader();
        const int line = file.Line();
        const std::size_t count = reader.FieldCount();
        const bool tooMany = count == kBookFieldCount && reader.SeparatorsInLastField() > 0;
        if (count < kBookFieldCount || tooMany) {
            LoadProblem& problem = problems.Add(tooMany ? Kind::TooManyFields : Kind::TooFewFields, line);
            problem.found = static_cast<std::int64_t>(count + reader.SeparatorsInLastField());
            problem.expected = kBookFieldCount;
        }
        static const RecordReader::FieldBytes kMissing;
        auto field = [&](std::size_t i) -> const RecordReader::FieldBytes& {
            return i < count ? reader.Field(i) : kMissing;
        };
        // A missing field is told once as too few fields; the last one of too
        // many fields, as too many.
        bool numbersWritten = true;
        auto number = [&](std::size_t i, Field which) {
            bool written = false;
            const std::int32_t value = NumberField(field(i), which, i < count && !(tooMany && i + 1 == count),
                                                   line, problems, written);
            numbersWritten = numbersWritten && written;
            return value;
        };
        cBook& book = books.emplace_back();
        book.ID = number(0, Field::Number);
        RepeatableTextField(field(1), Field::Author, line, problems, books, authors);
        RepeatableTextField(field(2), Field::Title, line, problems, books, titles);
        book.GOD = number(3, Field::Year);
        book.JANR.ID = number(4, Field::Genre);
        book.POLKA.ID = number(5, Field::Shelf);
        ResolveName(book.JANR, janrs, Kind::GenreOutOfRange, line, problems);
        ResolveName(book.POLKA, polkas, Kind::ShelfOutOfRange, line, problems);

        writtenForm = writtenForm && count == kBookFieldCount && !tooMany &&
                      reader.EndOfLine() == RecordReader::LineEnd::CrLf && field(1).length <= kFieldLimit &&
                      field(2).length <= kFieldLimit && numbersWritten;
    }
    if (file.ReadFailed()) {
        outcome.clean = false;
        outcome.damaged = true;
        books.resize(2);
        return books;
    }
    authors.Flush(books);
    titles.Flush(books);
    const std::size_t records = books.size() - 1;
    CheckCount(header, promised, records, problems);
    // Empty lines and a header that is not the count are not written back.
    writtenForm = writtenForm && header.value == static_cast<std::int64_t>(records) &&
                  file.Line() == static_cast<int>(records) + 1;
    file.Finish();
    books.emplace_back();
    if (books.capacity() > 2 * books.size() + 16) {
        books.shrink_to_fit();
    }
    outcome.clean = !problems.Any();
    outcome.damaged = !outcome.clean && !writtenForm;
    return books;
}

// Errors that say no new file can be made in the folder.
bool CannotCreateFiles(const Error& error) {
    return error.kind == ErrorKind::System &&
           (error.errnum == platform::kAccessDenied || error.errnum == platform::kNotPermitted);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    platform::FileStatus first;
    platform::FileStatus second;
    return platform::StatusOf(a, platform::Links::Follow, first) == platform::kNoError &&
           platform::StatusOf(b, platform::Links::Follow, second) == platform::kNoError &&
           first.identity.device == second.identity.device && first.identity.inode == second.identity.inode;
}

// Keeps the damaged book file under the run's name for it, or under that
// name with a number behind it when the name is taken.
Expected<void> KeepOriginal(const std::filesystem::path& bookFile, CatalogueFiles& files) {
    const std::string name = files.PendingOriginalCopy();
    for (int attempt = 1;; ++attempt) {
        const std::string copy = attempt == 1 ? name : name + "-" + std::to_string(attempt);
        Expected<void> kept = KeepCopy(bookFile, files.PathOf(copy.c_str()), /*replace=*/false);
        if (kept || kept.error().kind != ErrorKind::System || kept.error().errnum != platform::kExists ||
            attempt == 100) {
            if (kept) {
                files.NoteOriginalKept();
            }
            return kept;
        }
    }
}

}  // namespace

bool ReadTableLines(platform::File table, const std::string& fileName, std::size_t keep, LoadReport& report,
                    const TableLineVisitor& visit) {
    ProblemSink problems(report, fileName);
    DataFileReading file(std::move(table), problems, kTableFieldCount, keep);
    return WalkTableLines(
        file, problems, [](std::size_t) {}, visit);
}

LoadReport LoadBase(Catalogue& catalogue, CatalogueFiles& files, TextSharing sharing) {
    LoadReport report;
    std::vector<cJanr> janrs = LoadTable<cJanr>(files, kJanrFileName, report);
    std::vector<cPolka> polkas = LoadTable<cPolka>(files, kPolkaFileName, report);
    BookFileLoad bookFile;
    std::vector<cBook> books = LoadBooks(files, janrs, polkas, report, bookFile, sharing);
    files.NoteBookFileLoaded(bookFile.clean, bookFile.damaged);

    catalogue.bookCount = static_cast<std::int32_t>(books.size() - 2);
    catalogue.books = std::move(books);
    catalogue.janrMax = static_cast<std::int32_t>(janrs.size()) - 1;
    catalogue.janrs = std::move(janrs);
    catalogue.polkaMax = static_cast<std::int32_t>(polkas.size()) - 1;
    catalogue.polkas = std::move(polkas);
    return report;
}

namespace {

// The last book slot a save writes: never past the array, whatever
// bookCount says.
std::int32_t LastSavedSlot(const Catalogue& catalogue) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(catalogue.bookCount, 0)),
                              catalogue.books.empty() ? 0 : catalogue.books.size() - 1));
}

// The book file's bytes in pieces of about a megabyte, each made in one
// buffer that the next piece reuses.
bool PutBookFile(const Catalogue& catalogue, const std::function<bool(std::string_view)>& put) {
    constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    const std::int32_t last = LastSavedSlot(catalogue);
    std::string piece(kPieceSize, '\0');
    const DecimalDigits count(last);
    std::size_t used = count.size() + 2;
    std::memcpy(piece.data(), count.view().data(), count.size());
    std::memcpy(piece.data() + count.size(), "\r\n", 2);
    // After a sort the books' texts lie scattered over the memory they were
    // loaded into: those of a book some lines ahead are fetched meanwhile.
    constexpr std::int32_t kAhead = 8;
    for (std::int32_t i = 1; i <= last; ++i) {
        if (i + kAhead <= last) {
            const cBook& later = catalogue.books[static_cast<std::size_t>(i) + kAhead];
            Prefetch(later.AVTOR.data());
            Prefetch(later.NAME.data());
        }
        const cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        const std::size_t room = BookLineBound(book);
        if (used + room > piece.size()) {
            if (!put(std::string_view(piece.data(), used))) {
                return false;
            }
            used = 0;
            if (room > piece.size()) {
                piece.resize(room);
            }
        }
        used = static_cast<std::size_t>(PutBookLine(piece.data() + used, book) - piece.data());
    }
    return put(std::string_view(piece.data(), used));
}

}  // namespace

std::string FormatBookFile(const Catalogue& catalogue) {
    const std::int32_t last = LastSavedSlot(catalogue);
    // The whole file in one block of its exact size.
    std::size_t size = DecimalDigits(last).size() + 2;
    for (std::int32_t i = 1; i <= last; ++i) {
        size += BookLineSize(catalogue.books[static_cast<std::size_t>(i)]);
    }
    std::string out;
    out.reserve(size);
    PutBookFile(catalogue, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files) {
    return SaveBase(catalogue, files, {});
}

Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files,
                               const std::function<Expected<void>()>& beforeRename) {
    // Another program's version of the book file is never written over;
    // the books given here are kept beside it instead, so that neither is
    // lost.
    files.NoteVersionKept({});
    files.NoteOtherVersionKept({});
    auto keepBesideOutsideVersion = [&catalogue, &files]() -> Error {
        const std::string name = WindowVersionName(std::time(nullptr));
        if (WriteSideFileAtomically(files.PathOf(name.c_str()), FormatBookFile(catalogue), 0644)) {
            files.NoteVersionKept(name);
        }
        return Error{ErrorKind::ChangedOutside, 0, kBookFileName};
    };
    if (Expected<void> ready = files.CheckBeforeSave(); !ready) {
        if (ready.error().kind == ErrorKind::ChangedOutside) {
            return keepBesideOutsideVersion();
        }
        return ready.error();
    }
    const std::filesystem::path target = files.PathOf(kBookFileName);
    const std::filesystem::path bookFile = FileBehindLinks(target);
    const std::filesystem::path backup = files.PathOf(kBookBackupFileName);
    // Nothing but a regular file is written through or replaced.
    if (Expected<void> replaceable = CheckReplaceable(bookFile, kBookFileName); !replaceable) {
        return replaceable.error();
    }
    platform::FileStatus status;
    const bool exists = platform::StatusOf(bookFile, platform::Links::Follow, status) == platform::kNoError;
    // The new file keeps the permissions of the one it replaces.
    const platform::FileMode mode = exists ? status.permissions : 0644;
    if (exists) {
        // A file the user may not write (say, made read-only on purpose) is
        // not replaced either: the save fails as a plain rewrite would.
        platform::File writable;
        if (const int error = platform::OpenForWriting(bookFile, writable); error != platform::kNoError) {
            return Error{ErrorKind::System, error, kBookFileName};
        }
    }

    Error cannotCreate;
    if (exists && !files.PendingOriginalCopy().empty()) {
        if (Expected<void> kept = KeepOriginal(bookFile, files); !kept) {
            return kept.error();
        }
    }
    // The backup is taken once the new bytes are complete, so that a save
    // that fails before (a full disk) leaves it as it was; its name is made
    // durable at once, before the old file loses its own.
    ReplaceSteps steps;
    steps.beforeRename = [&]() -> Expected<void> {
        if (files.BookFileChangedOutside()) {
            return keepBesideOutsideVersion();
        }
        if (exists && !files.BackupTaken()) {
            // A file that loaded with problems never replaces an earlier backup.
            platform::FileStatus earlier;
            const bool keepEarlier =
                !files.BookFileLoadedClean() &&
                platform::StatusOf(backup, platform::Links::DoNotFollow, earlier) == platform::kNoError;
            if (!keepEarlier) {
                if (Expected<void> kept = KeepCopy(bookFile, backup, /*replace=*/true, FolderSync::Now);
                    !kept) {
                    return kept;
                }
            }
            files.NoteBackupTaken();
        }
        return beforeRename ? beforeRename() : Expected<void>{};
    };
    std::string otherKeptAs;
    std::optional<FileIdentity> written;
    if (exists && files.KnownBookFile()) {
        steps.displaces = files.KnownBookFile();
        steps.keepOtherAs = files.PathOf(OtherVersionName(std::time(nullptr)).c_str());
        steps.keptOtherAs = &otherKeptAs;
    }
    steps.written = &written;
    {
        // The bytes go out as they are made, never held whole.
        Expected<void> saved = WriteFileAtomically(
            target,
            [&catalogue](const std::function<bool(std::string_view)>& put) {
                return PutBookFile(catalogue, put);
            },
            mode, steps);
        if (saved || saved.error().kind == ErrorKind::FolderNotSynced) {
            files.NoteBookFileWritten(written);
            files.NoteOtherVersionKept(otherKeptAs);
        }
        if (saved) {
            return SaveOutcome{.rewrittenInPlace = false, .otherVersionKeptAs = otherKeptAs};
        }
        if (saved.error().kind == ErrorKind::ChangedOutside) {
            // Another program's version came at the last moment and could
            // not be kept under a name of its own, so it is back in place.
            return keepBesideOutsideVersion();
        }
        if (!exists || !CannotCreateFiles(saved.error()) || beforeRename) {
            return saved.error();
        }
        cannotCreate = saved.error();
    }
    // Rewriting in place would change the backup or the kept original too,
    // were either a second name of this very file.
    platform::FileStatus now;
    if (SameFile(bookFile, backup) ||
        (platform::StatusOf(bookFile, platform::Links::Follow, now) == platform::kNoError && now.links > 1)) {
        return cannotCreate;
    }
    // In place, the bytes are made in full before the first one is written.
    if (Expected<void> rewritten = RewriteInPlace(bookFile, FormatBookFile(catalogue)); !rewritten) {
        Error error = rewritten.error();
        error.file = kBookFileName;
        return error;
    }
    return SaveOutcome{.rewrittenInPlace = true, .otherVersionKeptAs = {}};
}

}  // namespace tomewise
