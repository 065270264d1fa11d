// DailyRewardCalendar: the screen of the daily-rewards package (platform/daily_rewards.h) in the
// menu. Switching its object on opens the package's panel and shows the calendar: one text per
// day with its prize, the day to claim marked, and whether a claim is available now. Its object
// switches itself off when the package's panel closes (the player's close or claim button, or the
// scripted player of headless runs).
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class DailyRewardCalendar : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Text>> dayTexts;  // one per calendar day shown, day 0 first
    engine::Ref<engine::Text> status;                 // what the player can do now

    void onEnable() override;
    void update() override;

    // The claim button: claims today's prize and closes the panel.
    void Claim();
    // The close button.
    void Close();

private:
    void showCalendar();
};

}  // namespace game
