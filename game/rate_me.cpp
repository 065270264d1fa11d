#include "game/rate_me.h"

#include "game/welcome_reward.h"
#include "mediation/ad_event.h"
#include "sdk/a_game_utils.h"

namespace {
void showDailyRewards() {
    if (WelcomeReward::Welcome_ins) WelcomeReward::Welcome_ins->showDailyRewardsIfOn();
}
}  // namespace

void RateMe::RateNow() {
    mediation::reportAdEvent("RateUs MainMenu");
    showDailyRewards();
    AGameUtils::rateUsLink();
}

void RateMe::RateLater() { showDailyRewards(); }
