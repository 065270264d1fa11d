// UTF-8 decoding that never fails: every invalid sequence (bad lead or continuation byte,
// overlong form, surrogate, code point past U+10FFFF, truncated tail) becomes U+FFFD, following
// the "maximal subpart" practice of the Unicode standard. The result is always valid UTF-8.
#pragma once

#include <string>

#include "engine/bytes.h"

namespace engine {

std::string decodeUtf8Lossy(ByteView bytes);

}  // namespace engine
