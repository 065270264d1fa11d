// Fuzzes the reading side of an encrypted text: strict Base64, then Rijndael-256-CBC with
// padding removal, then lossy UTF-8, on arbitrary input. The key comes from the input's own
// salt bytes (through one cheap PBKDF2 round, so the derivation is exercised as well), so the
// fuzzer can reach well-padded plaintexts. Properties checked besides "no crash":
// - a text that decodes re-encodes to itself (the decoder accepts canonical text only);
// - a plaintext that decrypts seals back to the same ciphertext with the same key and vector;
// - the UTF-8 decoder's output is valid UTF-8 (decoding it again changes nothing).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base64.h"
#include "engine/check.h"
#include "engine/pbkdf2.h"
#include "engine/rijndael.h"
#include "engine/utf8.h"

namespace {

constexpr std::size_t kSalt = 32;
constexpr std::size_t kIv = 32;

// The layout of an encrypted text: salt, initialisation vector, ciphertext.
void openSealed(engine::ByteView bytes) {
    if (bytes.size() < kSalt + kIv) return;
    const engine::Bytes key = engine::pbkdf2HmacSha1("fuzz", bytes.first(kSalt), 1, engine::Rijndael256::kKeySize);
    const engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const std::span<const std::uint8_t, 32> iv(bytes.data() + kSalt, kIv);
    const engine::ByteView sealed = bytes.subspan(kSalt + kIv);

    const engine::Result<engine::Bytes> plain = engine::rijndaelCbcDecrypt(cipher, iv, sealed);
    if (!plain) return;
    const engine::Bytes again = engine::rijndaelCbcEncrypt(cipher, iv, *plain);
    STUNT_CHECK(engine::ByteView(again).size() == sealed.size() &&
                std::equal(again.begin(), again.end(), sealed.begin()));

    const std::string text = engine::decodeUtf8Lossy(*plain);
    STUNT_CHECK(engine::decodeUtf8Lossy(engine::asBytes(text)) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const engine::Result<engine::Bytes> decoded = engine::base64Decode(input);
    if (decoded) {
        STUNT_CHECK(engine::base64Encode(*decoded) == input);
        openSealed(*decoded);
    }
    // The raw bytes too, so the cipher and padding paths are reached without Base64 first.
    openSealed(engine::ByteView(data, size));

    const std::string text = engine::decodeUtf8Lossy(engine::ByteView(data, size));
    STUNT_CHECK(engine::decodeUtf8Lossy(engine::asBytes(text)) == text);
    return 0;
}
