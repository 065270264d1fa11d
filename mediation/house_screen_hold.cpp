/*
 * Freezes game time while a house screen shows and restores the earlier scale afterwards.
 */
#include "mediation/house_screen_hold.h"

#include <optional>

#include "engine/process_state.h"
#include "engine/time.h"

namespace mediation {

namespace {
std::optional<double> kept;  // the time scale before the screen opened

const bool registered = engine::ProcessState::add([] { kept.reset(); });
}  // namespace

void HouseScreenHold::hold() {
    // A second hold would otherwise keep 0, and release would leave the game frozen.
    if (!kept) kept = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0);
}

void HouseScreenHold::release() {
    engine::Time::setTimeScale(kept.value_or(1.0));
    kept.reset();
}

bool HouseScreenHold::held() { return kept.has_value(); }

void HouseScreen::onDestroy() {
    // After a normal close nothing is held, and another release would force the scale to 1.
    if (HouseScreenHold::held()) HouseScreenHold::release();
}

}  // namespace mediation
