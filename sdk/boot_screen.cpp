/*
 * Registers a process-state reset that empties `live`, dropping an earlier run's screen.
 */
#include "sdk/boot_screen.h"

#include "engine/process_state.h"

namespace sdk {

BootScreen* BootScreen::live = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { BootScreen::live = nullptr; });
}

}  // namespace sdk
