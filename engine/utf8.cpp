#include "engine/utf8.h"

namespace engine {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The range the second byte of a sequence must fall in, given its lead byte (the Unicode
// table of well-formed byte sequences); later continuation bytes are always 80..BF. The
// narrower ranges after E0, ED, F0 and F4 exclude overlong forms, surrogates and code points
// past U+10FFFF, so such a sequence fails at its second byte, as maximal subparts require.
struct Lead {
    int length;  // total bytes of the sequence, 0 for a byte that cannot start one
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

Lead leadOf(std::uint8_t byte) {
    if (byte < 0x80) return {1, 0, 0};
    if (byte < 0xC2) return {0, 0, 0};
    if (byte < 0xE0) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte < 0xF0) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte < 0xF4) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string decodeUtf8Lossy(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A run of ASCII is copied whole.
        std::size_t run = i;
        while (run < bytes.size() && bytes[run] < 0x80) ++run;
        if (run > i) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), run - i);
            i = run;
            if (i == bytes.size()) break;
        }
        const Lead lead = leadOf(bytes[i]);
        if (lead.length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Accept continuation bytes while they fit; on the first that does not (or at the end
        // of the input) the bytes taken so far are one maximal subpart and become one U+FFFD,
        // and decoding resumes at the byte that did not fit.
        std::size_t taken = 1;
        while (taken < std::size_t(lead.length) && i + taken < bytes.size()) {
            const std::uint8_t next = bytes[i + taken];
            const std::uint8_t low = taken == 1 ? lead.secondLow : 0x80;
            const std::uint8_t high = taken == 1 ? lead.secondHigh : 0xBF;
            if (next < low || next > high) break;
            ++taken;
        }
        if (taken == std::size_t(lead.length)) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), taken);
        } else {
            out += kReplacement;
        }
        i += taken;
    }
    return out;
}

}  // namespace engine
