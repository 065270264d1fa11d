// Progress: the keys under which the game keeps, in the persistent store (engine::Prefs), all
// that outlives a run. Every value is an integer; a key never written reads 0 and no key is ever
// deleted. Each screen reads and writes its keys directly at the moment it needs them:
//
//     engine::Prefs::setInt(game::keys::kLevelNumber, 3);
//     const bool owned = engine::Prefs::getInt(game::keys::carKey(2)) == 1;
//
// Spellings are literal and case-sensitive ("btnof", "WellcomeReward", "RatePanal").
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game::keys {

inline constexpr const char* kCash = "cashin";                   // cash balance, 0 and up
inline constexpr const char* kReward = "Reward";                 // 1: the first-run grant was made
inline constexpr const char* kLevelNumber = "level_number";      // level to play, 0..14; 15 after the last
inline constexpr const char* kCompare = "compare";               // highest open level index, 0..15
inline constexpr const char* kLevelsUnlocked = "btnof";          // 1: every level was unlocked at once
inline constexpr const char* kCarsUnlocked = "carunlock1";       // 1: every car was unlocked at once
inline constexpr const char* kModel = "MNum";                    // selected car model, 0..4
inline constexpr const char* kTip = "tip";                       // 1: the controls tip was shown
inline constexpr const char* kWelcomeReward = "WellcomeReward";  // 1: the welcome panel was shown
inline constexpr const char* kRatePanel = "RatePanal";           // 1: the menu's rate panel was shown
inline constexpr const char* kDailyRewards = "MY_REWARD_KEY";    // total of daily prizes claimed

// Cash granted on the first opening of the menu after install.
inline constexpr int kFirstRunCash = 500;
// Highest index that an ownership key exists for ("car1" .. "car9"; model 0 is always owned).
inline constexpr int kLastOwnableModel = 9;

// total + amount held within the 32-bit range the store keeps: cash and prize totals stop at the
// largest value instead of wrapping round to a negative one.
inline int saturatingAdd(int total, int amount) {
    const std::int64_t sum = std::int64_t(total) + amount;
    return int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The ownership key of car model 1..9: "car" followed by the model in decimal.
inline std::string carKey(int model) { return "car" + std::to_string(model); }

}  // namespace game::keys
