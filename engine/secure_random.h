// Strong random bytes from the operating system's generator (OpenSSL), for salts and vectors.
// Not to be confused with engine::Random, the seedable game random numbers.
#pragma once

#include "engine/bytes.h"

namespace engine {

Bytes secureRandomBytes(std::size_t count);

}  // namespace engine
