// Strong random bytes from the operating system's generator (OpenSSL), for salts and vectors.
// Not to be confused with engine::Random, the seedable game random numbers.
#pragma once

#include "engine/bytes.h"

namespace engine {

// A generator that cannot deliver is a broken installation, not an input error: STUNT_CHECK.
Bytes secureRandomBytes(std::size_t count);

}  // namespace engine
