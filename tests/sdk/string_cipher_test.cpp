// StringCipher: the text format, round trips and the failures that must come back as "".
#include "sdk/string_cipher.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/base64.h"
#include "engine/pbkdf2.h"
#include "engine/rijndael.h"
#include "sdk/a_game_utils.h"

namespace {

constexpr std::string_view kPass = "Mq7vTz2pLw9sKd4R";

TEST(StringCipherTest, RoundTripsAndCiphertextLength) {
    const std::string thirtyTwo = "Grüße, Straße! Déjà vu ünd";  // 32 UTF-8 bytes
    ASSERT_EQ(thirtyTwo.size(), 32u);
    for (const std::string& text :
         {std::string(), std::string("x"), thirtyTwo, std::string("ニュース 🚗 <IDs/>"), std::string(1000, 'a')}) {
        SCOPED_TRACE(text);
        const std::string sealed = StringCipher::Encrypt(text, kPass);
        EXPECT_EQ(StringCipher::Decrypt(sealed, kPass), text);
        engine::Result<engine::Bytes> bytes = engine::base64Decode(sealed);
        ASSERT_TRUE(bytes);
        // 64 bytes of salt and vector, then whole 32-byte blocks with at least one byte of
        // padding. Empty text gives 64 + 32 = 96 bytes. Text of exactly 32 bytes needs a second
        // block for the padding and gives 128, and 1000 bytes give 64 + 32 * 32 = 1088.
        EXPECT_EQ(bytes->size(), 64 + 32 * (text.size() / 32 + 1));
    }
}

// The layout salt | iv | ciphertext, checked with the primitives directly.
TEST(StringCipherTest, FormatIsSaltThenVectorThenRijndaelCbc) {
    // Decrypt is left out on purpose here: a format change made in both Encrypt and Decrypt would
    // still pass the round trips, but it fails this test.
    const std::string sealed = StringCipher::Encrypt("<QrtAds/>", kPass);
    engine::Bytes bytes = *engine::base64Decode(sealed);
    engine::ByteView all(bytes);
    engine::Bytes key = engine::pbkdf2HmacSha1(kPass, all.subspan(0, 32), 1000, 32);
    engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    engine::Result<engine::Bytes> plain =
        engine::rijndaelCbcDecrypt(cipher, std::span<const std::uint8_t, 32>(bytes.data() + 32, 32), all.subspan(64));
    ASSERT_TRUE(plain);
    EXPECT_EQ(engine::asText(*plain), "<QrtAds/>");
}

TEST(StringCipherTest, EveryEncryptionIsFresh) {
    const std::string a = StringCipher::Encrypt("same text", kPass);
    const std::string b = StringCipher::Encrypt("same text", kPass);
    EXPECT_NE(a, b);
    // 43 Base64 characters hold 258 bits, which are the 256 bits of salt and the first two of the
    // vector.
    EXPECT_NE(a.substr(0, 43), b.substr(0, 43)) << "the salt differs";
    EXPECT_EQ(StringCipher::Decrypt(a, kPass), "same text");
    EXPECT_EQ(StringCipher::Decrypt(b, kPass), "same text");
    EXPECT_NE(StringCipher::Generate256BitsOfRandomEntropy(), StringCipher::Generate256BitsOfRandomEntropy());
    EXPECT_EQ(StringCipher::Generate256BitsOfRandomEntropy().size(), 32u);
}

TEST(StringCipherTest, FailuresDecryptToEmptyText) {
    const std::string sealed = StringCipher::Encrypt("<IDs AdmobBanner=\"x\"/>", kPass);
    const std::string sixtyFour = engine::base64Encode(engine::Bytes(64, 7));  // salt and iv, no ciphertext
    // 95 bytes are 64 of salt and vector plus 31, one byte short of a block.
    const std::string ninetyFive = engine::base64Encode(engine::Bytes(95, 7));
    struct Case {
        std::string name;
        std::string text;
        std::string pass;
    };
    // Each row breaks one condition of the format while the pass phrase stays right. In the last
    // row the 22-byte text was sealed into 96 bytes, and cutting at 80 leaves half a block of
    // ciphertext.
    const Case cases[] = {
        {"empty", "", std::string(kPass)},
        {"not Base64", "<QrtAds><IDs/></QrtAds>", std::string(kPass)},
        {"line break inside", sealed.substr(0, 20) + "\n" + sealed.substr(20), std::string(kPass)},
        {"shorter than 64 bytes", engine::base64Encode(engine::Bytes(63, 1)), std::string(kPass)},
        {"no ciphertext", sixtyFour, std::string(kPass)},
        {"ciphertext not a multiple of 32", ninetyFive, std::string(kPass)},
        {"truncated ciphertext", engine::base64Encode(engine::ByteView(*engine::base64Decode(sealed)).first(80)),
         std::string(kPass)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringCipher::Decrypt(c.text, c.pass), "");
        // Decrypt turns a failure into "", so only tryDecrypt can tell it from text that really
        // was empty.
        EXPECT_FALSE(StringCipher::tryDecrypt(c.text, c.pass));
    }
    // Another pass phrase of the same length: "" almost always, never the original text.
    int empty = 0;
    for (int i = 0; i < 20; ++i) {
        // Sealing again in each round gives a new salt and so a new key, which makes the twenty
        // tries independent.
        const std::string text = StringCipher::Encrypt("<IDs AdmobBanner=\"x\"/>", kPass);
        const std::string other = StringCipher::Decrypt(text, "Mq7vTz2pLw9sKd4S");
        EXPECT_NE(other, "<IDs AdmobBanner=\"x\"/>");
        empty += other.empty();
    }
    // A wrong key can by chance leave a well-formed ending, so up to five non-empty results are
    // allowed.
    EXPECT_GE(empty, 15);
}

TEST(StringCipherTest, BlanksAroundTheTextAreIgnored) {
    const std::string plain = "<IDs AdmobBanner=\"x\"/>";
    const std::string sealed = StringCipher::Encrypt(plain, kPass);
    for (const std::string& text : {sealed + "\n", sealed + "\r\n", "  " + sealed + "\t\n"})
        EXPECT_EQ(StringCipher::Decrypt(text, kPass), plain);
    EXPECT_EQ(StringCipher::Decrypt(" \n ", kPass), "");
}

TEST(StringCipherTest, EncryptedEmptyTextIsNotAFailure) {
    engine::Result<std::string> plain = StringCipher::tryDecrypt(StringCipher::Encrypt("", kPass), kPass);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, "");
}

TEST(StringCipherTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string sealed = StringCipher::Encrypt(std::string("ok\xff"), kPass);
    // The single byte ff comes back as the three bytes of U+FFFD, so text that is not valid UTF-8
    // does not survive a round trip.
    EXPECT_EQ(StringCipher::Decrypt(sealed, kPass), "ok\xEF\xBF\xBD");
}

TEST(StringCipherTest, BuildPassPhraseIsSixteenAscii) {
    EXPECT_EQ(AGameUtils::Cipher_Passwords.size(), 16u);
    // Bytes of 0x80 and above fail on either kind of char: they are negative when it is signed and
    // above 0x7f when it is not.
    for (char c : AGameUtils::Cipher_Passwords) EXPECT_TRUE(c >= 0x20 && c < 0x7f);
}

}  // namespace
