// The headless trace: one line per event, "<seconds since launch, 3 decimals>\t<kind>\t<text>".
//
// Kinds are short words; the game's help text (stunt --help) lists them all with their texts.
// Emitting is cheap when nobody listens; the headless runner listens and prints.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Trace {
public:
    using Listener = std::function<void(double seconds, std::string_view kind, std::string_view text)>;

    static void emit(std::string_view kind, std::string_view text);
    // Somebody listens: a caller whose text is costly to build may skip it otherwise.
    static bool listening();

    // One listener at a time (the runner's, or a test's); empty to stop.
    static void setListener(Listener listener);

    // The shortest decimal text that reads back as `value` ("0.02", "1", "-339.5").
    static std::string number(double value);
    static std::string number(float value);

    // Formats one trace line without the newline; line breaks inside `text` become "\n".
    static std::string format(double seconds, std::string_view kind, std::string_view text);
};

}  // namespace engine
