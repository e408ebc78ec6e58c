// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Tellico's XML and .tc archive, GCstar's XML and Goodreads' CSV of a catalogue.
#include "export/catalogue_formats.h"

#include <zip.h>

#include <array>
#include <memory>

#include "export/csv.h"
#include "store/cp1251.h"
#include "store/numbers.h"
#include "store/text_encoding.h"
#include "texts/export_text.h"
#include "texts/tool_text.h"

namespace tomewise {

namespace {

// Turns a catalogue into the files of other programs, building the text in a string buffer that
// goes to the caller's `put` in pieces. The three writers share one pattern: a fixed head, a walk
// over the book slots from 1, `Flush` after each whole book, and a last `Flush` that sends the
// remainder whatever its size. The two XML writers pass book texts through `AppendXmlText`, which
// escapes and converts in one pass, while the Goodreads writer relies on the CSV helpers. The
// Tellico archive is a separate step that takes finished XML as one string and zips it in memory
// with libzip.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// Windows-1251 text as escaped UTF-8 for XML: in an attribute, quotes and
// the white space a parser would fold are written as references too.
void AppendXmlText(std::string& out, std::string_view cp1251, bool attribute) {
    for (const char byte : cp1251) {
        // Each `continue` goes on to the next byte of the loop and so skips the conversion below;
        // only the default case reaches it.
        switch (byte) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += attribute ? "&quot;" : "\"";
                continue;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                continue;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                continue;
            case '\r':
                // Written as a reference in element text too, because an XML parser turns a
                // literal CR, or CR LF, into a single LF.
                out += "&#13;";
                continue;
            default:
                break;
        }
        // Plain `char` may be signed, so without the cast a Cyrillic byte such as 0xC0 could turn
        // negative and pass for a control character. As 192 it goes through the table to U+0410,
        // while byte 0x01 becomes U+FFFD.
        const auto code = static_cast<unsigned char>(byte);
        AppendUtf8(out, code < 0x20 || code == 0x7F ? char32_t{0xFFFD} : Cp1251ToUnicode(code));
    }
}

// Only the text is escaped; `indent` and `name` go out as given, so `name` must be a valid element
// name. An empty text still gives an opening and a closing tag.
void AppendElement(std::string& out, std::string_view indent, std::string_view name,
                   std::string_view cp1251) {
    out += indent;
    out += '<';
    out += name;
    out += '>';
    AppendXmlText(out, cp1251, false);
    out += "</";
    out += name;
    out += ">\n";
}

// Puts `out` when it has grown to a piece, and empties it.
bool Flush(std::string& out, const PutPiece& put, bool last) {
    // Called between books, this does nothing until the buffer holds 1 MiB; `last` overrides the
    // threshold so that the tail is not lost.
    if (!last && out.size() < kPieceSize) {
        return true;
    }
    const bool ok = put(out);
    // Emptied only after `put` has returned, since the view it received points into this buffer.
    out.clear();
    return ok;
}

// Drops an archive without writing it, which is what each early return needs while the zip is
// still open.
struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Gives back one reference; libzip destroys the source when the last one goes.
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

std::optional<ExportFormat> ExportFormatFromName(std::string_view name) {
    // The size must equal the number of rows: a spare row would have an empty name, and an empty
    // argument would then match it. Names are compared exactly, so "CSV" is not found.
    constexpr std::array<std::pair<std::string_view, ExportFormat>, 5> kNames = {{
        {"csv", ExportFormat::Csv},
        {"html", ExportFormat::Html},
        {"tellico", ExportFormat::Tellico},
        {"gcstar", ExportFormat::Gcstar},
        {"goodreads", ExportFormat::Goodreads},
    }};
    for (const auto& [known, format] : kNames) {
        if (name == known) {
            return format;
        }
    }
    return std::nullopt;
}

bool PutTellicoXml(const Catalogue& catalogue, const PutPiece& put) {
    std::string out;
    out.reserve(kPieceSize + 4096);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE tellico PUBLIC \"-//Robby Stephenson/DTD Tellico V11.0//EN\" "
        "\"http://periapsis.org/tellico/dtd/v11/tellico.dtd\">\n"
        "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
        " <collection title=\"Tomewise\" type=\"2\">\n"
        "  <fields>\n"
        "   <field name=\"_default\"/>\n"
        "   <field flags=\"6\" title=\"";
    // The titles and categories enter the attributes unescaped, so these constants must be UTF-8
    // without quotes, "&" or "<".
    out += kTellicoShelfTitle;
    out += "\" category=\"";
    out += kTellicoPersonalCategory;
    out +=
        "\" format=\"4\" type=\"1\" name=\"polka\"/>\n"
        "   <field flags=\"0\" title=\"";
    out += kTellicoNumberTitle;
    out += "\" category=\"";
    out += kTellicoPersonalCategory;
    out +=
        "\" format=\"4\" type=\"6\" "
        "name=\"tomewise-id\"/>\n"
        "  </fields>\n";
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        out += "  <entry id=\"";
        // The entry id is the book's position, not its own number: a book with ID 17 in slot 3
        // gets entry id 3 and keeps 17 in `tomewise-id`.
        out += DecimalDigits(slot).view();
        out += "\">\n";
        AppendElement(out, "   ", "title", book.NAME);
        out += "   <authors>\n";
        AppendElement(out, "    ", "author", book.AVTOR);
        out += "   </authors>\n   <genres>\n";
        AppendElement(out, "    ", "genre", book.JANR.NAME);
        out += "   </genres>\n";
        if (book.GOD != 0) {
            out += "   <pub_year>";
            out += DecimalDigits(book.GOD).view();
            out += "</pub_year>\n";
        }
        // The element name must match the field name declared in the head, as must `tomewise-id`
        // below.
        AppendElement(out, "   ", "polka", book.POLKA.NAME);
        out += "   <tomewise-id>";
        out += DecimalDigits(book.ID).view();
        out += "</tomewise-id>\n  </entry>\n";
        if (!Flush(out, put, false)) {
            return false;
        }
    }
    out += " </collection>\n</tellico>\n";
    return Flush(out, put, true);
}

