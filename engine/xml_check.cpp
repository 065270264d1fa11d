/*
 * Decides whether a text is well-formed XML by two independent passes over the same bytes and
 * reports the earlier fault. Checker walks the structure with one cursor, and firstBadCharacter
 * looks at the encoding and the character set, which the structural pass ignores inside text,
 * comments and values. Both give a byte offset with a reason, and checkXml has faultAt turn the
 * winning offset into a line and column. decodeAt serves both passes and the column count, so they
 * agree on where a character ends.
 */
#include "engine/xml_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Lies outside the ranges of isXmlChar, isNameStart and isNameChar, so a malformed sequence fails
// those tests without a separate check; name() relies on this to stop at one.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// One decoded character and its length in bytes; kInvalid for a byte sequence that is not UTF-8
// (bad lead or continuation byte, overlong form, surrogate, past U+10FFFF, cut short).
struct Decoded {
    char32_t c = kInvalid;
    // One even for a malformed sequence, so that a caller stepping by it moves on and counts the
    // bad byte as a single column.
    std::size_t length = 1;
};

// Needs p < s.size(), since the lead byte is read unchecked. The lead byte gives the length and
// the top bits of the character, and each continuation byte adds six more: E2 82 AC starts with
// 0x2, becomes 0x82, then 0x20AC.
Decoded decodeAt(std::string_view s, std::size_t p) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(p);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        // `least` is the smallest character that needs this many bytes; a smaller result is an
        // overlong form, as with C0 80, which would decode to 0.
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    // Must come before the loop, which reads the continuation bytes without looking at the end of
    // the text.
    if (p + length > s.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80) return {};
        c = (c << 6) | (byte(p + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, length};
}

// The gaps leave out the surrogates, U+FFFE and U+FFFF, and the control characters below 0x20
// other than tab, line feed and carriage return.
constexpr bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

constexpr bool isNameStart(char32_t c) {
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

constexpr bool isNameChar(char32_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The characters an attribute value's scan stops at: either quote, '<' and '&'.
constexpr std::array<bool, 256> kValueStops = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'"', '\'', '<', '&'}) table[c] = true;
    return table;
}();

// FNV-1a, 64 bits.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

// isNameChar of the ASCII characters, looked up.
constexpr std::array<bool, 128> kAsciiNameChars = [] {
    std::array<bool, 128> table{};
    for (char32_t c = 0; c < 128; ++c) table[c] = isNameChar(c);
    return table;
}();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Pads to at least four digits, the usual U+ form: 0x1 gives "0001" and 0x1F600 gives "1F600".
// Digits come out lowest first, hence the inserts at the front.
std::string hexOf(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    while (out.size() < 4) out.insert(out.begin(), '0');
    return out;
}

// The place of a byte offset as an author counts it.
XmlFault faultAt(std::string_view s, std::size_t offset, std::string message) {
    XmlFault fault{.offset = offset, .message = std::move(message)};
    // Rescans the text from its start, which is affordable because checkXml calls this at most
    // once, and only for a faulty document.
    for (std::size_t p = 0; p < offset && p < s.size();) {
        if (s[p] == '\n' || s[p] == '\r') {
            p += s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n' ? 2 : 1;
            ++fault.line;
            fault.column = 1;
            continue;
        }
        p += decodeAt(s, p).length;
        ++fault.column;
    }
    return fault;
}

// The first byte sequence that is not UTF-8 or not an XML character, with its reason.
std::optional<std::pair<std::size_t, std::string>> firstBadCharacter(std::string_view s) {
    for (std::size_t p = 0; p < s.size();) {
        // Runs of printable ASCII, eight bytes at a time: none has its top bit set or is below
        // 0x20 (a byte below 0x20 turns its top bit on when 0x20 is taken from it).
        while (p + 8 <= s.size()) {
            std::uint64_t word;
            // memcpy because p need not be aligned for a 64-bit read.
            std::memcpy(&word, s.data() + p, 8);
            constexpr std::uint64_t kTopBits = 0x8080808080808080u;
            // A borrow between bytes cannot hide a control character: the lowest byte below 0x20
            // receives none, so its own top bit turns on. A word that fails is not yet a fault, as
            // a tab or an accented letter also ends the run; the code below judges one character
            // and then tries whole words again.
            if (((word | (word - 0x2020202020202020u)) & kTopBits) != 0) break;
            p += 8;
        }
        // The word loop can end exactly at the end of the text, where s[p] must not be read.
        if (p == s.size()) break;
        const auto byte = static_cast<unsigned char>(s[p]);
        if (byte < 0x80 && (byte >= 0x20 || byte == 0x9 || byte == 0xA || byte == 0xD)) {
            ++p;
            continue;
        }
        const Decoded d = decodeAt(s, p);
        if (d.c == kInvalid) {
            // decodeAt accepts every byte below 0x80, so this byte is 0x80 or more; hexOf pads it
            // to four digits and substr(2) drops the two zeros, so 0xFF prints as "FF".
            return std::pair{p, "byte 0x" + hexOf(static_cast<unsigned char>(s[p])).substr(2) + " is not UTF-8"};
        }
        if (!isXmlChar(d.c)) return std::pair{p, "character U+" + hexOf(d.c) + " is not allowed in XML"};
        p += d.length;
    }
    return std::nullopt;
}

