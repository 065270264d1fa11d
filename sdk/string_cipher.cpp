/*
 * Turns text into a self-contained Base64 message and back, using a pass phrase. Encrypt draws a
 * salt and vector, derives the key and puts both in front of the ciphertext, so tryDecrypt can cut
 * them off again by fixed sizes and derive the same key. Decrypt wraps tryDecrypt and drops the
 * reason for a failure.
 */
#include "sdk/string_cipher.h"

#include <span>

#include "engine/base64.h"
#include "engine/pbkdf2.h"
#include "engine/rijndael.h"
#include "engine/secure_random.h"
#include "engine/utf8.h"

namespace {
// Keysize is in bits: 256 / 8 gives 32 bytes. The salt and vector sizes are part of the message
// format, so changing them makes existing texts unreadable.
constexpr std::size_t kSaltSize = StringCipher::Keysize / 8;
constexpr std::size_t kIvSize = StringCipher::Keysize / 8;
constexpr std::size_t kKeyBytes = StringCipher::Keysize / 8;

engine::Rijndael256 cipherFor(std::string_view passPhrase, engine::ByteView salt) {
    engine::Bytes key = engine::pbkdf2HmacSha1(passPhrase, salt, StringCipher::DerivationIterations, kKeyBytes);
    return engine::Rijndael256(std::span<const std::uint8_t, kKeyBytes>(key.data(), kKeyBytes));
}
}  // namespace

engine::Bytes StringCipher::Generate256BitsOfRandomEntropy() { return engine::secureRandomBytes(32); }

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    engine::Bytes salt = Generate256BitsOfRandomEntropy();
    engine::Bytes iv = Generate256BitsOfRandomEntropy();
    engine::Rijndael256 cipher = cipherFor(passPhrase, salt);
    engine::Bytes sealed = engine::rijndaelCbcEncrypt(
        cipher, std::span<const std::uint8_t, kIvSize>(iv.data(), kIvSize), engine::asBytes(plainText));
    // The order salt, vector, ciphertext is what tryDecrypt cuts by offset: bytes 0 to 31, 32 to
    // 63, and the rest from 64.
    engine::Bytes all;
    all.reserve(salt.size() + iv.size() + sealed.size());
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), sealed.begin(), sealed.end());
    return engine::base64Encode(all);
}

engine::Result<std::string> StringCipher::tryDecrypt(std::string_view cipherText, std::string_view passPhrase) {
    // Blanks around the text (a line feed an editor added at the end of a server file) are not
    // part of it; inside it nothing but Base64 is accepted.
    const auto first = cipherText.find_first_not_of(" \t\r\n");
    // For " QUJD\n" the first kept index is 1 and the last is 4, so the length is 4 - 1 + 1 = 4. A
    // text of nothing but blanks becomes empty.
    cipherText = first == std::string_view::npos
                     ? std::string_view{}
                     : cipherText.substr(first, cipherText.find_last_not_of(" \t\r\n") - first + 1);
    engine::Result<engine::Bytes> bytes = engine::base64Decode(cipherText);
    if (!bytes) return engine::fail("not Base64: " + bytes.error());
    // Guards the fixed cuts below. Exactly 64 bytes pass with an empty ciphertext, which is left
    // for the decryption to judge.
    if (bytes->size() < kSaltSize + kIvSize) return engine::fail("too short for salt and initialisation vector");
    engine::ByteView all(*bytes);
    engine::ByteView salt = all.subspan(0, kSaltSize);
    std::span<const std::uint8_t, kIvSize> iv(all.data() + kSaltSize, kIvSize);
    engine::ByteView sealed = all.subspan(kSaltSize + kIvSize);
    engine::Rijndael256 cipher = cipherFor(passPhrase, salt);
    engine::Result<engine::Bytes> plain = engine::rijndaelCbcDecrypt(cipher, iv, sealed);
    if (!plain) return engine::fail("cannot decrypt (wrong pass phrase?): " + plain.error());
    return engine::decodeUtf8Lossy(*plain);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    engine::Result<std::string> plain = tryDecrypt(cipherText, passPhrase);
    return plain ? std::move(*plain) : std::string();
}