bool PutGcstarXml(const Catalogue& catalogue, const PutPiece& put) {
    std::string out;
    out.reserve(kPieceSize + 4096);
    // Serves as both the item count and the highest id, which agree because items are numbered by
    // slot from 1; this relies on `bookCount` matching the slots the loop visits.
    const std::string count(DecimalDigits(catalogue.bookCount).view());
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection type=\"GCbooks\" items=\"" + count +
           "\" version=\"1.7.3\">\n <information>\n  <maxId>" + count + "</maxId>\n </information>\n";
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        out += " <item\n  id=\"";
        out += DecimalDigits(slot).view();
        out += "\"\n  title=\"";
        // Title and shelf are attributes here, so they need the stricter escaping that keeps
        // quotes, tabs and line breaks intact.
        AppendXmlText(out, book.NAME, true);
        out += "\"\n  publication=\"";
        // Year 0 leaves the attribute present but empty, whereas the Tellico writer omits the
        // whole element.
        if (book.GOD != 0) {
            out += DecimalDigits(book.GOD).view();
        }
        out += "\"\n  location=\"";
        AppendXmlText(out, book.POLKA.NAME, true);
        out += "\"\n >\n  <authors>\n   <line>\n";
        AppendElement(out, "    ", "col", book.AVTOR);
        out += "   </line>\n  </authors>\n  <genre>\n   <line>\n";
        AppendElement(out, "    ", "col", book.JANR.NAME);
        out += "   </line>\n  </genre>\n </item>\n";
        if (!Flush(out, put, false)) {
            return false;
        }
    }
    out += "</collection>\n";
    return Flush(out, put, true);
}