// A recursive-descent reader without a tree: each parsing method starts at p_ and, on success,
// leaves p_ just past what it read. On failure it returns false with fault_ filled in, and the
// callers pass that straight up to run(), so p_ has no further use after a fault.
class Checker {
public:
    explicit Checker(std::string_view text) : s_(text) {}

    // The offset and reason of the first structural fault.
    std::optional<std::pair<std::size_t, std::string>> run() {
        // The cursor moves but s_ keeps the mark, so offsets still count from the start of the
        // text.
        if (starts("\xEF\xBB\xBF")) p_ += 3;
        // The character after "<?xml" decides: "<?xml-stylesheet" is an ordinary processing
        // instruction and is left to misc().
        if (starts("<?xml") && p_ + 5 < s_.size() && (isBlank(s_[p_ + 5]) || s_[p_ + 5] == '?')) {
            if (!declaration()) return fault_;
        }
        if (!misc()) return fault_;
        if (p_ == s_.size()) return std::pair{p_, std::string("no root element")};
        // element() depends on this test: its first turn must take the start tag branch, so that
        // an element is open before any end tag or text is looked at.
        if (s_[p_] != '<' || !startsName(p_ + 1)) return std::pair{p_, std::string("text before the root element")};
        if (!element()) return fault_;
        if (!misc()) return fault_;
        if (p_ < s_.size()) {
            return std::pair{p_, std::string(startsName(p_ + 1) && s_[p_] == '<' ? "a second root element"
                                                                                 : "text after the root element")};
        }
        return std::nullopt;
    }

private:
    // Returns false so that a caller can record the fault and leave in one statement.
    bool fail(std::size_t at, std::string message) {
        fault_ = std::pair{at, std::move(message)};
        return false;
    }
    // Byte by byte: the prefixes are a few bytes long, shorter than a call of memcmp.
    bool starts(std::string_view prefix) const {
        // Relies on p_ never passing s_.size(); the unsigned difference would otherwise wrap to a
        // huge number and let the loop read past the end.
        if (s_.size() - p_ < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (s_[p_ + i] != prefix[i]) return false;
        return true;
    }
    bool startsName(std::size_t at) const { return at < s_.size() && isNameStart(decodeAt(s_, at).c); }
    // Tells whether it moved, which lets callers demand a blank where the grammar needs one and
    // ignore the result where blanks are optional.
    bool skipBlanks() {
        const std::size_t from = p_;
        while (p_ < s_.size() && isBlank(s_[p_])) ++p_;
        return p_ > from;
    }

    // A Name at p_; empty when none starts there.
    std::string_view name() {
        // The result is a view into the text, not a copy, so tags and attribute names can be kept
        // and compared without allocating. When no name starts here p_ stays put.
        const std::size_t from = p_;
        if (!startsName(p_)) return {};
        p_ += decodeAt(s_, p_).length;
        while (p_ < s_.size()) {
            const auto byte = static_cast<unsigned char>(s_[p_]);
            if (byte < 0x80) {
                if (!kAsciiNameChars[byte]) break;
                ++p_;
                continue;
            }
            const Decoded d = decodeAt(s_, p_);
            if (!isNameChar(d.c)) break;
            p_ += d.length;
        }
        return s_.substr(from, p_ - from);
    }

    // Blanks, comments and processing instructions around the root element.
    bool misc() {
        // Each turn consumes a construct or returns, and on success p_ is at the end of the text
        // or at the first character that belongs to something else.
        for (;;) {
            skipBlanks();
            if (starts("<!--")) {
                if (!comment()) return false;
            } else if (starts("<?")) {
                if (!instruction()) return false;
            } else if (starts("<!DOCTYPE")) {
                return fail(p_, "a DOCTYPE is not accepted in these documents");
            } else {
                return true;
            }
        }
    }

    bool declaration() {
        const std::size_t at = p_;
        p_ += 5;
        const auto pseudoAttribute = [&](std::string_view wanted, std::string_view& value) {
            const std::size_t before = p_;
            if (!skipBlanks() || name() != wanted) {
                // Steps back over the blanks as well, so that when an optional encoding is absent,
                // the try for standalone still finds the blank it requires.
                p_ = before;
                return false;
            }
            skipBlanks();
            if (p_ >= s_.size() || s_[p_] != '=') return false;
            ++p_;
            skipBlanks();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return false;
            const std::size_t close = s_.find(s_[p_], p_ + 1);
            if (close == std::string_view::npos) return false;
            value = s_.substr(p_ + 1, close - p_ - 1);
            p_ = close + 1;
            return true;
        };
        // The tries run in the one order accepted: version, then encoding, then standalone.
        std::string_view version, encoding, standalone;
        if (!pseudoAttribute("version", version)) return fail(at, "the XML declaration needs a version");
        // The length test demands a digit after "1.", so "1.0" and "1.10" pass while "1." and
        // "1.x" do not.
        if (version.size() < 3 || !version.starts_with("1.") ||
            version.substr(2).find_first_not_of("0123456789") != std::string_view::npos) {
            return fail(at, "XML version " + std::string(version) + " is not 1.x");
        }
        if (pseudoAttribute("encoding", encoding)) {
            // Upper-cased in a copy, so "utf-8" passes and the message can still quote the
            // document's own spelling.
            std::string upper(encoding);
            for (char& c : upper) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            if (upper != "UTF-8") return fail(at, "encoding " + std::string(encoding) + " is not UTF-8");
        }
        if (pseudoAttribute("standalone", standalone) && standalone != "yes" && standalone != "no") {
            return fail(at, "standalone must be yes or no");
        }
        skipBlanks();
        if (!starts("?>")) return fail(p_, "the XML declaration is not closed by '?>'");
        p_ += 2;
        return true;
    }

    bool comment() {
        const std::size_t at = p_;
        // The search starts after "<!--", so the opening dashes cannot count as the closing ones:
        // "<!---->" is an empty comment, but "<!-->" is not closed. The first "--" found must be
        // the end, which also refuses "--->".
        const std::size_t dashes = s_.find("--", p_ + 4);
        if (dashes == std::string_view::npos) return fail(at, "the comment is not closed");
        if (dashes + 2 >= s_.size() || s_[dashes + 2] != '>') return fail(dashes, "'--' inside a comment");
        p_ = dashes + 3;
        return true;
    }

    bool instruction() {
        const std::size_t at = p_;
        p_ += 2;
        const std::string_view target = name();
        if (target.empty()) return fail(at, "'<?' must start a processing instruction");
        // Setting bit 0x20 lowers ASCII letters, so "XML" and "Xml" are refused too; longer names
        // that begin with xml pass.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l') {
            return fail(at, "the XML declaration is only allowed at the very start of the document");
        }
        // "<?name?>" needs no blank; anything else between the name and "?>" does.
        if (!starts("?>") && !skipBlanks()) return fail(p_, "a blank must follow the processing instruction's name");
        const std::size_t close = s_.find("?>", p_);
        if (close == std::string_view::npos) return fail(at, "the processing instruction is not closed");
        p_ = close + 2;
        return true;
    }

