/*
 * Checks a Rijndael cipher with 32-byte blocks, its CBC mode with PKCS #7 padding, PBKDF2 over
 * HMAC-SHA1 and a random byte source. Fixed vectors pin results to known values, and random keys
 * and blocks compare the cipher with libmcrypt as an independent implementation. libmcrypt adds no
 * padding, so the comparisons build the padded plaintext themselves. Random inputs come from
 * seeded generators, so a failure repeats with the same data. Broken padding needs ciphertexts
 * that a padding encryptor cannot make, hence the small CBC encryptor without padding.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "engine/pbkdf2.h"
#include "engine/rijndael.h"
#include "engine/secure_random.h"
#include "tests/engine/mcrypt_reference.h"

namespace {

using engine::Bytes;
using engine::Rijndael256;

Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::string toHex(engine::ByteView bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The span only points into the vector, so the Bytes passed in must hold at least 32 bytes and
// outlive the use of the span.
std::span<const std::uint8_t, 32> fixed32(const Bytes& bytes) {
    return std::span<const std::uint8_t, 32>(bytes.data(), 32);
}

// Keeps the low 8 bits of each 32-bit draw. The data depends on the seed and on the order of
// calls: a new draw shifts the ones after it.
Bytes randomBytes(std::mt19937& rng, std::size_t count) {
    Bytes out(count);
    for (auto& b : out) b = std::uint8_t(rng());
    return out;
}

// CBC over whole blocks with no padding, to build ciphertexts whose plaintext padding we choose.
Bytes cbcEncryptRaw(const Rijndael256& cipher, const Bytes& iv, Bytes data) {
    // Points at the block to chain with: the iv first, then the ciphertext just written into data,
    // which is encrypted in place. The length has to be a multiple of 32, since each round touches
    // a full block.
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < data.size(); offset += 32) {
        for (std::size_t i = 0; i < 32; ++i) data[offset + i] ^= previous[i];
        cipher.encryptBlock(data.data() + offset, data.data() + offset);
        previous = data.data() + offset;
    }
    return data;
}

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* sealed;
};

const KnownAnswer kKnownAnswers[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    {"0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
};

TEST(Rijndael256Test, KnownAnswersBothDirectionsAndInPlace) {
    for (const KnownAnswer& known : kKnownAnswers) {
        SCOPED_TRACE(known.key);
        const Bytes key = fromHex(known.key);
        const Rijndael256 cipher(fixed32(key));
        Bytes block = fromHex(known.plain);
        Bytes out(32);
        cipher.encryptBlock(block.data(), out.data());
        EXPECT_EQ(toHex(out), known.sealed);
        // Puts the plaintext back into block, where the in-place calls below start. They pass one
        // pointer as source and destination, so a cipher that wrote output before it had read its
        // whole input would fail there.
        cipher.decryptBlock(out.data(), block.data());
        EXPECT_EQ(toHex(block), known.plain);

        cipher.encryptBlock(block.data(), block.data());
        EXPECT_EQ(toHex(block), known.sealed);
        cipher.decryptBlock(block.data(), block.data());
        EXPECT_EQ(toHex(block), known.plain);
    }
}

TEST(Rijndael256Test, MatchesLibmcryptOnRandomKeysAndBlocks) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 200; ++trial) {
        const Bytes key = randomBytes(rng, 32);
        const Bytes plain = randomBytes(rng, 32);
        const Rijndael256 ours(fixed32(key));
        reference::McryptRijndael256 theirs("ecb", key);

        Bytes oursSealed(32);
        ours.encryptBlock(plain.data(), oursSealed.data());
        Bytes theirsSealed = plain;
        theirs.encrypt(theirsSealed);
        ASSERT_EQ(toHex(oursSealed), toHex(theirsSealed)) << "key " << toHex(key);

        // And the other way: each side opens a random block sealed by the other.
        const Bytes foreign = randomBytes(rng, 32);
        Bytes oursOpened(32);
        ours.decryptBlock(foreign.data(), oursOpened.data());
        Bytes theirsOpened = foreign;
        theirs.decrypt(theirsOpened);
        ASSERT_EQ(toHex(oursOpened), toHex(theirsOpened)) << "key " << toHex(key);
    }
}

TEST(Rijndael256Test, CbcMatchesLibmcryptInBothDirections) {
    std::mt19937 rng(7);
    for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 100u, 1000u}) {
        SCOPED_TRACE(length);
        const Bytes key = randomBytes(rng, 32);
        const Bytes iv = randomBytes(rng, 32);
        const Bytes plain = randomBytes(rng, length);
        const Rijndael256 cipher(fixed32(key));

        const Bytes sealed = engine::rijndaelCbcEncrypt(cipher, fixed32(iv), plain);
        // Padding of 1 to 32 bytes is added even to aligned data, so 0 and 31 bytes give 32, 32
        // gives 64 and 100 gives 128.
        ASSERT_EQ(sealed.size(), 32 * (length / 32 + 1));

        // libmcrypt pads nothing: give it our PKCS #7 plaintext and expect the same bytes.
        Bytes padded = plain;
        // PKCS #7 repeats the padding length as the value: 100 bytes sealed to 128 get 28 bytes of
        // value 28, and 32 bytes get a whole block of value 32.
        padded.insert(padded.end(), sealed.size() - length, std::uint8_t(sealed.size() - length));
        reference::McryptRijndael256 encryptor("cbc", key, iv);
        encryptor.encrypt(padded);
        EXPECT_EQ(toHex(padded), toHex(sealed));

        reference::McryptRijndael256 decryptor("cbc", key, iv);
        Bytes theirsOpened = sealed;
        decryptor.decrypt(theirsOpened);
        const auto opened = engine::rijndaelCbcDecrypt(cipher, fixed32(iv), sealed);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(*opened, plain);
        EXPECT_EQ(Bytes(theirsOpened.begin(), theirsOpened.begin() + std::ptrdiff_t(length)), plain);
    }
}

// The AES-instruction code decrypts four blocks at a time: counts around and past a group of
// four, each opened by both codes from libmcrypt's ciphertext of the same padded plaintext.
TEST(Rijndael256Test, CbcDecryptCodesMatchEachOtherAndLibmcrypt) {
    std::mt19937 rng(26);
    for (std::size_t blocks : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 130u}) {
        SCOPED_TRACE(blocks);
        const Bytes key = randomBytes(rng, 32);
        const Bytes iv = randomBytes(rng, 32);
        // From 1 to 32, the range PKCS #7 permits for this block size. With one block and a
        // padding of 32 the plaintext is empty.
        const std::size_t padding = 1 + rng() % 32;
        Bytes plain = randomBytes(rng, 32 * blocks - padding);
        Bytes sealed = plain;
        sealed.insert(sealed.end(), padding, std::uint8_t(padding));
        reference::McryptRijndael256("cbc", key, iv).encrypt(sealed);

        const Rijndael256 cipher(fixed32(key));
        for (engine::RijndaelCode code : {engine::RijndaelCode::Fastest, engine::RijndaelCode::Portable}) {
            const auto opened = engine::rijndaelCbcDecrypt(cipher, fixed32(iv), sealed, code);
            ASSERT_TRUE(opened.ok()) << opened.error();
            EXPECT_EQ(toHex(*opened), toHex(plain)) << (code == engine::RijndaelCode::Fastest ? "fastest" : "portable");
        }
    }
    // Says which code "fastest" was on this machine.
    RecordProperty("aes_instructions", engine::rijndaelHasAesInstructions() ? "yes" : "no");
}

TEST(Rijndael256Test, CbcPaddingFillsAWholeBlockWhenAligned) {
    const Bytes key(32, 0x11);
    const Bytes iv(32, 0x22);
    const Rijndael256 cipher(fixed32(key));
    const Bytes plain(64, 'x');
    const Bytes sealed = engine::rijndaelCbcEncrypt(cipher, fixed32(iv), plain);
    ASSERT_EQ(sealed.size(), 96u);
    Bytes last(32);
    cipher.decryptBlock(sealed.data() + 64, last.data());
    // CBC mixes a plaintext block with the ciphertext block before it, so the third block comes
    // back after XOR with sealed bytes 32 to 63. The 64 bytes of text fill two blocks exactly,
    // which makes the third nothing but padding.
    for (std::size_t i = 0; i < 32; ++i) last[i] ^= sealed[32 + i];
    EXPECT_EQ(last, Bytes(32, 32));
}

TEST(Rijndael256Test, CbcDecryptRejectsBadLengthsAndPadding) {
    const Bytes key(32, 0x5a);
    const Bytes iv(32, 0xa5);
    const Rijndael256 cipher(fixed32(key));

    // Sealed data is at least one whole block, because even an empty plaintext gets padding.
    // Length 0 is therefore as invalid as a length that is no multiple of 32.
    for (std::size_t length : {0u, 1u, 31u, 33u, 63u}) {
        EXPECT_FALSE(engine::rijndaelCbcDecrypt(cipher, fixed32(iv), Bytes(length, 0)).ok()) << length;
    }

    // The last plaintext block, before encryption, for each padding case.
    auto lastBlock = [](std::initializer_list<std::pair<std::size_t, std::uint8_t>> tail) {
        Bytes block(32, 'p');
        // Positions count back from the last byte: {1, 3} sets block[30] to 3. The filler 'p' is
        // 112, above 32, so it cannot pass for a padding byte.
        for (auto [fromEnd, value] : tail) block[31 - fromEnd] = value;
        return block;
    };
    struct Case {
        const char* name;
        Bytes block;
        bool valid;
    };
    const Case cases[] = {
        {"pad 0", lastBlock({{0, 0}}), false},
        {"pad 33", lastBlock({{0, 33}}), false},
        {"pad 255", lastBlock({{0, 255}}), false},
        {"pad 2 with a wrong second byte", lastBlock({{0, 2}, {1, 3}}), false},
        {"pad 3 with a wrong third byte", lastBlock({{0, 3}, {1, 3}, {2, 4}}), false},
        {"pad 32 with one wrong byte",
         [] {
             Bytes b(32, 32);
             // A padding of 32 covers the whole block, so the check has to reach byte 0, the one
             // farthest from the length byte.
             b[0] = 31;
             return b;
         }(),
         false},
        {"pad 1", lastBlock({{0, 1}}), true},
        {"pad 3", lastBlock({{0, 3}, {1, 3}, {2, 3}}), true},
        {"pad 32", Bytes(32, 32), true},
    };
    for (const Case& c : cases) {
        for (engine::RijndaelCode code : {engine::RijndaelCode::Fastest, engine::RijndaelCode::Portable}) {
            SCOPED_TRACE(std::string(c.name) + (code == engine::RijndaelCode::Fastest ? ", fastest" : ", portable"));
            Bytes plain(32, 'a');
            plain.insert(plain.end(), c.block.begin(), c.block.end());
            const auto opened = engine::rijndaelCbcDecrypt(cipher, fixed32(iv), cbcEncryptRaw(cipher, iv, plain), code);
            ASSERT_EQ(opened.ok(), c.valid) << opened.error();
            if (c.valid) {
                // The padding length is the block's last byte: 64 bytes with a padding of 3 open
                // to 61, and with 32 to 32.
                EXPECT_EQ(opened->size(), 64u - c.block.back());
            }
        }
    }
}

TEST(Rijndael256Test, CbcWithWrongKeyOrIvDoesNotReturnThePlaintext) {
    const Bytes key(32, 1);
    const Bytes otherKey(32, 2);
    const Bytes iv(32, 3);
    const std::string text = "a configuration text longer than one block";
    const Bytes plain(text.begin(), text.end());
    const Bytes sealed = engine::rijndaelCbcEncrypt(Rijndael256(fixed32(key)), fixed32(iv), plain);
    const auto wrong = engine::rijndaelCbcDecrypt(Rijndael256(fixed32(otherKey)), fixed32(iv), sealed);
    // A wrong key turns the padding into noise, which is usually refused but can look valid by
    // chance, for example when the last byte comes out as 1. Either outcome passes as long as the
    // plaintext does not come back.
    EXPECT_FALSE(wrong.ok() && *wrong == plain);

    // The iv only touches the first block: a wrong one garbles it and leaves the rest.
    const Bytes otherIv(32, 4);
    const auto shifted = engine::rijndaelCbcDecrypt(Rijndael256(fixed32(key)), fixed32(otherIv), sealed);
    // The text is 42 bytes, so its last 10 and the 22 padding bytes share the second block. That
    // block depends on the key and the first ciphertext block, not on the iv, so the padding still
    // checks out.
    ASSERT_TRUE(shifted.ok());
    EXPECT_NE(Bytes(shifted->begin(), shifted->begin() + 32), Bytes(plain.begin(), plain.begin() + 32));
    EXPECT_EQ(Bytes(shifted->begin() + 32, shifted->end()), Bytes(plain.begin() + 32, plain.end()));
}

struct Pbkdf2Vector {
    std::string password;
    std::string salt;
    int iterations;
    const char* derived;
};

TEST(Pbkdf2Test, Rfc6070Vectors) {
    using namespace std::string_literals;
    const Pbkdf2Vector vectors[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"s, "sa\0lt"s, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Pbkdf2Vector& v : vectors) {
        SCOPED_TRACE(v.password);
        // Two hex digits make a byte, so the expected text also sets the length asked for. 50
        // digits ask for 25 bytes, more than the 20 of one SHA-1 output, so a second block is
        // derived; 32 digits ask for 16 and cut the first block short.
        const std::size_t length = std::string_view(v.derived).size() / 2;
        EXPECT_EQ(toHex(engine::pbkdf2HmacSha1(v.password, engine::asBytes(v.salt), v.iterations, length)), v.derived);
    }
}

TEST(Pbkdf2Test, ZeroIterationsIsAProgrammerError) {
    EXPECT_THROW(engine::pbkdf2HmacSha1("password", engine::asBytes("salt"), 0, 32), std::logic_error);
}

TEST(SecureRandomTest, GivesTheRequestedCountAndFreshBytes) {
    EXPECT_TRUE(engine::secureRandomBytes(0).empty());
    const Bytes a = engine::secureRandomBytes(32);
    const Bytes b = engine::secureRandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    // Two independent draws of 32 bytes match with a probability of 1 in 2^256, so equality would
    // mean a repeating source.
    EXPECT_NE(a, b);
}

}  // namespace