bool PutGoodreadsCsv(const Catalogue& catalogue, const PutPiece& put) {
    CsvStyle style;
    style.guardFormulas = false;
    std::string out;
    out.reserve(kPieceSize + 4096);
    out +=
        "Book Id,Title,Author,Author l-f,Additional Authors,ISBN,ISBN13,My Rating,Average Rating,Publisher,"
        "Binding,Number of Pages,Year Published,Original Publication Year,Date Read,Date Added,Bookshelves,"
        "Bookshelves with positions,Exclusive Shelf,My Review,Spoiler,Private Notes,Read Count,Owned "
        "Copies\r\n";
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        // The commas place each value under its header column. This one skips Book Id; five after
        // the author lead to My Rating, which gets 0, and five more to Year Published. Nine then
        // reach Private Notes, and two reach Owned Copies, which gets 1. That makes 23 commas for
        // 24 columns, so a change to the header must be matched here.
        out += ',';
        AppendCp1251CsvField(out, book.NAME, style);
        out += ',';
        AppendCp1251CsvField(out, book.AVTOR, style);
        out += ",,,,,0,,,,,";
        if (book.GOD != 0) {
            out += DecimalDigits(book.GOD).view();
        }
        out += ",,,,,,,,,";
        std::string notes = GenreAndShelfNote(Cp1251ToUtf8(book.JANR.NAME), Cp1251ToUtf8(book.POLKA.NAME));
        // The note was put together from UTF-8, so the Windows-1251 writer would convert it a
        // second time.
        AppendCsvField(out, notes, style);
        out += ",,1\r\n";
        if (!Flush(out, put, false)) {
            return false;
        }
    }
    return Flush(out, put, true);
}

// Returns nothing on success and the message on failure. `archive` is left alone until the zip is
// complete and reading begins, so a failed read can leave it partly filled.
std::optional<std::string> MakeTellicoArchive(std::string_view xml, std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_source_t, SourceFreer> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        zip_error_fini(&error);
        return kOutOfMemory;
    }
    // A successful open takes over one reference and the close gives it up; this second one, owned
    // by `buffer`, keeps the bytes alive for the reading below.
    zip_source_keep(buffer.get());  // the archive's bytes stay in it after the close
    std::unique_ptr<zip_t, ArchiveDiscarder> zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(buffer.get());  // the reference the open would have taken
        return kZipNotMade;
    }
    // The final 0 means libzip neither copies nor frees the XML. It reads the bytes during
    // `zip_close`, so `xml` must stay valid until then.
    zip_source_t* member = zip_source_buffer(zip.get(), xml.data(), xml.size(), 0);
    if (member == nullptr || zip_file_add(zip.get(), "tellico.xml", member, ZIP_FL_ENC_UTF_8) < 0) {
        // A successful add hands the member to the archive, but after a failure it still belongs
        // to the caller. Freeing null does nothing.
        zip_source_free(member);
        return kZipMemberNotAdded;
    }
    // The compression and writing happen here. A failed close leaves the archive open, so `zip`
    // still owns it and discards it on return.
    if (zip_close(zip.get()) != 0) {
        return kZipNotWritten;
    }
    (void)zip.release();  // closed: nothing left to discard
    if (zip_source_open(buffer.get()) != 0) {
        return kZipNotRead;
    }
    std::array<char, std::size_t{64} << 10> piece{};
    archive.clear();
    for (;;) {
        // A read may return fewer bytes than asked; 0 marks the end and a negative value an error.
        const zip_int64_t read = zip_source_read(buffer.get(), piece.data(), piece.size());
        if (read < 0) {
            zip_source_close(buffer.get());
            return kZipNotRead;
        }
        if (read == 0) {
            break;
        }
        archive.append(piece.data(), static_cast<std::size_t>(read));
    }
    zip_source_close(buffer.get());
    return std::nullopt;
}

}  // namespace tomewise
