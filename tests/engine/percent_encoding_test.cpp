/*
 * Checks the percent encoder against a table of texts, where bytes that aren't kept become a
 * percent sign and two uppercase hex digits.
 */
#include "engine/percent_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncoding, KeepsOnlyUnreservedCharactersAndThoseAskedFor) {
    struct Case {
        std::string_view text, alsoKept, encoded;
    };
    // The text with a zero byte states its length, since a view of a bare literal would end there.
    for (const Case& c : {
             Case{"AZaz09-._~", "", "AZaz09-._~"},
             Case{"a b&c=d?e#f/g", "", "a%20b%26c%3Dd%3Fe%23f%2Fg"},
             Case{"line\r\nBcc: x", "", "line%0D%0ABcc%3A%20x"},
             Case{"gr\xC3\xBC\xC3\x9F"
                  "e",
                  "", "gr%C3%BC%C3%9Fe"},
             Case{std::string_view("\0\xFF", 2), "", "%00%FF"},
             Case{"me@example.com", "@", "me@example.com"},
             Case{"me@example.com", "", "me%40example.com"},
         }) {
        EXPECT_EQ(engine::percentEncode(c.text, c.alsoKept), c.encoded) << c.text;
    }
}

}  // namespace
