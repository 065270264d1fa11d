// Rijndael-256 CBC decryption on the processor's AES instructions (x86 AES-NI with SSE4.1),
// chosen at run time by engine/rijndael.cpp. Private to the engine's cipher.
//
// An AES round works on 4 columns; Rijndael-256 has 8 whose rows shift by 0, 1, 3 and 4 columns
// instead of 0 to 3. Its state is held as two AES states (columns 0-3 and 4-7), and before each
// round a blend and a byte shuffle place every byte so that AES's own row shift within a half
// lands it where the wider shift would. The column mixing and the S-box work bytewise or per
// column, so they are the same in both ciphers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::rijndael_aesni {

// Whether this processor has the instructions (always false off x86).
bool available();

// CBC-decrypts `blocks` 32-byte blocks from `in` to `out` (not overlapping). `roundKeys` are the
// 15 round keys of the equivalent inverse cipher, 32 bytes each, in the block's byte order.
// Call only when available().
void cbcDecrypt(const std::uint8_t* roundKeys, const std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);

}  // namespace engine::rijndael_aesni
