#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

std::string decode(const std::string& bytes) { return engine::decodeUtf8Lossy(engine::asBytes(bytes)); }

TEST(Utf8Test, ValidTextPassesUnchanged) {
    const std::string valid[] = {
        "",
        "plain ASCII",
        "nul\0inside"s,
        "\xC3\xA9",          // U+00E9
        "\xDF\xBF",          // U+07FF
        "\xE0\xA0\x80",      // U+0800
        "\xE2\x82\xAC",      // U+20AC
        "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
        "\xEE\x80\x80",      // U+E000, just above them
        "\xEF\xBF\xBF",      // U+FFFF
        "\xF0\x90\x80\x80",  // U+10000
        "\xF0\x9D\x84\x9E",  // U+1D11E
        "\xF4\x8F\xBF\xBF",  // U+10FFFF
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC",
    };
    for (const std::string& text : valid) EXPECT_EQ(decode(text), text);
}

TEST(Utf8Test, InvalidSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x80", R},                          // lone continuation
        {"\xBF\xBF", R + R},                  // two lone continuations
        {"\xC0\x80", R + R},                  // overlong NUL
        {"\xC1\xBF", R + R},                  // overlong two-byte form
        {"\xE0\x80\x80", R + R + R},          // overlong three-byte form
        {"\xE0\x9F\xBF", R + R + R},          // overlong just below U+0800
        {"\xED\xA0\x80", R + R + R},          // high surrogate
        {"\xED\xBF\xBF", R + R + R},          // low surrogate
        {"\xF0\x80\x80\x80", R + R + R + R},  // overlong four-byte form
        {"\xF0\x8F\xBF\xBF", R + R + R + R},  // overlong just below U+10000
        {"\xF4\x90\x80\x80", R + R + R + R},  // past U+10FFFF
        {"\xF5\x80\x80\x80", R + R + R + R},  // lead byte past the range
        {"\xFE\xFF", R + R},                  // never in UTF-8
        {"\xC3", R},                          // truncated at the end
        {"\xE2\x82", R},                      // truncated three-byte sequence
        {"\xF0\x9D\x84", R},                  // truncated four-byte sequence
        {"a\xE2\x82"
         "b",
         "a" + R + "b"},                       // truncated inside text
        {"\xE2\x82\xC3\xA9", R + "\xC3\xA9"},  // cut short by the next character
        {"\xF0\x9D\x84\xF0\x9D\x84\x9E", R + "\xF0\x9D\x84\x9E"},
        {"\xC3\xA9\x80", "\xC3\xA9" + R},  // an extra continuation
        // The example of the Unicode standard's section on U+FFFD substitution.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& [input, expected] : cases) {
        std::string hex;
        for (unsigned char c : input) hex += std::to_string(c) + ' ';
        EXPECT_EQ(decode(input), expected) << hex;
    }
}

TEST(Utf8Test, OutputOfRandomBytesIsValidUtf8) {
    // Decoding valid UTF-8 changes nothing, so a second pass must give back the first.
    std::mt19937 rng(99);
    for (int trial = 0; trial < 500; ++trial) {
        std::string bytes(rng() % 64, '\0');
        for (char& c : bytes) c = char(0x70 + rng() % 0x90);  // mostly the bytes that matter
        const std::string once = decode(bytes);
        EXPECT_EQ(decode(once), once);
    }
}

}  // namespace
