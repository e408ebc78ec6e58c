// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The XML parse over expat, with entities, DTD subsets and deep nesting refused.
#include "import/safe_xml.h"

#include <expat.h>

#include <climits>
#include <cstring>

#include "import/csv_encoding.h"
#include "import/message_field.h"
#include "texts/import_text.h"

namespace tomewise {

// Feeds a document to expat piece by piece and passes its elements and texts on to an XmlHandler.
// Feed pushes the bytes in, and expat calls the On... functions back while XML_Parse runs. The
// State is what they share: the depth, the element last opened and the reason for a refusal. A
// callback cannot hand a reason back through expat, so it leaves the reason in the State and makes
// the parse fail; Feed then joins that reason, or else expat's own error, with the line, column
// and element.
struct SafeXmlParser::State {
    XML_Parser parser = nullptr;
    // Not owned: the handler must outlive the parser that was given it.
    XmlHandler* handler = nullptr;
    std::size_t depth = 0;
    std::optional<std::string> refusal;  // ours, when a handler stopped the parse
    std::string element;                 // the element last opened, for messages
};

namespace {

using State = SafeXmlParser::State;

// Cuts at the last colon, so "dc:title" gives "title" and a name without a prefix stays whole. The
// view points into expat's memory and holds only during the callback.
std::string_view LocalName(const XML_Char* name) {
    const std::string_view full = name;
    const std::size_t colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Keeps the first reason, because expat may still make some calls after XML_StopParser, such as
// the end of an empty element. XML_FALSE makes the stop final: XML_Parse returns an error and the
// parse cannot be resumed.
void Refuse(State& state, std::string reason) {
    if (!state.refusal) {
        state.refusal = std::move(reason);
    }
    XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<State*>(data);
    // Set before the depth is checked, so that a refusal for depth names the element that went too
    // deep. It is not reset when the element ends.
    state.element = MessageField(LocalName(name));
    // With a limit of 64 the 64th nested element still passes; the 65th is refused before the
    // handler hears of it.
    if (++state.depth > kMaxXmlDepth) {
        Refuse(state, XmlTooDeep(kMaxXmlDepth));
        return;
    }
    XmlHandler::Attributes list;
    // Expat gives names and values in turn, ended by a null pointer, hence the step of two. The
    // list holds views into expat's memory, so a handler must copy what it wants to keep.
    for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
        list.emplace_back(LocalName(at[0]), at[1]);
    }
    if (std::optional<std::string> refused = state.handler->Start(LocalName(name), list)) {
        Refuse(state, std::move(*refused));
    }
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
    auto& state = *static_cast<State*>(data);
    // OnStart counts an element even when it refuses it, so this stays in balance if the end call
    // still comes.
    --state.depth;
    if (std::optional<std::string> refused = state.handler->End(LocalName(name))) {
        Refuse(state, std::move(*refused));
    }
}

// The text is not null-terminated, and expat may deliver one run of text in several calls, so a
// handler has to join the parts itself.
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto& state = *static_cast<State*>(data);
    state.handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL OnDoctype(void* data, const XML_Char* /*name*/, const XML_Char* /*systemId*/,
                       const XML_Char* /*publicId*/, int hasInternalSubset) {
    if (hasInternalSubset != 0) {
        Refuse(*static_cast<State*>(data), kXmlInternalDtd);
    }
}

// Refusing the declaration stops the parse before any reference to the entity could be expanded.
void XMLCALL OnEntityDeclaration(void* data, const XML_Char* name, int /*parameter*/,
                                 const XML_Char* /*value*/, int /*length*/, const XML_Char* /*base*/,
                                 const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                                 const XML_Char* /*notation*/) {
    Refuse(*static_cast<State*>(data), XmlEntityDeclared(MessageField(name)));
}

// Expat reports here a reference it has no declaration for but does not count as an error, as can
// happen when the document names an external DTD that was not read. Without this handler the
// reference would silently drop out of the text.
void XMLCALL OnSkippedEntity(void* data, const XML_Char* name, int /*parameter*/) {
    Refuse(*static_cast<State*>(data), XmlUnknownEntity(MessageField(name)));
}

// Expat passes the parser here in place of the user data, so the State is fetched from it.
// Returning the error status already fails the parse; XML_StopParser is not needed.
int XMLCALL OnExternalEntity(XML_Parser parser, const XML_Char* /*context*/, const XML_Char* /*base*/,
                             const XML_Char* /*systemId*/, const XML_Char* /*publicId*/) {
    auto& state = *static_cast<State*>(XML_GetUserData(parser));
    state.refusal = kXmlExternalEntity;
    return XML_STATUS_ERROR;
}

// The three Russian code pages, which expat does not know by itself.
int XMLCALL OnUnknownEncoding(void* /*data*/, const XML_Char* name, XML_Encoding* info) {
    std::optional<CsvEncoding> encoding = EncodingFromName(name);
    // EncodingFromName may know other encodings too, but only these three are filled in from the
    // table below. For the rest expat reports an unknown encoding, which DescribeXmlError words.
    if (!encoding || (*encoding != CsvEncoding::Cp1251 && *encoding != CsvEncoding::Koi8r &&
                      *encoding != CsvEncoding::Cp866)) {
        return XML_STATUS_ERROR;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::optional<char32_t> c = EightBitCharacter(*encoding, static_cast<unsigned char>(byte));
        // Expat wants the code point of each byte, and -1 for a byte that may not occur: in
        // Windows-1251 the byte 0xC0 maps to 0x410, the letter А.
        info->map[byte] = c ? static_cast<int>(*c) : -1;
    }
    // A convert function serves only sequences of several bytes, which this map never announces,
    // and with no data there is nothing to release.
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Asked only when no reason of our own is stored. Codes without a case here share the general
// syntax message.
std::string_view DescribeXmlError(XML_Error error) {
    switch (error) {
        case XML_ERROR_NO_MEMORY:
            return kOutOfMemory;
        case XML_ERROR_NO_ELEMENTS:
            return kXmlNoElements;
        case XML_ERROR_INVALID_TOKEN:
            return kXmlInvalidToken;
        case XML_ERROR_UNCLOSED_TOKEN:
            return kXmlUnclosedToken;
        case XML_ERROR_PARTIAL_CHAR:
            return kXmlPartialChar;
        case XML_ERROR_TAG_MISMATCH:
            return kXmlTagMismatch;
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
            return kXmlDuplicateAttribute;
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return kXmlJunkAfterRoot;
        case XML_ERROR_UNDEFINED_ENTITY:
        case XML_ERROR_PARAM_ENTITY_REF:
        case XML_ERROR_RECURSIVE_ENTITY_REF:
        case XML_ERROR_ASYNC_ENTITY:
        case XML_ERROR_BINARY_ENTITY_REF:
        case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
        case XML_ERROR_ENTITY_DECLARED_IN_PE:
        case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
            return kXmlEntityReference;
        case XML_ERROR_BAD_CHAR_REF:
            return kXmlBadCharReference;
        case XML_ERROR_MISPLACED_XML_PI:
            return kXmlMisplacedDeclaration;
        case XML_ERROR_UNKNOWN_ENCODING:
            return kXmlUnknownEncoding;
        case XML_ERROR_INCORRECT_ENCODING:
            return kXmlIncorrectEncoding;
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return kXmlUnclosedCdata;
        case XML_ERROR_UNBOUND_PREFIX:
            return kXmlUnboundPrefix;
        case XML_ERROR_XML_DECL:
            return kXmlBadDeclaration;
        default:
            return kXmlSyntax;
    }
}

}  // namespace

SafeXmlParser::SafeXmlParser(XmlHandler& handler) : state_(std::make_unique<State>()) {
    state_->handler = &handler;
    // With no encoding given, expat finds it from the document itself. This parser does not
    // resolve namespaces, so names arrive with their prefixes and LocalName cuts them off.
    state_->parser = XML_ParserCreate(nullptr);
    // The constructor does not throw for this; the reason is kept, and Feed returns it on every
    // call.
    if (state_->parser == nullptr) {
        state_->refusal = kOutOfMemory;
        return;
    }
    XML_Parser parser = state_->parser;
    // The State lives on the heap, so the address expat keeps stays good for the parser's whole
    // life.
    XML_SetUserData(parser, state_.get());
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
    XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
    XML_SetExternalEntityRefHandler(parser, OnExternalEntity);
    XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
}

SafeXmlParser::~SafeXmlParser() {
    if (state_->parser != nullptr) {
        XML_ParserFree(state_->parser);
    }
}

// Expat counts lines from 1, so 0 can only mean that there is no parser.
std::size_t SafeXmlParser::Line() const {
    return state_->parser == nullptr ? 0 : static_cast<std::size_t>(XML_GetCurrentLineNumber(state_->parser));
}

std::optional<std::string> SafeXmlParser::Feed(std::string_view bytes, bool last) {
    State& state = *state_;
    if (state.parser == nullptr) {
        return state.refusal;
    }
    // In pieces expat's int can count.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    // The body runs at least once, so that an empty final piece still tells expat that the
    // document has ended.
    do {
        const std::size_t size = std::min(bytes.size(), kPiece);
        // Only the piece that empties `bytes` may carry the end: 2.5 MiB fed as the last go in as
        // 1, 1 and 0.5 MiB, and only the third is marked.
        const bool end = last && size == bytes.size();
        if (XML_Parse(state.parser, bytes.data(), static_cast<int>(size), end ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_ERROR) {
            // Expat counts columns from 0 but lines from 1, hence the one added to the column
            // alone.
            const std::string where =
                XmlPlace(static_cast<std::size_t>(XML_GetCurrentLineNumber(state.parser)),
                         static_cast<std::size_t>(XML_GetCurrentColumnNumber(state.parser) + 1));
            const std::string element = state.element.empty() ? std::string() : InXmlElement(state.element);
            // Our own reason goes first, since after a stop expat's code says only that the parse
            // was aborted.
            if (state.refusal) {
                return where + element + ": " + *state.refusal;
            }
            return where + element + ": " + std::string(DescribeXmlError(XML_GetErrorCode(state.parser)));
        }
        bytes.remove_prefix(size);
    } while (!bytes.empty());
    return std::nullopt;
}

}  // namespace tomewise
