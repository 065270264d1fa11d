#include "engine/process_state.h"

#include <vector>

namespace engine {

namespace {
// A function-local static, so registration from other translation units' static initialisers
// never sees an unconstructed vector.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

bool ProcessState::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void ProcessState::resetAll() {
    for (auto& reset : resets()) reset();
}

}  // namespace engine
