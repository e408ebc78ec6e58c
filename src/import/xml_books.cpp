// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Tellico's and GCstar's elements turned into books, genres and shelves.
#include "import/xml_books.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "import/message_field.h"
#include "import/safe_xml.h"
#include "import/zip_member.h"
#include "store/cp1251.h"
#include "store/text_encoding.h"
#include "texts/import_text.h"

namespace tomewise {

namespace {

// A field's text is kept up to this many bytes: far over the 179 characters
// a book's field holds, so a longer one is still refused as too long, and
// a hostile one costs no more.
constexpr std::size_t kMaxValue = 4096;

// The blank case is settled first, because substr from npos would throw.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A name folded for matching ("ПОЛКА", "LOCATION"), empty when it has no
// Windows-1251 form.
std::string Folded(std::string_view utf8) {
    // A status other than Ok leaves the result empty, so a caller must test for empty before
    // comparing: two names without a Windows-1251 form would otherwise look equal.
    const Cp1251Text text = Utf8ToCp1251(Trim(utf8));
    std::string folded;
    if (text.status == Cp1251Text::Status::Ok) {
        AppendUpperCp1251(folded, text.bytes);
    }
    return folded;
}

// A value without the line breaks and indentation a pretty-printed file
// puts around it; spaces of the text's own (no line break among them) stay.
std::string_view WithoutLayout(std::string_view text) {
    // "\n    Dune\n  " becomes "Dune", while " Dune" keeps its space, since no line break stands
    // before the first letter. The two ends are judged separately.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    if (text.substr(0, first).find_first_of("\r\n") != std::string_view::npos) {
        text.remove_prefix(first);
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (text.substr(last + 1).find_first_of("\r\n") != std::string_view::npos) {
        text.remove_suffix(text.size() - last - 1);
    }
    return text;
}

// The field in which a Tellico file Tomewise wrote keeps each book's number.
constexpr std::string_view kTomewiseNumberField = "tomewise-id";

// Both sides are folded, so "Location" and "LOCATION" match alike. The empty check keeps a missing
// or unconvertible name from matching.
bool IsShelfName(std::string_view name) {
    const std::string folded = Folded(name);
    return !folded.empty() && (folded == Folded(kTellicoShelfTitle) || folded == "LOCATION" ||
                               folded == "SHELF" || folded == "POLKA");
}

// A missing attribute and an empty one both come back as an empty view.
std::string_view Attribute(const XmlHandler::Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// "0", "false" and "none" stand for a field left unset, so a borrower of "none" is no loan. The
// comparison is exact: lower case, after trimming.
bool Filled(std::string_view value) {
    value = Trim(value);
    return !value.empty() && value != "0" && value != "false" && value != "none";
}

// Turns the parser's stream of elements into books while holding one book at a time. Start opens a
// book and tracks the depth, Text gathers characters, End files a leaf's text under a field name,
// and the book's own closing tag makes FinishBook hand it to `take_`. The root element decides
// which of the two layouts the rest is read by. Text returned by a handler is the reason for a
// refusal.
class XmlBookReader : public XmlHandler {
  public:
    XmlBookReader(std::optional<BookSource> forced, XmlBooks& found, LeftBehindTally& left,
                  const std::function<void(SourceBook&)>& take)
        : forced_(forced), found_(found), left_(left), take_(take) {}

    void SetParser(const SafeXmlParser* parser) { parser_ = parser; }

    // `depth_` counts the open elements, this one included, so the root is 1. End lowers it last,
    // and thus both see the same depth for the same element.
    std::optional<std::string> Start(std::string_view name, const Attributes& attributes) override {
        ++depth_;
        text_.clear();
        if (depth_ == 1) {
            return Root(name, attributes);
        }
        if (inBook_) {
            // A direct child of the book names the field that GCstar's nested values belong to,
            // and starts its first line afresh.
            if (depth_ == bookDepth_ + 1) {
                field_ = name;
                firstOfLine_ = true;
            }
            if (name == "line") {
                firstOfLine_ = true;
            }
            // Set at each opening inside a book and cleared at each closing, so it is still true
            // in End just for an element without children. A parent's closing tag files nothing.
            leaf_ = true;
            return std::nullopt;
        }
        if (found_.source == BookSource::Tellico) {
            return TellicoOutside(name, attributes);
        }
        // GCstar may give fields as attributes of the item, so they are kept like child elements.
        // BeginBook comes first, since it empties the values.
        if (depth_ == 2 && name == "item") {
            BeginBook();
            for (const auto& [key, value] : attributes) {
                Keep(key, value);
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> End(std::string_view name) override {
        // Tested before the leaf case, so that the book's own closing tag ends the book and is not
        // taken for a field.
        if (inBook_ && depth_ == bookDepth_) {
            inBook_ = false;
            FinishBook();
        } else if (inBook_ && leaf_) {
            // A leaf: its text is a value of the field it stands in.
            if (found_.source == BookSource::Tellico) {
                // Tellico's leaf carries the field's name itself:
                // <authors><author>A</author></authors> is filed under "author".
                Keep(name, text_);
            } else if (name != "col" || firstOfLine_) {
                // GCstar's nested leaf goes under the outer field: two lines in <authors>, with
                // the columns A, x and B, y, give "authors" the values A and B. The first column
                // of a line clears the flag, and the next <line> sets it again.
                Keep(depth_ == bookDepth_ + 1 ? name : std::string_view(field_), text_);
                firstOfLine_ = firstOfLine_ && name != "col";
            }
        }
        leaf_ = false;
        text_.clear();
        --depth_;
        return std::nullopt;
    }

    void Text(std::string_view text) override {
        // Text may come in pieces. With 4000 bytes held, a piece of 200 adds 96; the size test
        // also keeps the subtraction from wrapping.
        if (inBook_ && text_.size() < kMaxValue) {
            text_.append(text.substr(0, kMaxValue - text_.size()));
        }
    }

    // After the whole document: one that had no collection is no catalogue.
    std::optional<std::string> Finish() const {
        // Root sets the flag for GCstar, so this refusal can come just from a Tellico file.
        if (!collectionSeen_) {
            return std::string(kTellicoNoCollection);
        }
        return std::nullopt;
    }

  private:
    std::optional<std::string> Root(std::string_view name, const Attributes& attributes) {
        if (name == "tellico") {
            found_.source = BookSource::Tellico;
        } else if (name == "collection") {
            found_.source = BookSource::Gcstar;
        } else {
            return XmlRootNotKnown(MessageField(name));
        }
        // Compared after the root has set the source, so a file of the other program is refused
        // even when it is well formed.
        if (forced_ && *forced_ != found_.source) {
            return XmlRootOfOther(SourceTitle(*forced_), MessageField(name));
        }
        if (found_.source == BookSource::Tellico) {
            const std::string_view version = Trim(Attribute(attributes, "syntaxVersion"));
            if (version != "11" && version != "12") {
                return TellicoSyntaxUnsupported(MessageField(version));
            }
            // The last caption is a placeholder until TellicoOutside meets the shelf field.
            // FinishBook reads the other fields by names of its own, so a change here alters
            // messages, not reading.
            found_.captions = {"author", "title", "pub_year", "genre", kShelfCaption};
            return std::nullopt;
        }
        collectionSeen_ = true;
        const std::string_view type = Attribute(attributes, "type");
        if (type != "GCbooks") {
            return GcstarNotBooks(MessageField(type));
        }
        found_.captions = {"authors", "title", "publication", "genre", "location"};
        shelfField_ = "location";
        return std::nullopt;
    }

    // The depths follow Tellico's nesting: collection at 2, entry at 3, and a field's definition
    // at 4.
    std::optional<std::string> TellicoOutside(std::string_view name, const Attributes& attributes) {
        if (depth_ == 2 && name == "collection") {
            if (collectionSeen_) {
                return std::string(kTellicoTwoCollections);
            }
            collectionSeen_ = true;
            const std::string_view type = Trim(Attribute(attributes, "type"));
            if (type != "2") {
                return TellicoNotBooks(MessageField(type));
            }
        } else if (depth_ == 4 && name == "field" && shelfField_.empty()) {
            // The title or the name may mark the shelf, but the name is stored, because an entry's
            // elements are looked up by it. The first match wins. It has to come before the
            // entries: a book finished earlier gets no shelf.
            const std::string_view fieldName = Attribute(attributes, "name");
            if (IsShelfName(Attribute(attributes, "title")) || IsShelfName(fieldName)) {
                shelfField_ = fieldName;
                found_.captions[4] = MessageField(fieldName);
            }
        } else if (depth_ == 3 && name == "entry") {
            BeginBook();
        }
        return std::nullopt;
    }

    void BeginBook() {
        inBook_ = true;
        bookDepth_ = depth_;
        // Taken at the opening tag, so that the book's row points to where it starts rather than
        // where it ends.
        line_ = parser_ == nullptr ? 0 : parser_->Line();
        // Without this, a field absent from this book would show the previous book's value. The
        // keys stay in the map with empty lists, which Values and First treat like absent names.
        for (auto& [name, values] : values_) {
            values.clear();
        }
    }

    // Blank values are dropped, so First gives the first value with text in it. The cut matters
    // for attributes, which do not pass through Text and its limit.
    void Keep(std::string_view name, std::string_view value) {
        value = WithoutLayout(value);
        if (!Trim(value).empty()) {
            values_[std::string(name)].emplace_back(value.substr(0, kMaxValue));
        }
    }

    const std::vector<std::string>& Values(std::string_view name) {
        // Static, so that the returned reference outlives the call; find, unlike operator[], adds
        // no key for an absent name.
        static const std::vector<std::string> kNone;
        const auto found = values_.find(std::string(name));
        return found == values_.end() ? kNone : found->second;
    }

    std::string First(std::string_view name) {
        const std::vector<std::string>& values = Values(name);
        return values.empty() ? std::string() : values.front();
    }

    // True when one filled value stands under one of the names, so a book with several counts once
    // in the tally.
    bool Any(std::initializer_list<std::string_view> names) {
        return std::any_of(names.begin(), names.end(), [this](std::string_view name) {
            const std::vector<std::string>& values = Values(name);
            return std::any_of(values.begin(), values.end(),
                               [](const std::string& value) { return Filled(value); });
        });
    }

    void Leave(LeftBehind kind, bool had) { left_.books[static_cast<std::size_t>(kind)] += had ? 1 : 0; }

    void FinishBook() {
        const bool tellico = found_.source == BookSource::Tellico;
        SourceBook book;
        book.row = static_cast<int>(line_);
        book.title = First("title");
        // Joined in file order: "A" and "B" become "A, B".
        for (const std::string& author : Values(tellico ? "author" : "authors")) {
            book.author += (book.author.empty() ? "" : ", ") + author;
        }
        book.year = YearOf(First(tellico ? "pub_year" : "publication"));
        book.genre = First("genre");
        if (tellico) {
            book.id = First(kTomewiseNumberField);
        }
        if (!shelfField_.empty()) {
            book.shelf = First(shelfField_);
        }
        // The names of both formats are asked for together, such as "series" and "serie", or
        // "loaned" and "borrower"; a name the file does not use has no values.
        Leave(LeftBehind::Isbn, Any({"isbn", "lccn"}));
        Leave(LeftBehind::Rating, Any({"rating"}));
        Leave(LeftBehind::Reviews, Any({"comments"}));
        Leave(LeftBehind::Series, Any({"series", "serie"}));
        Leave(LeftBehind::Publisher, Any({"publisher"}));
        Leave(LeftBehind::Covers, Any({"cover"}));
        Leave(LeftBehind::Loans, Any({"loaned", "borrower"}));
        Leave(LeftBehind::Lists, Any({"keyword", "tags"}));
        take_(book);
    }

    std::optional<BookSource> forced_;
    XmlBooks& found_;
    LeftBehindTally& left_;
    // Kept by reference, as are `found_` and `left_`: the caller's objects must outlive the
    // reader.
    const std::function<void(SourceBook&)>& take_;
    const SafeXmlParser* parser_ = nullptr;
    std::size_t depth_ = 0;
    bool collectionSeen_ = false;
    bool inBook_ = false;
    // 3 for a Tellico entry, 2 for a GCstar item.
    std::size_t bookDepth_ = 0;
    std::size_t line_ = 0;
    bool leaf_ = false;
    bool firstOfLine_ = true;
    std::string field_;  // inside a GCstar item, the field a nested value belongs to
    // Empty while no shelf field is known; books then get no shelf.
    std::string shelfField_;
    std::string text_;
    std::unordered_map<std::string, std::vector<std::string>> values_;
};

}  // namespace

bool LooksLikeXmlCatalogue(std::string_view bytes) {
    // Any zip archive passes here; whether it holds a catalogue shows when it is read.
    if (LooksLikeZip(bytes)) {
        return true;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

// Books reach `take` while the parsing goes on, so a refusal may come after some were handed over.
// A caller that wants all or nothing must hold them back until this returns none.
std::optional<std::string> ReadXmlBooks(std::string_view bytes, std::optional<BookSource> forced,
                                        XmlBooks& found, LeftBehindTally& left,
                                        const std::function<void(SourceBook&)>& take) {
    XmlBookReader reader(forced, found, left, take);
    SafeXmlParser parser(reader);
    // The parser needs the reader to be built, so the reader learns of the parser afterwards, and
    // before the first Feed, or the rows would be 0.
    reader.SetParser(&parser);
    std::optional<std::string> refused;
    if (LooksLikeZip(bytes)) {
        if (forced && *forced != BookSource::Tellico) {
            return ZipNotFileOf(SourceTitle(*forced));
        }
        // Tellico's .tc: only its tellico.xml, unpacked piece by piece into the parser.
        std::optional<std::string> xmlRefused;
        // A false from the sink makes ReadZipMember return none, so the parser's own reason is
        // carried out in `xmlRefused`.
        refused = ReadZipMember(bytes, "tellico.xml", [&](std::string_view piece) {
            xmlRefused = parser.Feed(piece, false);
            return !xmlRefused;
        });
        // The closing empty Feed tells the parser that the document has ended. It is skipped after
        // a failure, whose reason would otherwise be replaced.
        if (!refused && !xmlRefused) {
            xmlRefused = parser.Feed({}, true);
        }
        if (xmlRefused) {
            return "tellico.xml, " + *xmlRefused;
        }
    } else {
        refused = parser.Feed(bytes, true);
    }
    if (refused) {
        return refused;
    }
    return reader.Finish();
}

}  // namespace tomewise
