// Strict XML well-formedness: the check a conforming XML 1.0 reader makes, run on outside
// documents before pugixml reads them. pugixml is lenient on purpose (it keeps a raw "&" or "<"
// in an attribute, an undefined entity reference as its literal text, cuts a value at "&#0;",
// takes control characters and an XML declaration after blanks); a document it would accept
// that way is refused here, with the place and the reason.
//
//     if (std::optional<engine::XmlFault> fault = engine::checkXml(text)) {
//         log("not XML: " + fault->describe());   // "line 3, column 41: '&' must start ..."
//         return;
//     }
//     pugi::xml_document document;  // now reads exactly what a conforming reader would
//     document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
//
// What is checked: UTF-8 text of XML characters (no NUL or other control character but tab,
// line feed and carriage return), an optional byte-order mark, an XML declaration only at the very
// start (version 1.x, encoding UTF-8 when named, standalone yes or no), comments without "--",
// processing instructions, exactly one root element, nothing but blanks, comments and processing
// instructions around it, names, start and end tags that match, attributes given once with quoted
// values free of "<", references to the five predefined entities or to characters that are XML
// characters, CDATA sections, and no "]]>" in text.
//
// A document type declaration (DOCTYPE) is refused: configuration documents have no use for one,
// and it is what entity-expansion and external-entity attacks ride on.
//
// The check keeps no state and never recurses, so deeply nested documents cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a document stops being XML, and why.
struct XmlFault {
    std::size_t offset = 0;  // bytes from the start of the text
    int line = 1;            // 1-based; a line ends at a line feed, a carriage return or both
    int column = 1;          // 1-based, in characters of the line
    std::string message;

    // "line L, column C: message"
    std::string describe() const;
};

// The first fault of the text, or none when it is a well-formed XML document.
std::optional<XmlFault> checkXml(std::string_view text);

}  // namespace engine
