// Sound parts: a scene's music and the player's sound and music switch buttons.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "scenes/ui_parts.h"

namespace scenes {

// A looping music object that plays while its scene is loaded.
void addMusic(std::string_view sound);
// The two switch buttons (operations "ToggleSound" and "ToggleMusic") on `parent`; their
// SoundSwitches behaviour also hands the stored switches to the audio when the scene is built.
void addSoundSwitches(engine::Object* parent, ui::Box sound, ui::Box music);

}  // namespace scenes
