/*
 * Adds claimed prize amounts to a stored running total for as long as the component is enabled,
 * with a subscription token tying the enable and disable steps together.
 */
#include "game/integration_daily_rewards.h"

#include <string>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "game/progress.h"
#include "platform/daily_rewards.h"

void IntegrationDailyRewards::onEnable() {
    // The handler captures this object, so it must be removed before the object goes away;
    // onDisable does that with the token kept here.
    token_ = platform::DailyRewards::addPrizeClaimedHandler([this](int day) { OnPrizeClaimed(day); });
}

void IntegrationDailyRewards::onDisable() {
    // Without a token there is nothing to remove, so a repeated disable does nothing.
    if (token_ == 0) return;
    platform::DailyRewards::removePrizeClaimedHandler(token_);
    token_ = 0;
}

void IntegrationDailyRewards::OnPrizeClaimed(int day) {
    const std::optional<platform::DailyPrize> prize = platform::DailyRewards::prize(day);
    // The package raises the event only for its own days; a day it cannot name pays nothing.
    if (!prize) return;
    engine::Log::write(prize->unit + " " + std::to_string(prize->amount));
    engine::Prefs::setInt(game::keys::kDailyRewards,
                          game::keys::saturatingAdd(engine::Prefs::getInt(game::keys::kDailyRewards), prize->amount));
    engine::Prefs::save();
}
