/*
 * Keeps one process-wide pointer to the native placements: publish replaces it, live reads it, and
 * the callback given to engine::ProcessState sets it to null.
 */
#include "adapters/admob/admob_native_fallback.h"

#include "engine/process_state.h"

namespace {

AdmobNativeFallback*& livePlacements() {
    static AdmobNativeFallback* placements = nullptr;
    return placements;
}

const bool registered = engine::ProcessState::add([] { livePlacements() = nullptr; });

}  // namespace

void AdmobNativeFallback::publish(AdmobNativeFallback* placements) { livePlacements() = placements; }

AdmobNativeFallback* AdmobNativeFallback::live() { return livePlacements(); }
