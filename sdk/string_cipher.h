// StringCipher: the pass-phrase cipher of every encrypted asset text and configuration document.
//
// Format: standard Base64 (RFC 4648, "=" padding, no line breaks) of
//     salt (32 random bytes) | initialisation vector (32 random bytes) | ciphertext
// where the key is PBKDF2-HMAC-SHA1 of the pass phrase's UTF-8 bytes with the salt (1000
// iterations, 32 bytes), and the ciphertext is Rijndael with a 256-bit block and key in CBC mode
// with PKCS #7 padding to 32 bytes. Each call derives its key anew; there is no state.
//
//     std::string sealed = StringCipher::Encrypt(xml, AGameUtils::Cipher_Passwords);
//     std::string xml = StringCipher::Decrypt(sealed, AGameUtils::Cipher_Passwords);  // "" on failure
#pragma once

#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/result.h"

class StringCipher {
public:
    static constexpr int Keysize = 256;                // key and block length, bits
    static constexpr int DerivationIterations = 1000;  // PBKDF2 iterations

    // A fresh salt and vector every call: the same text encrypts differently each time.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    // The plain text, invalid UTF-8 replaced by U+FFFD; "" when the text cannot be decrypted
    // (not Base64, shorter than 64 bytes, a bad ciphertext length, bad padding). Blanks and line
    // breaks around the text are ignored, none inside it.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    // 32 bytes from the strong random generator.
    static engine::Bytes Generate256BitsOfRandomEntropy();

    // As Decrypt, but tells a failure (with its reason) from an empty plain text; for the
    // configuration tool, which must not turn a failure into an empty file.
    static engine::Result<std::string> tryDecrypt(std::string_view cipherText, std::string_view passPhrase);
};
