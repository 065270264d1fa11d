/*
 * Keeps a static pointer to the live instance and switches the calendar object on when the button
 * is clicked.
 */
#include "game/daily_reward_script.h"

#include "engine/process_state.h"

DailyRewardScript* DailyRewardScript::DailyReward_ins = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { DailyRewardScript::DailyReward_ins = nullptr; });
}

void DailyRewardScript::awake() { DailyReward_ins = this; }

void DailyRewardScript::onDestroy() {
    // Leaves the pointer alone if a later instance has taken it.
    if (DailyReward_ins == this) DailyReward_ins = nullptr;
}

void DailyRewardScript::OnDailyRewardButtonClicked() {
    if (DailyReward) DailyReward->setActive(true);
}
