/*
 * Turns press texts into timed entries and tries the due ones on the UI. add checks the whole text
 * before it stores an entry, so a failed call changes nothing. pressDue then offers each pending
 * entry and marks it done once the UI reports success.
 */
#include "app/press_script.h"

#include <charconv>

#include "engine/ui.h"

namespace app {

namespace {
template <typename Number>
bool parseWhole(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "0.5x" fails although it starts with a
    // number.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}
}  // namespace

engine::Status PressScript::add(std::string_view text) {
    const std::string bad = "--press needs SECONDS:OPERATION[:ARGUMENT], not '" + std::string(text) + "'";
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos) return engine::fail(bad);
    Press press;
    if (!parseWhole(text.substr(0, first), press.at) || press.at < 0.0) return engine::fail(bad);
    std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find(':');
    // For "40:LevelSelection:0", rest is "LevelSelection:0" and splits at 14 into the operation
    // and argument 0.
    if (second != std::string_view::npos) {
        int argument = 0;
        if (!parseWhole(rest.substr(second + 1), argument)) return engine::fail(bad);
        press.argument = argument;
        rest = rest.substr(0, second);
    }
    if (rest.empty()) return engine::fail(bad);
    press.operation = std::string(rest);
    presses_.push_back(std::move(press));
    return engine::done();
}

void PressScript::pressDue(double seconds) {
    for (Press& press : presses_)
        if (!press.done && press.at <= seconds) press.done = engine::Ui::press(press.operation, press.argument);
}

}  // namespace app
