// The platform log: one stream of lines, written as the system writes them.
//
// Log::write() hands each line to every sink. The headless runner's trace is a sink, and tests
// read the captured lines. Lines are kept in memory only while capturing is on (tests turn it on),
// so a long run does not grow without bound.
//
//     engine::Log::write("QRT SDK:: Data Already Set...");
//     auto sink = engine::Log::addSink([](std::string_view line) { ... });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);

    // Returns a token for removeSink().
    static int addSink(Sink sink);
    static void removeSink(int token);

    // Captured lines, in order, since capturing was turned on.
    static void setCapturing(bool on);
    static const std::vector<std::string>& captured();
    static void clearCaptured();
};

}  // namespace engine
