/*
 * Fills the reward calendar's texts when its object is enabled, then follows the package's panel.
 * Claim() and Close() hide that panel rather than the object; update() sees it hidden and switches
 * the object off, so both buttons end the same way.
 */
#include "game/daily_reward_calendar.h"

#include <cmath>
#include <string>

#include "engine/object.h"
#include "platform/daily_rewards.h"

namespace game {

using platform::DailyRewards;

void DailyRewardCalendar::onEnable() {
    // Must come before the first update(), which would otherwise find no panel shown and switch
    // the object off.
    DailyRewards::showPanel();
    showCalendar();
}

void DailyRewardCalendar::update() {
    if (!DailyRewards::isPanelShown()) object().setActive(false);
}

void DailyRewardCalendar::Claim() {
    if (DailyRewards::isClaimAvailable()) (void)DailyRewards::claim();
    Close();
}

void DailyRewardCalendar::Close() { DailyRewards::hidePanel(); }

void DailyRewardCalendar::showCalendar() {
    const auto& days = DailyRewards::days();
    const int current = DailyRewards::currentDay();
    for (std::size_t i = 0; i < dayTexts.size(); ++i) {
        if (!dayTexts[i]) continue;
        std::string text = "DAY " + std::to_string(i + 1);
        // The game adds a claimed prize to its prize points, never to the cash, whatever unit the
        // calendar names, so the calendar says points.
        if (i < days.size()) text.append("\n").append(std::to_string(days[i].amount)).append("\nPOINTS");
        if (int(i) == current) text = "> " + text;
        dayTexts[i]->text = text;
    }
    if (!status) return;
    if (DailyRewards::isClaimAvailable()) {
        status->text = "Today's prize is ready";
    } else {
        // Rounded up: 3601 seconds left reads 2 h.
        const int hours = int(std::ceil(DailyRewards::secondsUntilClaim() / 3600.0));
        status->text = "Next prize in " + std::to_string(hours) + " h";
    }
}

}  // namespace game
