// The game's sounds by name (the asset folder's "sounds" folder, made by app/soundgen) and where
// each is heard.
#pragma once

#include <string>
#include <string_view>

namespace game::sounds {

inline constexpr std::string_view kClick = "click";      // every button
inline constexpr std::string_view kSqueal = "squeal";    // tyres sliding, a loop
inline constexpr std::string_view kLand = "land";        // the car back on its wheels after a jump
inline constexpr std::string_view kBoost = "boost";      // a boost pickup
inline constexpr std::string_view kSpike = "spike";      // the spikes' hit
inline constexpr std::string_view kFanfare = "fanfare";  // the car at the finish
inline constexpr std::string_view kTick = "tick";        // the points panel counting up
inline constexpr std::string_view kFail = "fail";        // a failed level
inline constexpr std::string_view kMenuMusic = "music_menu";
inline constexpr std::string_view kDrivingMusic = "music_drive";

// The engine loop of car model `model`: each model has its own note.
inline std::string engineNote(int model) { return "engine" + std::to_string(model); }

}  // namespace game::sounds
