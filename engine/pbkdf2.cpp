#include "engine/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "engine/check.h"

namespace engine {

Bytes pbkdf2HmacSha1(std::string_view passPhrase, ByteView salt, int iterations, std::size_t length) {
    STUNT_CHECK(iterations >= 1);
    STUNT_CHECK(length <= std::size_t(INT_MAX));
    STUNT_CHECK(passPhrase.size() <= std::size_t(INT_MAX) && salt.size() <= std::size_t(INT_MAX));
    Bytes out(length);
    if (length == 0) return out;
    // OpenSSL fails here only on allocation failure or a broken installation, never on the input.
    const int ok = PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), int(passPhrase.size()), salt.data(), int(salt.size()),
                                          iterations, int(length), out.data());
    STUNT_CHECK(ok == 1);
    return out;
}

}  // namespace engine
