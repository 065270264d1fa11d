// WelcomeReward: chooses, when the menu opens, which of the welcome panel, the rate panel and the
// daily-reward entry it shows: at most one per opening, each by its configuration flag.
//
//   the welcome panel  once per install ("WellcomeReward"), while MarquonAds::AD_WellcomeRewardFlag
//   the rate panel     once per install ("RatePanal"), while MarquonAds::RatePanelMainD
//   daily rewards      the button and its panel on every opening, while MarquonAds::AD_DailyRewardFlag
//
// The welcome panel's button (GetReward) leads on to the rate panel if it was never shown, else
// to the daily rewards; the rate panel's buttons (RateMe) lead on to the daily rewards. Nothing
// here pays cash. The live instance is kept in Welcome_ins for RateMe.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class WelcomeReward : public engine::Behaviour {
public:
    static WelcomeReward* Welcome_ins;

    engine::Ref<engine::Object> Welcome;            // the welcome panel
    engine::Ref<engine::Object> Rate;               // the rate panel
    engine::Ref<engine::Object> DailyRewardButton;  // opens the daily-reward calendar
    engine::Ref<engine::Object> DailyRewardPanel;   // the daily-reward panel

    void start() override;
    void onDestroy() override;

    // The welcome panel's button; `reward` is shown on the panel but never paid.
    void GetReward(int reward);
    // Shows the daily-reward button and panel when their flag is set.
    void showDailyRewardsIfOn();
};
