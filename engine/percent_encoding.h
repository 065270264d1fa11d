// Percent-encoding of texts put into links (RFC 3986): every byte but the unreserved characters
// A-Z a-z 0-9 - . _ ~ becomes "%XX" (upper-case hex), so no text can add a parameter, a header
// or a path to the link it goes into.
//
//     url += "?id=" + engine::percentEncode(id);
//     mailto += engine::percentEncode(recipient, "@");  // keeps "@" as it is
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `alsoKept` lists further characters to keep as they are.
std::string percentEncode(std::string_view text, std::string_view alsoKept = {});

}  // namespace engine
