// PBKDF2 with HMAC-SHA1 (RFC 8018), the key derivation of the configuration cipher (OpenSSL).
#pragma once

#include <string_view>

#include "engine/bytes.h"

namespace engine {

// Derives `length` bytes from the pass phrase's bytes and the salt. iterations must be at least
// 1 (a programmer error otherwise).
Bytes pbkdf2HmacSha1(std::string_view passPhrase, ByteView salt, int iterations, std::size_t length);

}  // namespace engine
