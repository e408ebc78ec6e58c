// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Loading a catalogue: the genre and shelf tables, then the books, each file
// once from start to end through the data-file reader.
#include "store/load_base.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory_blocks.h"
#include "store/builtins.h"
#include "store/code_paths.h"
#include "store/data_file_reading.h"
#include "store/numbers.h"
#include "store/record_reader.h"
#include "store/text.h"

namespace tomewise {

namespace {

using Kind = LoadProblem::Kind;
using Field = LoadProblem::Field;

// The texts of one field of the books, placed through the field's table
// of repeats in batches, a batch behind the line being read: a text's hash
// is taken and its slot asked for as it comes, the text it may repeat is
// asked for when its batch is full, and it is placed when the next batch
// is full, so that every fetch has a batch's lines to arrive. Books are
// named by slot, since `books` may grow between a text's line and its
// placing. The portable twin places every text as it comes.
class RepeatedTextField {
  public:
    RepeatedTextField(Text cBook::*member, TextArena& arena, TextSharing sharing)
        : member_(member),
          arena_(arena),
          repeats_(MakeRepeats(sharing)),
          batched_(repeats_.Watching() && !PortableCodeForced()) {}

    void Add(std::vector<cBook>& books, std::size_t book, std::string_view bytes) {
        if (!batched_ || !repeats_.Sharing()) {
            // Texts that go past the table need no fetching ahead, but
            // still come after those waiting.
            if (pending_) {
                Flush(books);
            }
            books[book].*member_ = repeats_.Place(bytes, arena_);
            return;
        }
        pending_ = true;
        Batch& filling = batches_[filling_];
        char* const at = filling.bytes + filling.count * kFieldLimit;
        std::char_traits<char>::copy(at, bytes.data(), bytes.size());
        filling.books[filling.count] = book;
        filling.sizes[filling.count] = bytes.size();
        // Hashed from the read buffer, not from the copy just written,
        // whose stores a read of other widths would have to wait for.
        filling.hashes[filling.count] = repeats_.Look(bytes);
        if (++filling.count == kBatch) {
            PlaceBatch(books, batches_[1 - filling_]);
            for (const std::uint32_t hash : filling.hashes) {
                repeats_.Seek(hash);
            }
            filling_ = 1 - filling_;
        }
    }
    // Places every text still waiting.
    void Flush(std::vector<cBook>& books) {
        PlaceBatch(books, batches_[1 - filling_]);
        PlaceBatch(books, batches_[filling_]);
        pending_ = false;
    }

  private:
    static constexpr std::size_t kBatch = 32;

    struct Batch {
        std::size_t count = 0;
        std::size_t books[kBatch] = {};
        std::size_t sizes[kBatch] = {};
        std::uint32_t hashes[kBatch] = {};
        char bytes[kBatch * kFieldLimit] = {};
    };

    void PlaceBatch(std::vector<cBook>& books, Batch& batch) {
        for (std::size_t i = 0; i < batch.count; ++i) {
            books[batch.books[i]].*member_ = repeats_.Place(
                std::string_view(batch.bytes + i * kFieldLimit, batch.sizes[i]), batch.hashes[i], arena_);
        }
        batch.count = 0;
    }

    static TextRepeats MakeRepeats(TextSharing sharing) {
        return sharing == TextSharing::Never ? TextRepeats(TextRepeats::NeverShare{}) : TextRepeats();
    }