    // A reference at p_ ("&"); the five predefined entities and characters that are XML characters.
    bool reference() {
        const std::size_t at = p_;
        const std::size_t semicolon = s_.find(';', p_);
        // Without a semicolon the body is empty and the text takes the entity branch, where p_
        // cannot equal npos and the fault is raised, so `semicolon + 1` below is not reached with
        // npos.
        const std::string_view body =
            semicolon == std::string_view::npos ? std::string_view() : s_.substr(p_ + 1, semicolon - p_ - 1);
        if (body.starts_with('#')) {
            const bool hex = body.size() > 1 && body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            const std::string_view allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
            if (digits.empty() || digits.find_first_not_of(allowed) != std::string_view::npos) {
                return fail(at, "malformed character reference");
            }
            std::uint32_t value = 0;
            for (char d : digits) {
                // The digits have been checked against `allowed`, so whatever is above '9' is a
                // letter: 'F' becomes 'f', then 15.
                const std::uint32_t digit = d <= '9' ? std::uint32_t(d - '0') : std::uint32_t((d | 0x20) - 'a' + 10);
                value = value * (hex ? 16 : 10) + digit;
                // Stops before 32 bits can overflow: a value kept so far is at most 0x10FFFF, and
                // sixteen times that plus 15 still fits. The oversized value then fails isXmlChar.
                if (value > 0x10FFFF) break;
            }
            if (!isXmlChar(value)) {
                return fail(at, "&" + std::string(body) + "; refers to a character that is not allowed in XML");
            }
        } else {
            p_ += 1;
            const std::string_view entity = name();
            // The name must reach exactly to the semicolon. In "&a b;" it stops at the blank,
            // which is refused although a semicolon follows later.
            if (entity.empty() || p_ != semicolon) {
                p_ = at;
                return fail(at, "'&' must start a reference such as &amp; (write &amp; for a '&')");
            }
            static constexpr std::array<std::string_view, 5> kPredefined{"lt", "gt", "amp", "apos", "quot"};
            bool known = false;
            for (std::string_view predefined : kPredefined) known = known || entity == predefined;
            if (!known) return fail(at, "undefined entity &" + std::string(entity) + ";");
        }
        p_ = semicolon + 1;
        return true;
    }

