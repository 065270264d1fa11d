/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, with a
 * separate step for a short last group. Decoding looks each character up in a table built at
 * compile time and returns an error at the first problem, so no partial result gets out.
 */
#include "engine/base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// Has an entry for each byte value, so any character cast to unsigned is a valid index. Characters
// outside the alphabet, '=' included, give -1.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) table[std::uint8_t(kAlphabet[i])] = std::int8_t(i);
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" form 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // The missing bytes count as zero bits: "M" becomes "TQ==", and "Ma" in the branch below
    // becomes "TWE=".
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

Result<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return fail("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
    // Padding may only close the last group, as "x==" or "xx=" after its data characters.
    std::size_t padding = 0;
    // The length check guarantees at least four characters here, so reading the last but one is in
    // range. An '=' further forward is refused by the table.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    // The search has no end test: call it only when an invalid character is known to lie at or
    // after the given offset.
    const auto invalidAt = [&](std::size_t from) {
        std::size_t i = from;
        while (kDecode[std::uint8_t(text[i])] != kInvalid) ++i;
        return fail("invalid Base64 character at offset " + std::to_string(i));
    };

    // Exact size after rounding down: "TWE=" has 3 data characters, and 18 / 8 gives 2 bytes.
    Bytes out(dataChars * 6 / 8);
    std::uint8_t* to = out.data();
    // Whole groups of four characters into three bytes; an invalid character sets the sign bit
    // of its group's sum.
    std::size_t i = 0;
    for (; i + 4 <= dataChars; i += 4) {
        const std::int32_t a = kDecode[std::uint8_t(text[i])], b = kDecode[std::uint8_t(text[i + 1])];
        const std::int32_t c = kDecode[std::uint8_t(text[i + 2])], d = kDecode[std::uint8_t(text[i + 3])];
        if ((a | b | c | d) < 0) return invalidAt(i);
        const std::uint32_t v =
            std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        *to++ = std::uint8_t(v >> 16);
        *to++ = std::uint8_t(v >> 8);
        *to++ = std::uint8_t(v);
    }
    // The last group's two or three data characters (the padding leaves no fewer) give one or two bytes; the bits left
    // over (4 or 2) an encoder always leaves zero.
    const std::size_t rest = dataChars - i;
    if (rest > 0) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < rest; ++k) {
            const std::int8_t value = kDecode[std::uint8_t(text[i + k])];
            if (value == kInvalid) return invalidAt(i);
            v = v << 6 | std::uint32_t(value);
        }
        // Two characters carry 12 bits for one byte, three carry 18 bits for two. "TR==" is
        // refused because R is 17, whose low four bits are not zero; accepting it would give the
        // byte of "TQ==" a second spelling.
        const int spare = rest == 2 ? 4 : 2;
        if ((v & ((1u << spare) - 1)) != 0) return fail("Base64 text has non-zero bits after its last byte");
        v >>= spare;
        if (rest == 3) *to++ = std::uint8_t(v >> 8);
        *to++ = std::uint8_t(v);
    }
    return out;
}

}  // namespace engine
