#include "promo/cache_name.h"

#include <string>

#include "engine/log.h"

namespace promo {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The name as a percent-decoding would read it; malformed escapes stay as they are.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 && i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool plain(std::string_view name) {
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// What the log shows of a refused name: its start, with unprintable bytes as '?'.
std::string printable(std::string_view name) {
    std::string out(name.substr(0, 64));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}
}  // namespace

bool isSafeCacheName(std::string_view product) {
    const bool safe = product.size() <= kMaxProductNameLength && plain(product) && plain(percentDecoded(product));
    if (!safe) engine::Log::write("House ad refused: unsafe product name \"" + printable(product) + "\"");
    return safe;
}

}  // namespace promo
