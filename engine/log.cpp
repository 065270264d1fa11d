/*
 * Passes each written line to the registered sinks, after storing it when capturing is on. All
 * calls share one state, built on first use, and take no lock.
 */
#include "engine/log.h"

#include <utility>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    bool capturing = false;
    std::vector<std::string> captured;
};

LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    if (s.capturing) s.captured.emplace_back(line);
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed by an earlier one still gets this line.
    for (auto& [token, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    s.sinks.emplace_back(s.nextToken, std::move(sink));
    // Tokens count up and are not reused, so a stale one removes nothing.
    return s.nextToken++;
}

void Log::removeSink(int token) {
    std::erase_if(state().sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::setCapturing(bool on) { state().capturing = on; }
const std::vector<std::string>& Log::captured() { return state().captured; }
void Log::clearCaptured() { state().captured.clear(); }

}  // namespace engine
