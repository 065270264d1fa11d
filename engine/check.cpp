#include "engine/check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
CheckHandler& handler() {
    static CheckHandler current;
    return current;
}
}  // namespace

void setCheckHandler(CheckHandler newHandler) { handler() = std::move(newHandler); }

void checkFailed(std::string_view expression, std::string_view file, int line) {
    if (handler()) handler()(expression, file, line);
    // A handler that returns (instead of throwing) still ends the program: the caller cannot go on.
    std::fprintf(stderr, "check failed: %.*s at %.*s:%d\n", int(expression.size()), expression.data(), int(file.size()),
                 file.data(), line);
    std::abort();
}

}  // namespace engine
