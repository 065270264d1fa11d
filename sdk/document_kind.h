// The kind of configuration document that is expected or being parsed.
//
// The parser reads different attributes per kind and advances the kind as it goes:
// Local (the local configuration asset) -> AGlobal (the account document is next) -> Global
// (the online game document). The boot controller owns the name of this state
// (Marquonlocal::xmltype); it lives here so that the SDK reaches it without including the boot,
// and the boot exposes it by reference:
//
//     static inline XML& xmltype = sdk::DocumentKind::xmltype;
#pragma once

#include <string_view>

enum class XML : int { Local = 0, Global = 1, AGlobal = 2 };

namespace sdk {

struct DocumentKind {
    // Starts as Local at every launch; only moves forward within a process.
    static XML xmltype;
};

// "Local", "Global" or "AGlobal".
std::string_view xmlName(XML kind);

}  // namespace sdk