    // A start tag at p_ ("<" and a name); `empty` tells whether it closed itself.
    bool startTag(std::string_view& tag, bool& empty) {
        // Expects the caller to have seen a name start after '<', so the tag's name is not empty.
        ++p_;
        tag = name();
        std::vector<std::pair<std::string_view, std::size_t>>& attributes = attributes_;  // name and offset
        attributes.clear();
        for (;;) {
            // Remembered rather than demanded at once, because a blank is optional before the end
            // of the tag but required before an attribute: a="1"b="2" is refused.
            const bool blank = skipBlanks();
            if (p_ >= s_.size()) return fail(p_, "the start tag of " + std::string(tag) + " is not closed");
            if (starts("/>") || s_[p_] == '>') {
                empty = s_[p_] == '/';
                p_ += empty ? 2 : 1;
                // Repeats are looked for only once the whole tag has been read, so a malformed
                // attribute is reported ahead of an earlier repeated name.
                return attributesOnce(attributes);
            }
            const std::size_t at = p_;
            if (!blank) return fail(at, "a blank must separate the attributes of " + std::string(tag));
            const std::string_view attribute = name();
            if (attribute.empty()) return fail(at, "an attribute name or the end of the tag is expected");
            attributes.emplace_back(attribute, at);
            skipBlanks();
            if (p_ >= s_.size() || s_[p_] != '=')
                return fail(p_, "'=' must follow attribute " + std::string(attribute));
            ++p_;
            skipBlanks();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) {
                return fail(p_, "the value of " + std::string(attribute) + " must be in quotes");
            }
            const char quote = s_[p_++];
            for (;;) {
                while (p_ < s_.size() && !kValueStops[static_cast<unsigned char>(s_[p_])]) ++p_;
                // Reported at the attribute's name, since the end of the text says little about
                // which quote is missing.
                if (p_ >= s_.size()) return fail(at, "the value of " + std::string(attribute) + " is not closed");
                if (s_[p_] == quote) break;
                if (s_[p_] == '<') {
                    return fail(p_, "'<' in the value of " + std::string(attribute) + " (write &lt;)");
                }
                if (s_[p_] == '&') {
                    if (!reference()) return false;
                } else {
                    // The other kind of quote is ordinary text here, as the apostrophe in "it's".
                    ++p_;
                }
            }
            ++p_;
        }
    }

    // Sorting finds a repeated name in n log n, which matters for a hostile tag of many attributes.
    // Sorting the names' hashes comes first: when they all differ, so do the names, and the
    // slower sort of the names themselves (which names the repeated one) is only needed when
    // two hashes are the same.
    bool attributesOnce(std::vector<std::pair<std::string_view, std::size_t>>& attributes) {
        hashes_.clear();
        for (const auto& attribute : attributes) hashes_.push_back(hashOf(attribute.first));
        std::sort(hashes_.begin(), hashes_.end());
        if (std::adjacent_find(hashes_.begin(), hashes_.end()) == hashes_.end()) return true;
        // Pairs sort by name and then by offset, so equal names stand in document order and the
        // fault points at the later one. In <t a="1" b="2" a="3"> the order is (a,3), (a,15),
        // (b,9), and offset 15 is reported.
        std::sort(attributes.begin(), attributes.end());
        const auto twice = std::adjacent_find(attributes.begin(), attributes.end(),
                                              [](const auto& a, const auto& b) { return a.first == b.first; });
        // Different names shared a hash, so nothing is repeated.
        if (twice == attributes.end()) return true;
        return fail(std::next(twice)->second, "attribute " + std::string(twice->first) + " is given twice");
    }

    // The root element and everything inside it, with a stack of open elements instead of recursion.
    bool element() {
        std::vector<std::pair<std::string_view, std::size_t>> open;  // name and start of each open element
        // p_ is at a '<' at the top of each turn: run() has checked the first, and the text loop
        // below leaves only at another.
        for (;;) {
            if (startsName(p_ + 1)) {
                const std::size_t at = p_;
                std::string_view tag;
                bool empty = false;
                if (!startTag(tag, empty)) return false;
                // A self-closed element has no end tag to wait for, so it is not pushed.
                if (!empty) open.emplace_back(tag, at);
            } else if (starts("</")) {
                const std::size_t at = p_;
                p_ += 2;
                const std::string_view tag = name();
                skipBlanks();
                if (p_ >= s_.size() || s_[p_] != '>') return fail(at, "the end tag is not closed by '>'");
                ++p_;
                if (open.empty() || tag != open.back().first) {
                    return fail(at, "end tag </" + std::string(tag) + "> does not match <" +
                                        std::string(open.empty() ? "" : open.back().first) + ">");
                }
                open.pop_back();
            } else if (starts("<!--")) {
                if (!comment()) return false;
            } else if (starts("<![CDATA[")) {
                // Nothing inside the section is examined, so '<' and '&' may stand there as they
                // are; the first "]]>" ends it.
                const std::size_t close = s_.find("]]>", p_ + 9);
                if (close == std::string_view::npos) return fail(p_, "the CDATA section is not closed");
                p_ = close + 3;
            } else if (starts("<?")) {
                if (!instruction()) return false;
            } else {
                return fail(p_, "'<' must start a tag, a comment or a CDATA section (write &lt; for a '<')");
            }
            // Reached after a self-closed root or the root's end tag. Returning here also
            // guarantees that open.back() is valid in the text loop.
            if (open.empty()) return true;
            // Text up to the next markup.
            for (;;) {
                if (p_ >= s_.size()) {
                    // Points at the innermost open element instead of the end of the text: for
                    // "<a><b>" that is b, at offset 3.
                    return fail(open.back().second, "element " + std::string(open.back().first) + " is not closed");
                }
                if (s_[p_] == '<') break;
                if (s_[p_] == '&') {
                    if (!reference()) return false;
                } else if (s_[p_] == ']' && starts("]]>")) {
                    return fail(p_, "']]>' is not allowed in text");
                } else {
                    ++p_;
                }
            }
        }
    }

    // A view of the caller's text, which must outlive the Checker; names held in the attribute
    // list and the element stack point into it too.
    std::string_view s_;
    std::size_t p_ = 0;
    // Meaningful only after a parsing method has returned false.
    std::pair<std::size_t, std::string> fault_;
    // The attributes of the start tag being read and their names' hashes, kept between tags for
    // their memory.
    std::vector<std::pair<std::string_view, std::size_t>> attributes_;
    std::vector<std::uint64_t> hashes_;
};

}  // namespace

std::string XmlFault::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::optional<XmlFault> checkXml(std::string_view text) {
    auto structural = Checker(text).run();
    auto character = firstBadCharacter(text);
    // The earlier of the two faults is the one an author meets first.
    if (character && (!structural || character->first <= structural->first)) structural = std::move(character);
    if (!structural) return std::nullopt;
    return faultAt(text, structural->first, std::move(structural->second));
}

}  // namespace engine
