/*
 * Hands each event, stamped with the real-time clock, to the single listener, and holds the
 * helpers that turn numbers and events into text. Emitting passes the text on unchanged; escaping
 * happens only in format.
 */
#include "engine/trace.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/process_state.h"
#include "engine/time.h"

namespace engine {

namespace {
// A function-local static is built on first use, so it is ready even for static initialisers in
// other files.
Trace::Listener& listener() {
    static Trace::Listener current;
    return current;
}
const bool registered = ProcessState::add([] { listener() = nullptr; });
}  // namespace

void Trace::emit(std::string_view kind, std::string_view text) {
    if (listener()) listener()(Time::realtimeSinceStartup(), kind, text);
}

bool Trace::listening() { return static_cast<bool>(listener()); }

void Trace::setListener(Listener newListener) { listener() = std::move(newListener); }

namespace {
template <typename T>
std::string shortest(T value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(text, result.ptr);
}
}  // namespace

std::string Trace::number(double value) { return shortest(value); }
std::string Trace::number(float value) { return shortest(value); }

// For example, 1.5, "text" and "A=b" give "1.500", a tab, "text", a tab and "A=b".
std::string Trace::format(double seconds, std::string_view kind, std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", seconds);
    std::string line = stamp;
    line.append("\t").append(kind).append("\t");
    // One event, one line: a line break inside a text (a multi-line label) is written as "\n".
    for (const char c : text) {
        if (c == '\n') {
            line.append("\\n");
        } else {
            line.push_back(c);
        }
    }
    return line;
}

}  // namespace engine
