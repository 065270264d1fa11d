// SoundSwitches: the player's sound and music switches, on the settings panel.
//
// Each is kept in the store as 1 when the player turned it off (absent: on), under keys of the
// game's own: "SoundOff" (effects, clicks and cues) and "MusicOff". apply() hands them to the
// audio groups; it runs when the behaviour wakes, so every scene that carries it starts with the
// player's choice, and after each toggle. The labels read "SOUND ON" / "SOUND OFF" and
// "MUSIC ON" / "MUSIC OFF".
#pragma once

#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class SoundSwitches : public engine::Behaviour {
public:
    static constexpr std::string_view kSoundOffKey = "SoundOff";
    static constexpr std::string_view kMusicOffKey = "MusicOff";

    engine::Ref<engine::Text> soundLabel;
    engine::Ref<engine::Text> musicLabel;

    // The stored switches into the audio groups' volumes.
    static void apply();

    void ToggleSound();
    void ToggleMusic();

    void awake() override;

private:
    void showLabels();
};

}  // namespace game
