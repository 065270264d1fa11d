#include "engine/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Bytes;

TEST(Base64Test, Rfc4648VectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::base64Encode(engine::asBytes(plain)), encoded);
        const auto decoded = engine::base64Decode(encoded);
        ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error();
        EXPECT_EQ(engine::asText(*decoded), plain);
    }
}

TEST(Base64Test, EveryByteValueAndLengthRoundTrips) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(255 - i));
    for (std::size_t length : {254u, 255u, 256u}) {
        const Bytes part(all.begin(), all.begin() + std::ptrdiff_t(length));
        const std::string encoded = engine::base64Encode(part);
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
        const auto decoded = engine::base64Decode(encoded);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(*decoded, part);
    }
    // The two characters past the letters and digits.
    EXPECT_EQ(engine::base64Encode(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, RejectsEverythingButCanonicalPaddedText) {
    using namespace std::string_literals;
    const std::string rejected[] = {
        "Zg",            // padding missing
        "Zg=",           // padding short
        "Zm9vY",         // length not a multiple of 4
        "Z===",          // a group of one character
        "====",          // padding only
        "Zg==Zg==",      // padding before the end
        "Zm=v",          // padding inside a group
        "Zg=a",          // data after padding
        "Zh==",          // non-zero bits after the last byte
        "Zm9=",          // non-zero bits after the last byte
        "Zm9v\n",        // line break
        "Zm9v\r\nYmFy",  // line break inside
        " Zm9v",         // leading space
        "Zm9v ",         // trailing space
        "Zm 9v",         // space inside
        "Zm9\tv",        // tab
        "Zm-v",          // URL-safe alphabet
        "Zm_v",          // URL-safe alphabet
        "Zm.v",          // outside any alphabet
        "Zm\0v"s,        // NUL
        "Zm\xC3\xA9"s,   // non-ASCII
    };
    for (const std::string& text : rejected) {
        EXPECT_FALSE(engine::base64Decode(text).ok()) << '"' << text << '"';
    }
}

}  // namespace
