/*
 * Builds the encoded text byte by byte, so a character of several UTF-8 bytes becomes several
 * escapes.
 */
#include "engine/percent_encoding.h"

namespace engine {

std::string percentEncode(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, since a negative char would index outside kHex below.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || alsoKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            // High digit first: a space, 0x20, gives "%20".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace engine
