// Programmer-error checks.
//
// A broken precondition inside our own code is a programmer error: STUNT_CHECK reports it through
// one hook. By default the hook prints the failure and aborts; tests install a hook that throws so
// a death can be asserted without killing the test process. Outside input (files, downloads,
// configuration, ad networks) never goes through here: it returns results and is logged.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

using CheckHandler = std::function<void(std::string_view expression, std::string_view file, int line)>;

// Replaces the handler; an empty handler restores the default (print and abort).
void setCheckHandler(CheckHandler handler);
[[noreturn]] void checkFailed(std::string_view expression, std::string_view file, int line);

}  // namespace engine

#define STUNT_CHECK(condition) ((condition) ? (void)0 : ::engine::checkFailed(#condition, __FILE__, __LINE__))
