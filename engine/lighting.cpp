/*
 * Holds the single Lighting in a function-local static and registers a process-state reset that
 * restores its defaults.
 */
#include "engine/lighting.h"

#include "engine/process_state.h"

namespace engine {

namespace {
Lighting& state() {
    static Lighting lighting;
    return lighting;
}
const bool registered = ProcessState::add([] { state() = Lighting{}; });
}  // namespace

Lighting& Lighting::current() { return state(); }

}  // namespace engine
