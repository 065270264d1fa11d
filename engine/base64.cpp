/*
 * Converts bytes to Base64 text and back. Encoding takes three bytes at a time as one 24-bit
 * number and cuts it into four 6-bit alphabet indexes; decoding looks each character up in a table
 * built at compile time and collects the bits until a byte is full.
 */
#include "engine/base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    // Stops at 64 so that the string's closing NUL stays invalid; the unsigned index keeps
    // characters above 127 in range.
    for (int i = 0; i < 64; ++i) table[std::uint8_t(kAlphabet[i])] = std::int8_t(i);
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(ByteView bytes) {
    std::string out;
    // Four characters per started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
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
    // The length is at least 4 here, so size - 2 is in range. A third "=" counts as data and fails
    // the table lookup.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::int8_t value = kDecode[std::uint8_t(text[i])];
        if (value == kInvalid) return fail("invalid Base64 character at offset " + std::to_string(i));
        bits = (bits << 6) | std::uint32_t(value);
        bitCount += 6;
        // "TWE=" has values 19, 22, 4: after two characters 12 bits give byte 77 and leave 6 in 4
        // bits; the third makes 6 * 64 + 4 = 388, giving byte 97 and leaving 0.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(std::uint8_t(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }
    // What is left is 0, 2 or 4 bits of the last group; an encoder always leaves them zero.
    if (bits != 0) return fail("Base64 text has non-zero bits after its last byte");
    return out;
}

}  // namespace engine