    Text cBook::*member_;
    TextArena& arena_;
    TextRepeats repeats_;
    bool batched_;
    Batch batches_[2];
    std::size_t filling_ = 0;  // the batch that takes the next text; the other waits to be placed
    bool pending_ = false;     // whether either batch may hold a text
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
    bool clean = true;                         // no problem in the book file
    bool damaged = false;                      // a save of what was loaded would not give back its bytes
    std::optional<FileIdentity> identity;      // the file read, if one was opened
    std::optional<std::uint64_t> fingerprint;  // of its bytes, when read to the end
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
    DataFileHeader header;
    const bool started = file.Start(header);
    // The identity of the open file, not of whatever has the name by now: a
    // version renamed in, or bytes written in place, while the file is read
    // then differ from it, and the next save takes them for another
    // program's change instead of saving over them.
    outcome.identity = file.Identity();
    if (!started) {
        outcome.clean = !problems.Any();
        // An unreadable file cannot be written back, nor can one that stopped
        // half-way, nor a byte-order mark with nothing behind it: their bytes
        // must be kept.
        outcome.damaged = file.ReadFailed() || file.ByteOrderMark();
        outcome.fingerprint = file.Fingerprint();
        books.resize(2);
        return books;
    }
    const std::int64_t promised = std::max<std::int64_t>(header.value, 0);
    // A few slots to spare, so that the window's next Adds do not move the
    // whole array (and hold it twice while it moves).
    constexpr std::size_t kSpareSlots = 64;
    books.reserve(file.RecordsWorthReserving(promised) + 2 + kSpareSlots);
    arena.Expect(file.Size());
    books.emplace_back();
    // The records are written one after the other: their pages are asked
    // for a stretch at a time, just ahead of the writes, never past them
    // by more than a stretch (a header may promise more than there is).
    constexpr std::size_t kRecordsAtOnce = (std::size_t{2} << 20) / sizeof(cBook);
    std::size_t prepared = books.size();
    bool writtenForm = header.writtenForm && !file.ByteOrderMark();
    while (file.NextRecord()) {
        if (books.size() == prepared && prepared < books.capacity()) {
            const std::size_t upTo = std::min(prepared + kRecordsAtOnce, books.capacity());
            platform::PrepareForWriting(books.data() + prepared, (upTo - prepared) * sizeof(cBook));
            prepared = upTo;
        }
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
    outcome.fingerprint = file.Fingerprint();
    books.emplace_back();
    if (books.capacity() > 2 * books.size() + 16) {
        books.shrink_to_fit();
    }
    outcome.clean = !problems.Any();
    outcome.damaged = !outcome.clean && !writtenForm;
    return books;
}

}  // namespace

LoadReport LoadBase(Catalogue& catalogue, CatalogueFiles& files, TextSharing sharing) {
    // What was loaded before goes first, so that a reload (after an Add, a
    // Delete or another program's change) never holds two catalogues at once.
    // (Assigning an empty vector, not `{}`, which would keep the capacity.)
    catalogue.books = std::vector<cBook>();
    catalogue.janrs = std::vector<cJanr>();
    catalogue.polkas = std::vector<cPolka>();
    LoadReport report;
    std::vector<cJanr> janrs = LoadTable<cJanr>(files, kJanrFileName, report);
    std::vector<cPolka> polkas = LoadTable<cPolka>(files, kPolkaFileName, report);
    BookFileLoad bookFile;
    std::vector<cBook> books = LoadBooks(files, janrs, polkas, report, bookFile, sharing);
    files.NoteBookFileLoaded(bookFile.clean, bookFile.damaged, bookFile.identity, bookFile.fingerprint);
    // A file that is there but could not be read is never replaced by the
    // less that was read of it: the catalogue is kept from saving.
    const auto unread =
        std::find_if(report.problems.begin(), report.problems.end(),
                     [](const LoadProblem& p) { return p.kind == LoadProblem::Kind::UnreadableFile; });
    files.NoteUnreadFile(unread == report.problems.end() ? std::string() : unread->file,
                         unread == report.problems.end() ? 0 : unread->errnum);

    catalogue.bookCount = static_cast<std::int32_t>(books.size() - 2);
    catalogue.books = std::move(books);
    catalogue.janrMax = static_cast<std::int32_t>(janrs.size()) - 1;
    catalogue.janrs = std::move(janrs);
    catalogue.polkaMax = static_cast<std::int32_t>(polkas.size()) - 1;
    catalogue.polkas = std::move(polkas);
    return report;
}

}  // namespace tomewise
