// Strict Base64 (RFC 4648, standard alphabet, "=" padding). Decoding refuses anything else:
// characters outside the alphabet, white space, missing or misplaced padding, non-zero pad bits.
#pragma once

#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/result.h"

namespace engine {

std::string base64Encode(ByteView bytes);
Result<Bytes> base64Decode(std::string_view text);

}  // namespace engine
