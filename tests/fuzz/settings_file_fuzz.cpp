// Fuzz target: any text as the settings file, read as the game reads it (the device's sections
// and the sandbox's "networks" and "viewer"). It must be accepted or refused with one line that
// names the file, never abort; what it accepts stays within the documented ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sandbox/sandbox.h"
#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::sandbox::SandboxFileSettings sandbox;
    const auto settings = platform::SettingsFile::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                        "settings.json", sandbox.sections());
    if (!settings) {
        if (!settings.error().starts_with("settings.json: ")) __builtin_trap();
        return 0;
    }
    const int height = settings->device.screenHeightPixels;
    if (height < 1 || height > 100000) __builtin_trap();
    if (settings->dailyRewards.streakResetSeconds < settings->dailyRewards.claimIntervalSeconds) __builtin_trap();
    if (!(settings->movie.durationSeconds >= 0.0 && settings->movie.durationSeconds <= 3600.0)) __builtin_trap();
    return 0;
}
