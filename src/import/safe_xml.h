// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// An XML document read element by element with expat, no entity or DTD ever loaded.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tomewise {

// What a reader of an XML document is told, element by element. Names come
// without their namespace prefix; texts and values are UTF-8.
class XmlHandler {
  public:
    XmlHandler() = default;
    XmlHandler(const XmlHandler&) = delete;
    XmlHandler& operator=(const XmlHandler&) = delete;
    virtual ~XmlHandler() = default;

    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

    // Each may refuse the document: the reason (Russian) stops the parse.
    virtual std::optional<std::string> Start(std::string_view name, const Attributes& attributes) = 0;
    virtual std::optional<std::string> End(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;
};

// An XML parser (expat) for files nobody vouches for. No external entity or
// DTD is ever loaded; a document type declaration is let through only when
// it has no internal subset (Tellico names its DTD by address, which is
// never fetched), and any entity declaration, skipped or external entity
// reference is refused, so no entity is ever expanded. Nesting deeper than
// kMaxXmlDepth is refused. UTF-8, UTF-16, ISO-8859-1 and ASCII are read as
// expat reads them, and Windows-1251, KOI8-R and CP866 by the import's
// tables. A malformed document is refused naming its line and column, in
// Russian.
inline constexpr std::size_t kMaxXmlDepth = 64;

class SafeXmlParser {
  public:
    explicit SafeXmlParser(XmlHandler& handler);
    SafeXmlParser(const SafeXmlParser&) = delete;
    SafeXmlParser& operator=(const SafeXmlParser&) = delete;
    ~SafeXmlParser();

    // Parses the next piece of the document, `last` for its end; the
    // reason it is refused, once it is.
    std::optional<std::string> Feed(std::string_view bytes, bool last);

    // The line being parsed (from 1), for the handler's own refusals.
    [[nodiscard]] std::size_t Line() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace tomewise
