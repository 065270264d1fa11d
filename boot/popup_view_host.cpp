/*
 * Registers a callback that sets the published popup view back to null.
 */
#include "boot/popup_view_host.h"

#include "engine/process_state.h"

PopupViewHost* PopupViewHost::PopupView_ins = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { PopupViewHost::PopupView_ins = nullptr; });
}  // namespace
