// SettingsFile: the JSON settings file of the device around the game.
//
// One file holds the device profile and the scripts of the stand-ins. Every key is optional; an
// absent key keeps the default documented on its settings struct, and the defaults make an offline
// run show every kind of ad. An unknown key or a value of the wrong type refuses the whole file
// with an error naming the key path ("settings.json: device.network: expected one of none,
// carrier, wifi"). The sections and their keys:
//
//   "device"        DeviceSettings (device.h)
//       "platform": "android" | "desktop", "packageIdentifier", "productName", "developerName",
//       "installedPackages": [package, ...], "network": "none" | "carrier" | "wifi",
//       "currentActivity" ("" = none), "launchBrowser": bool, "screenHeight": pixels 1..100000
//   "analytics"     AnalyticsSettings (analytics.h)
//       "facebookAppId", "facebookInitSeconds": 0..3600
//   "dialogs"       DialogSettings (native_dialog.h)
//       "answers": ["first" | "second" | "close" | "none", ...], "answerSeconds": 0..3600
//   "dailyRewards"  DailyRewardsSettings (daily_rewards.h)
//       "days": [{"unit": text, "amount": whole number}, ...] (at least one),
//       "claimIntervalSeconds" >= 1, "streakResetSeconds" >= claimIntervalSeconds,
//       "autoClaim": bool, "claimSeconds": 0..3600
//   "movie"         MovieSettings (movie_player.h)
//       "durationSeconds": 0..3600, "touchAfterSeconds": -1..3600 (< 0 = no scripted touch)
//
// Sections other modules own (the sandbox ad networks' "networks" and "viewer") are read by
// readers those modules pass in; a section nobody reads is an unknown key.
//
//     auto settings = platform::SettingsFile::load(path, {{"networks", readNetworks}});
//     if (!settings) { engine::Log::write(settings.error()); return 1; }
//     platform::SettingsFile::apply(*settings);
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "platform/analytics.h"
#include "platform/daily_rewards.h"
#include "platform/device.h"
#include "platform/json_fields.h"
#include "platform/movie_player.h"
#include "platform/native_dialog.h"

namespace platform {

struct PlatformSettings {
    DeviceSettings device;
    AnalyticsSettings analytics;
    DialogSettings dialogs;
    DailyRewardsSettings dailyRewards;
    MovieSettings movie;
};

// A top-level section read by another module. `read` is called only when the section is present,
// with a reader of the section's object; it reports faults through that reader and keeps what it
// read until the whole file has been accepted.
struct SettingsSection {
    std::string name;
    std::function<void(JsonFields& section)> read;
};

class SettingsFile {
public:
    // Reads a settings document; `source` names it in errors.
    static engine::Result<PlatformSettings> parse(std::string_view text, std::string_view source = "settings.json",
                                                  const std::vector<SettingsSection>& sections = {});
    // Reads a settings file; errors are named after the file's name.
    static engine::Result<PlatformSettings> load(const std::filesystem::path& file,
                                                 const std::vector<SettingsSection>& sections = {});
    // Hands each section to its stand-in.
    static void apply(const PlatformSettings& settings);
};

}  // namespace platform
