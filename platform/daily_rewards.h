// DailyRewards: the daily-rewards package, a calendar of consecutive days, each with a prize.
//
// The player claims one prize per day, starting at day 0: once a prize is claimed the next day's
// prize becomes available claimIntervalSeconds later, and after the last day the calendar starts
// again at day 0. Missing a day (no claim for streakResetSeconds since the last one) also starts it
// again. The package keeps its own state in the persistent store (engine::Prefs, keys
// "DailyRewardsLastClaimDay" and "DailyRewardsLastClaimTime"), independent of the game's keys.
//
// The calendar is shown on its panel. Headless, a scripted player claims the available prize a few
// real seconds after the panel opens and closes the panel (DailyRewardsSettings::autoClaim);
// windowed, the backend draws the panel from these queries and calls claim() and hidePanel().
// Claiming raises the prize-claimed event with the day index, inside claim().
//
//     int token = platform::DailyRewards::addPrizeClaimedHandler([](int day) {
//         if (auto prize = platform::DailyRewards::prize(day)) pay(prize->amount);
//     });
//     platform::DailyRewards::showPanel();
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace platform {

struct DailyPrize {
    std::string unit;  // what the prize is, "coins"
    int amount = 0;    // how many
};

struct DailyRewardsSettings {
    // The calendar, day 0 first; "days": [{"unit": "coins", "amount": 100}, ...]; at least one.
    std::vector<DailyPrize> days = {{"coins", 100}, {"coins", 200}, {"coins", 300}, {"coins", 400},
                                    {"coins", 500}, {"coins", 750}, {"coins", 1000}};
    double claimIntervalSeconds = 86400;  // wall-clock seconds from one claim to the next day's, > 0
    double streakResetSeconds = 172800;   // wall-clock seconds without a claim that restart at day 0
    bool autoClaim = true;                // headless: the scripted player claims and closes the panel
    double claimSeconds = 2.0;            // real seconds the scripted player takes, >= 0
};

class DailyRewards {
public:
    using PrizeClaimedHandler = std::function<void(int day)>;
    // Wall-clock time in seconds since the Unix epoch.
    using Clock = std::function<double()>;

    static void configure(const DailyRewardsSettings& settings);
    static const DailyRewardsSettings& settings();
    // Replaces the wall clock (tests); an empty function restores the system clock.
    static void setClock(Clock clock);

    static void showPanel();
    static void hidePanel();
    static bool isPanelShown();

    // The calendar day whose prize is claimed next, 0-based.
    static int currentDay();
    static bool isClaimAvailable();
    // Wall-clock seconds until the next claim is available; 0 when it is.
    static double secondsUntilClaim();
    // Claims the current day's prize and raises the prize-claimed event; fails when none is available.
    static engine::Status claim();

    // The prize of a calendar day; none for a day outside the calendar.
    static std::optional<DailyPrize> prize(int day);
    static const std::vector<DailyPrize>& days();

    // The prize-claimed event; returns a token for removePrizeClaimedHandler().
    static int addPrizeClaimedHandler(PrizeClaimedHandler handler);
    static void removePrizeClaimedHandler(int token);
};

}  // namespace platform
