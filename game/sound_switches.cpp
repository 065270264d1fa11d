/*
 * The stored keys are the only state: a toggle rewrites its key, then the group volumes and the
 * labels are both derived again from the store. Keeping that order in the toggles stops sound and
 * label from disagreeing.
 */
#include "game/sound_switches.h"

#include "engine/audio.h"
#include "engine/key_value_store.h"

namespace game {

namespace {
// The keys record "off", so an absent key, which reads 0, counts as on.
bool isOn(std::string_view offKey) { return engine::Prefs::getInt(offKey) != 1; }

void toggle(std::string_view offKey) { engine::Prefs::setInt(offKey, isOn(offKey) ? 1 : 0); }
}  // namespace

// Static, so the stored choice can be applied without a settings panel.
void SoundSwitches::apply() {
    const double sound = isOn(kSoundOffKey) ? 1.0 : 0.0;
    engine::Audio::setGroupVolume(engine::SoundGroup::Effects, sound);
    engine::Audio::setGroupVolume(engine::SoundGroup::Ui, sound);
    engine::Audio::setGroupVolume(engine::SoundGroup::Cue, sound);
    engine::Audio::setGroupVolume(engine::SoundGroup::Music, isOn(kMusicOffKey) ? 1.0 : 0.0);
}

void SoundSwitches::ToggleSound() {
    toggle(kSoundOffKey);
    apply();
    showLabels();
}

void SoundSwitches::ToggleMusic() {
    toggle(kMusicOffKey);
    apply();
    showLabels();
}

void SoundSwitches::awake() {
    apply();
    showLabels();
}

void SoundSwitches::showLabels() {
    if (soundLabel) soundLabel->text = isOn(kSoundOffKey) ? "SOUND ON" : "SOUND OFF";
    if (musicLabel) musicLabel->text = isOn(kMusicOffKey) ? "MUSIC ON" : "MUSIC OFF";
}

}  // namespace game
