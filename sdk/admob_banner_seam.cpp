/*
 * Registers a process-state reset that empties `live`, dropping the adapter pointer of an earlier
 * run.
 */
#include "sdk/admob_banner_seam.h"

#include "engine/process_state.h"

namespace sdk {

AdmobBannerSeam* AdmobBannerSeam::live = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { AdmobBannerSeam::live = nullptr; });
}

}  // namespace sdk
