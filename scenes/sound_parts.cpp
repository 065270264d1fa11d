/*
 * Builds a scene's looping music source, and two buttons whose clicks and captions are tied to one
 * shared SoundSwitches component on the parent.
 */
#include "scenes/sound_parts.h"

#include <string>

#include "engine/audio.h"
#include "game/sound_switches.h"

namespace scenes {

void addMusic(std::string_view sound) {
    auto* music = engine::createObject("Music")->addComponent<engine::AudioSource>();
    // Copied into an owned string, since the caller's view may not outlive this call.
    music->sound = std::string(sound);
    music->group = engine::SoundGroup::Music;
    music->loop = true;
    music->volume = 0.35;
    music->playOnEnable = true;
}

void addSoundSwitches(engine::Object* parent, ui::Box sound, ui::Box music) {
    // Comes before the buttons because both click handlers capture this pointer, so it must exist
    // for as long as they can be pressed.
    auto* switches = parent->addComponent<game::SoundSwitches>();
    engine::Button* soundButton = ui::button("SoundSwitch", parent, sound, "SOUND ON", ui::kQuiet);
    soundButton->bind("ToggleSound", [switches] { switches->ToggleSound(); });
    engine::Button* musicButton = ui::button("MusicSwitch", parent, music, "MUSIC ON", ui::kQuiet);
    musicButton->bind("ToggleMusic", [switches] { switches->ToggleMusic(); });
    // Each caption is found by the child name "Label", so renaming that child breaks these
    // lookups.
    switches->soundLabel = soundButton->object().findChild("Label")->getComponent<engine::Text>();
    switches->musicLabel = musicButton->object().findChild("Label")->getComponent<engine::Text>();
}

}  // namespace scenes
