#include "adapters/native/native_boot_screen.h"

#include "engine/process_state.h"

namespace adapters {

NativeBootScreen* NativeBootScreen::live = nullptr;
bool houseHomeAdShowing = false;

namespace {
const bool registered = engine::ProcessState::add([] {
    NativeBootScreen::live = nullptr;
    houseHomeAdShowing = false;
});
}  // namespace

}  // namespace adapters
