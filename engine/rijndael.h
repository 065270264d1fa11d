// Rijndael with a 256-bit block and a 256-bit key (14 rounds), in CBC mode with PKCS #7 padding
// to 32-byte blocks. This is the block cipher of the configuration texts; note that it is not AES
// (AES fixes the block at 128 bits).
//
//     engine::Rijndael256 cipher(key);               // key: 32 bytes
//     Bytes sealed = engine::rijndaelCbcEncrypt(cipher, iv, plain);   // iv: 32 bytes
//     engine::Result<Bytes> opened = engine::rijndaelCbcDecrypt(cipher, iv, sealed);
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/bytes.h"
#include "engine/result.h"

namespace engine {

enum class RijndaelCode {
    Fastest,   // the processor's AES instructions where it has them, else Portable
    Portable,  // table lookups in plain C++, on every processor
};

class Rijndael256;
Result<Bytes> rijndaelCbcDecrypt(const Rijndael256& cipher, std::span<const std::uint8_t, 32> iv, ByteView sealed,
                                 RijndaelCode code);

class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    using Block = std::array<std::uint8_t, kBlockSize>;

    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);

    // One 32-byte block; in and out may be the same buffer.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    friend Result<Bytes> rijndaelCbcDecrypt(const Rijndael256&, std::span<const std::uint8_t, 32>, ByteView,
                                            RijndaelCode);
    static constexpr int kRounds = 14;
    // Round keys as 32-bit column words (8 per round key, byte 0 of a column in the low bits);
    // the decryption keys are those of the equivalent inverse cipher.
    std::array<std::uint32_t, (kRounds + 1) * 8> encryptKeys_{};
    std::array<std::uint32_t, (kRounds + 1) * 8> decryptKeys_{};
};

// Pads with PKCS #7 to a multiple of 32 bytes (a full block of padding when already aligned).
Bytes rijndaelCbcEncrypt(const Rijndael256& cipher, std::span<const std::uint8_t, 32> iv, ByteView plain);
// Fails on a length that is not a positive multiple of 32 or on padding that is not PKCS #7.
// Both codes give the same bytes; the tests hold them to each other.
Result<Bytes> rijndaelCbcDecrypt(const Rijndael256& cipher, std::span<const std::uint8_t, 32> iv, ByteView sealed,
                                 RijndaelCode code = RijndaelCode::Fastest);
// Whether RijndaelCode::Fastest runs on the processor's AES instructions here.
bool rijndaelHasAesInstructions();

}  // namespace engine
