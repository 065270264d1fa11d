// The headless trace: one line per event, "<seconds since launch, 3 decimals>\t<kind>\t<text>".
//
// Kinds are short words: "log" (each platform log line), "scene" (loads and unloads), "ad" (sandbox
// network calls), "link" (links opened), "analytics" (analytics events). Emitting is cheap when
// nobody listens; the headless runner listens and prints.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Trace {
public:
    using Listener = std::function<void(double seconds, std::string_view kind, std::string_view text)>;

    static void emit(std::string_view kind, std::string_view text);

    // One listener at a time (the runner's, or a test's); empty to stop.
    static void setListener(Listener listener);

    // Formats one trace line without the newline.
    static std::string format(double seconds, std::string_view kind, std::string_view text);
};

}  // namespace engine
