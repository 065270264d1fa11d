// Audio: the game's sounds, mixed by OpenAL Soft, heard from the main camera.
//
// One output per launch, opened by the program once the runtime exists:
//   Device   the system's sound device (a player hears it); where none can be opened the output
//            is None and the caller says so, so a machine without sound plays on in silence
//   Offline  OpenAL Soft's loopback device: the runtime mixes each frame's share of samples from
//            the frame clock's real time into memory, so one script and seed give the same
//            samples (written as a wave file by `stunt --audio-out FILE`)
//   None     nothing is mixed; sources keep their state (tests, headless traces)
//
// Sounds are mono wave files of the asset folder's "sounds" folder, loaded once by name ("click"
// is "sounds/click.wav"). A looping or steered sound is an AudioSource component; a short effect
// that plays once is Audio::playOneShot.
//
// What the listener hears, applied at the end of every frame (also while the game is covered):
//   - Application::listenerVolume() scales everything but Cues (it reads 0 while covered, and a
//     covered game is silent, Cues included); a change is heard within the next frame's block of
//     samples, and the block after a change to 0 is digital silence
//   - each group's volume (the player's sound and music switches)
//   - Effects follow the time scale: their pitch drops with it in slow motion, and they hold
//     (paused, not stopped) while the time scale is below kHoldBelowTimeScale; the others do not
//
//     engine::Audio::openOffline({});
//     engine::Audio::loadSounds();
//     engine::Audio::playOneShot("click", 1.0, engine::SoundGroup::Ui);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/result.h"
#include "engine/wav.h"

namespace engine {

enum class AudioOutput { None, Device, Offline };

// What a sound is, for the rules below and for the player's switches.
enum class SoundGroup {
    Effects,  // the game world: engine, tyres, pickups
    Music,
    Ui,   // button clicks
    Cue,  // the short cue of a level's failure, heard over the listener volume 0 the failure sets
};

// Below this time scale the game stands still (pause, fail panel, a popup over the game), and so
// do its effects.
inline constexpr double kHoldBelowTimeScale = 0.05;
// Pitch factor of effects at time scale s < 1: 1 - kSlowMotionPitchDrop * (1 - s).
inline constexpr double kSlowMotionPitchDrop = 0.5;

struct OfflineAudioSettings {
    // Sample frames per second, stereo 16-bit: the rate the game's sounds are made at, which
    // costs half the mixing of 44100.
    int sampleRate = 22050;
};

class Audio {
public:
    // The system's default device; returns its name. When there is none the output stays None
    // and the error says why (the caller tells the player; the game plays on in silence).
    static Result<std::string> openDevice();
    static Status openOffline(const OfflineAudioSettings& settings);
    // Stops every sound and closes the output (None after). Process-state resets close it too.
    static void close();
    static AudioOutput output();

    // Loads every "*.wav" of `folder` (in the asset folder unless absolute) under its name without
    // the extension; returns how many loaded. A file that cannot be read or decoded is logged and
    // skipped. Does nothing (returns 0) without an output.
    static int loadSounds(const std::filesystem::path& folder = "sounds");
    static bool hasSound(std::string_view name);

    // Plays a loaded sound once, at the listener. Unknown names and a missing output do nothing.
    static void playOneShot(std::string_view name, double volume = 1.0, SoundGroup group = SoundGroup::Effects,
                            double pitch = 1.0);
    // 0..1, default 1.
    static void setGroupVolume(SoundGroup group, double volume);
    static double groupVolume(SoundGroup group);

    // Offline output: every sample mixed since it opened (stereo, interleaved).
    static const Pcm& offlineMix();
    // Sounds playing now (sources and one-shots, held ones included).
    static int playingCount();

    // The runtime calls this once at the end of every frame.
    static void endFrame();
};

// A sound on an object: looping or not, with a volume and pitch that code may change every frame.
// Spatial sources sit at their object and are heard from the listener (louder when near);
// others play at the listener. Switching the component or its object off stops it.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::string sound;  // loaded sound name
    SoundGroup group = SoundGroup::Effects;
    bool loop = false;
    bool spatial = false;
    double volume = 1.0;        // 0..1
    double pitch = 1.0;         // > 0; 2 is an octave up
    bool playOnEnable = false;  // starts whenever the component and its object come on

    // Starts from the beginning (again, when playing).
    void play();
    void stop();
    bool isPlaying() const;

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    int voice_ = -1;                // slot in the mixer's voice table; -1 while silent
    std::uint64_t generation_ = 0;  // the output the voice belongs to
};

}  // namespace engine
