/*
 * Both buttons lead to the daily rewards through the live WelcomeReward instance; RateNow asks for
 * them before opening the store page.
 */
#include "game/rate_me.h"

#include "game/welcome_reward.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"

namespace {
void showDailyRewards() {
    if (WelcomeReward::Welcome_ins) WelcomeReward::Welcome_ins->showDailyRewardsIfOn();
}
}  // namespace

void RateMe::RateNow() {
    sdk::reportAdEvent("RateUs MainMenu");
    showDailyRewards();
    AGameUtils::rateUsLink();
}

void RateMe::RateLater() { showDailyRewards(); }
