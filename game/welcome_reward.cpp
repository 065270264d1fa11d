/*
 * Picks what the menu shows on opening by trying the welcome panel, the rate panel and the daily
 * rewards in that order, returning after the first that applies. Preferences remember the
 * once-only panels, and GetReward repeats the rate check to continue the chain from the welcome
 * panel's button.
 */
#include "game/welcome_reward.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "game/progress.h"
#include "sdk/marquon_ads.h"

WelcomeReward* WelcomeReward::Welcome_ins = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { WelcomeReward::Welcome_ins = nullptr; });

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

// Reads the preference afresh on each call, so the panel stops being due as soon as either caller
// has stored its 1.
bool ratePanelDue() { return MarquonAds::RatePanelMainD && engine::Prefs::getInt(game::keys::kRatePanel) == 0; }
}  // namespace

void WelcomeReward::start() {
    Welcome_ins = this;
    if (MarquonAds::AD_WellcomeRewardFlag && engine::Prefs::getInt(game::keys::kWelcomeReward) == 0) {
        engine::Log::write(" AD_WellcomeRewardFlag true");
        // Stored before the panel is shown, so the welcome counts as given even if its button is
        // never pressed.
        engine::Prefs::setInt(game::keys::kWelcomeReward, 1);
        setActive(Welcome, true);
        return;
    }
    if (ratePanelDue()) {
        engine::Prefs::setInt(game::keys::kRatePanel, 1);
        setActive(Rate, true);
        return;
    }
    if (MarquonAds::AD_DailyRewardFlag) {
        engine::Log::write("Daily bonus");
        setActive(DailyRewardButton, true);
        setActive(DailyRewardPanel, true);
    }
}

void WelcomeReward::onDestroy() {
    // If a newer instance has already registered itself, destroying the older one must not clear
    // its pointer.
    if (Welcome_ins == this) Welcome_ins = nullptr;
}

void WelcomeReward::GetReward(int /*reward*/) {
    if (ratePanelDue()) {
        engine::Prefs::setInt(game::keys::kRatePanel, 1);
        setActive(Rate, true);
        engine::Log::write("RatePanelMainD true");
        return;
    }
    showDailyRewardsIfOn();
}

void WelcomeReward::showDailyRewardsIfOn() {
    if (!MarquonAds::AD_DailyRewardFlag) return;
    setActive(DailyRewardButton, true);
    setActive(DailyRewardPanel, true);
}
