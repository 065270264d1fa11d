// DailyRewardScript: opens the daily-reward calendar (the object that holds the daily-rewards
// package's screen) from the menu's daily-reward button. The live instance is DailyReward_ins.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class DailyRewardScript : public engine::Behaviour {
public:
    static DailyRewardScript* DailyReward_ins;

    engine::Ref<engine::Object> DailyReward;  // holds the calendar (DailyRewardCalendar)

    void awake() override;
    void onDestroy() override;

    void OnDailyRewardButtonClicked();
};
