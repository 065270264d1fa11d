/*
 * Defines the house-picture flag and registers a reset that clears it for each launch.
 */
#include "adapters/native/native_boot_screen.h"

#include "engine/process_state.h"

namespace adapters {

bool houseHomeAdShowing = false;

namespace {
const bool registered = engine::ProcessState::add([] { houseHomeAdShowing = false; });
}  // namespace

}  // namespace adapters
