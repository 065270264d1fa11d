// Cache names of house ads: which product names may become file names in the data folder.
//
// The product name of a promotion comes from a downloaded address, so it is outside input. Before
// it is turned into a cache file name it must stay a plain name inside the data folder: no path
// separators (also not percent-encoded ones that a later decoding could turn into separators), no
// "..", no NUL or other control characters, and a sane length. A refused name is logged once per
// refusal and its promotion skipped.
//
//     if (!promo::isSafeCacheName(product)) return;   // logged
#pragma once

#include <cstddef>
#include <string_view>

namespace promo {

// Longest product name accepted; store package identifiers are far shorter.
inline constexpr std::size_t kMaxProductNameLength = 150;

// True when `product` may be used as part of a cache file name; writes a log line otherwise.
bool isSafeCacheName(std::string_view product);

}  // namespace promo
