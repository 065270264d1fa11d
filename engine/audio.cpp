/*
 * Turns play requests into OpenAL sources and keeps them in step with volume, pitch, time scale
 * and camera. One process-wide state holds the output, the decoded buffers by name and a table of
 * voice slots. A play call fills a slot, and endFrame frees finished one-shots, reapplies gain and
 * pitch, holds or resumes effects, and renders last when offline. An AudioSource keeps its slot
 * number together with the generation of the output that issued it, and checks both before
 * touching the slot. An output must be open before sounds are loaded, and closing it drops the
 * buffers.
 */
#include "engine/audio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/time.h"

namespace engine {

namespace {

// Spatial sources: full volume within this distance of the listener (metres), half at twice it.
constexpr float kReferenceDistance = 12.0f;
// The clamped distance model stops fading here, so a spatial source keeps a distance factor of 12
// / 300 = 0.04 however far away it is.
constexpr float kMaxDistance = 300.0f;

// One slot of the voice table. Volume and pitch hold the caller's own values, before group,
// listener and time scale, so applyMix can recompute from them each frame without the factors
// piling up.
struct Voice {
    ALuint source = 0;
    bool used = false;
    bool oneShot = false;
    bool held = false;  // paused by the time scale, to go on when the game does
    SoundGroup group = SoundGroup::Effects;
    double volume = 1.0;
    double pitch = 1.0;
};

struct AudioState {
    AudioOutput output = AudioOutput::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::uint64_t generation = 0;
    // The transparent comparison lets a string_view be looked up without building a std::string.
    std::map<std::string, ALuint, std::less<>> buffers;
    std::vector<Voice> voices;
    // Indexed by the numeric value of SoundGroup, so a new group needs another element here.
    std::array<double, 4> groupVolumes{1.0, 1.0, 1.0, 1.0};
    Pcm mix;
    // Counted on the real-time clock's scale, not from the start of the mix: it begins at the
    // frame number of the moment the output opened.
    std::int64_t mixedFrames = 0;
    std::vector<float> block;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// Process-wide, so a source of an earlier output never names a voice of a later one.
std::uint64_t nextGeneration = 1;

// Closing comes first, because overwriting the state would lose the handles of an open device and
// context.
const bool registered = ProcessState::add([] {
    Audio::close();
    state() = AudioState{};
});

// Our axes are left-handed (Z forward), OpenAL's right-handed (-Z forward).
std::array<float, 3> toAl(Vec3 v) { return {float(v.x), float(v.y), float(-v.z)}; }

bool effectsHeld() { return Time::timeScale() < kHoldBelowTimeScale; }

// Time scale 1 gives 1.0, 0.5 gives 0.75 and 0 gives 0.5. The clamp keeps a time scale above 1
// from raising the pitch.
double effectsPitch() {
    const double scale = std::clamp(Time::timeScale(), 0.0, 1.0);
    return 1.0 - kSlowMotionPitchDrop * (1.0 - scale);
}

// Cues bypass the listener volume and so do not get its 0 while covered; the covered state has to
// be tested for them here.
double listenerGain(SoundGroup group) {
    if (group == SoundGroup::Cue) return Application::isCovered() ? 0.0 : 1.0;
    return Application::listenerVolume();
}

// Pushes the voice's gain and pitch as the listener, the group and the time scale make them.
void applyMix(const Voice& voice) {
    // The factors multiply: volume 0.8, group 0.5 and listener 0.5 give 0.2. The clamp below means
    // a large volume can make up for a low group but cannot amplify past 1, and the pitch floor
    // keeps the value above zero as OpenAL requires.
    const double gain = voice.volume * state().groupVolumes[std::size_t(voice.group)] * listenerGain(voice.group);
    const double pitch = voice.pitch * (voice.group == SoundGroup::Effects ? effectsPitch() : 1.0);
    alSourcef(voice.source, AL_GAIN, float(std::clamp(gain, 0.0, 1.0)));
    alSourcef(voice.source, AL_PITCH, float(std::max(pitch, 0.01)));
}

// The value starts as AL_STOPPED, so a failed query reads as a finished sound.
ALint sourceState(ALuint source) {
    ALint value = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
}

// A voice slot with a new source; -1 when no source can be made (the library's limit).
int startVoice(std::string_view sound, SoundGroup group, double volume, double pitch, bool loop, bool oneShot) {
    AudioState& s = state();
    if (s.output == AudioOutput::None) return -1;
    const auto buffer = s.buffers.find(sound);
    if (buffer == s.buffers.end()) return -1;
    ALuint source = 0;
    // Clears an error left by an earlier call, so that the check below sees only the result of
    // alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_BUFFER, ALint(buffer->second));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Relative to the listener at offset zero means heard at the listener. AudioSource::lateUpdate
    // changes this for spatial sources.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    // Reuses the first free slot and grows the table only when there is none. Slots are not erased
    // while the output is open, so the numbers held by AudioSource stay valid.
    auto slot = std::find_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return !v.used; });
    if (slot == s.voices.end()) slot = s.voices.insert(s.voices.end(), Voice{});
    *slot = Voice{source, true, oneShot, false, group, volume, pitch};
    // Applied before playback starts, so the first samples already have the right gain and pitch.
    applyMix(*slot);
    // A game sound started while the game stands still waits for it.
    if (group == SoundGroup::Effects && effectsHeld())
        slot->held = true;
    else
        alSourcePlay(source);
    return int(slot - s.voices.begin());
}

// Empties the slot but leaves it in the table, since removing it would shift the numbers of later
// voices. The index must name a used voice of the open output.
void releaseVoice(int index) {
    Voice& voice = state().voices[std::size_t(index)];
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice = Voice{};
}

void renderOffline() {
    AudioState& s = state();
    const int rate = s.mix.sampleRate;
    // The target comes from the total time, so rounding does not build up. At 22050 Hz with 16 ms
    // frames from zero, the totals 353, 706 and 1058 give blocks of 353, 353 and 352 frames.
    const auto target = std::int64_t(std::llround(Time::realtimeSinceStartup() * rate));
    const std::int64_t frames = target - s.mixedFrames;
    if (frames <= 0) return;
    // Two floats per stereo frame, while the render call counts frames.
    s.block.resize(std::size_t(frames) * 2);
    alcRenderSamplesSOFT(s.device, s.block.data(), ALCsizei(frames));
    // Summed voices can pass full scale: 1.5 would become about 49150 and is clamped to 32767
    // instead of wrapping round.
    for (const float sample : s.block)
        s.mix.samples.push_back(std::int16_t(std::clamp(std::lround(sample * 32767.0f), -32768L, 32767L)));
    s.mixedFrames = target;
}

// Takes over the device: on failure it is closed here, so callers must not close it again. The
// state is written only after success, which leaves the output at None otherwise.
Status openContext(ALCdevice* device, const ALCint* attributes, AudioOutput output) {
    AudioState& s = state();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the sound mixer could not start");
    }
    s.device = device;
    s.context = context;
    s.output = output;
    s.generation = nextGeneration++;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return done();
}

}  // namespace

Result<std::string> Audio::openDevice() {
    close();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return fail("no sound device could be opened");
    // The name belongs to the device, so it is copied before openContext, which may close the
    // device and still leaves the name needed for the error text.
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    const std::string deviceName = name ? name : "the default device";
    if (const Status opened = openContext(device, nullptr, AudioOutput::Device); !opened)
        return fail(opened.error() + " on " + deviceName);
    return deviceName;
}

Status Audio::openOffline(const OfflineAudioSettings& settings) {
    close();
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return fail("the offline mixer is not available");
    if (!alcIsRenderFormatSupportedSOFT(device, settings.sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return fail("the offline mixer cannot render " + std::to_string(settings.sampleRate) + " Hz");
    }
    // Float samples, converted here: integer output would be dithered, and silence would not be
    // digital silence.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 settings.sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (const Status opened = openContext(device, attributes, AudioOutput::Offline); !opened) return opened;
    AudioState& s = state();
    // A new recording starts here. close() does not clear the mix, so offlineMix() can still be
    // read after closing.
    s.mix = Pcm{settings.sampleRate, 2, {}};
    // Starting from the current time leaves out what passed before opening: opened at 2 s and
    // 22050 Hz, counting begins at 44100.
    s.mixedFrames = std::int64_t(std::llround(Time::realtimeSinceStartup() * settings.sampleRate));
    return done();
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source,
// and both go while the context is current. Group volumes and the generation number are kept.
void Audio::close() {
    AudioState& s = state();
    if (s.output == AudioOutput::None) return;
    for (int i = 0; i < int(s.voices.size()); ++i)
        if (s.voices[std::size_t(i)].used) releaseVoice(i);
    s.voices.clear();
    for (const auto& [name, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
    s.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.output = AudioOutput::None;
}

AudioOutput Audio::output() { return state().output; }

int Audio::loadSounds(const std::filesystem::path& folder) {
    AudioState& s = state();
    if (s.output == AudioOutput::None) return 0;
    const std::filesystem::path where = Files::folder(Folder::Assets) / folder;  // an absolute folder stays
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(where, error))
        if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    if (error) Log::write("audio: no sounds in " + folder.string() + ": " + error.message());
    // Directory order is unspecified; sorting makes the load and log order repeatable.
    std::sort(names.begin(), names.end());
    int loaded = 0;
    for (const std::string& name : names) {
        const std::filesystem::path file = folder / (name + ".wav");
        std::ifstream in(where / (name + ".wav"), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto pcm = in.bad() ? Result<Pcm>(fail("cannot be read")) : decodeWav(bytes);
        if (!pcm) {
            Log::write("audio: " + file.string() + " skipped: " + pcm.error());
            continue;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the decoded data may go at the end of this pass.
        alBufferData(buffer, pcm->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm->samples.data(),
                     ALsizei(pcm->samples.size() * sizeof(std::int16_t)), pcm->sampleRate);
        if (const auto old = s.buffers.find(name); old != s.buffers.end()) alDeleteBuffers(1, &old->second);
        s.buffers[name] = buffer;
        ++loaded;
    }
    return loaded;
}

bool Audio::hasSound(std::string_view name) { return state().buffers.contains(name); }

// The slot number is not kept, as endFrame frees the voice once it has stopped.
void Audio::playOneShot(std::string_view name, double volume, SoundGroup group, double pitch) {
    startVoice(name, group, volume, pitch, false, true);
}

// Only stored here; voices already playing take it up at their next applyMix.
void Audio::setGroupVolume(SoundGroup group, double volume) {
    state().groupVolumes[std::size_t(group)] = std::clamp(volume, 0.0, 1.0);
}

double Audio::groupVolume(SoundGroup group) { return state().groupVolumes[std::size_t(group)]; }

const Pcm& Audio::offlineMix() { return state().mix; }

// Counts used slots, so a sound that has ended still counts until endFrame or its AudioSource
// frees the slot.
int Audio::playingCount() {
    const auto& voices = state().voices;
    return int(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.used; }));
}

void Audio::endFrame() {
    AudioState& s = state();
    if (s.output == AudioOutput::None) return;
    // While covered, or without a main camera, the listener stays where it last was.
    if (const Camera* camera = Application::isCovered() ? nullptr : Camera::main()) {
        const Transform& view = camera->transform();
        const auto position = toAl(view.position());
        const auto at = toAl(view.forward());
        const auto up = toAl(view.up());
        // OpenAL expects the forward vector first, then the up vector.
        const float orientation[] = {at[0], at[1], at[2], up[0], up[1], up[2]};
        alListenerfv(AL_POSITION, position.data());
        alListenerfv(AL_ORIENTATION, orientation);
    }
    const bool hold = effectsHeld();
    for (int i = 0; i < int(s.voices.size()); ++i) {
        Voice& voice = s.voices[std::size_t(i)];
        if (!voice.used) continue;
        // Only one-shots are freed here. An AudioSource still holds its slot number and must free
        // the slot itself, or another sound could take it over.
        if (voice.oneShot && !voice.held && sourceState(voice.source) == AL_STOPPED) {
            releaseVoice(i);
            continue;
        }
        applyMix(voice);
        if (voice.group != SoundGroup::Effects) continue;
        // Only a source that is really playing becomes held. Marking an ended one would make it
        // count as playing and start again from the beginning on release.
        if (hold && !voice.held && sourceState(voice.source) == AL_PLAYING) {
            alSourcePause(voice.source);
            voice.held = true;
        } else if (!hold && voice.held) {
            // Resumes a paused source where it stopped, and starts one that was created during the
            // hold.
            alSourcePlay(voice.source);
            voice.held = false;
        }
    }
    // Rendering follows the loop so that this block already has the new gains, pitches and holds.
    if (s.output == AudioOutput::Offline) renderOffline();
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { stop(); }

void AudioSource::play() {
    stop();
    // Sound, group and loop are read only here; changing them takes effect at the next play().
    // Volume, pitch and spatial are followed by lateUpdate, called below to place the voice at
    // once.
    voice_ = startVoice(sound, group, volume, pitch, loop, false);
    generation_ = state().generation;
    lateUpdate();
}

// After a reopen, slot 3 of generation 1 may be someone else's slot 3 in generation 2, so an
// outdated number is only forgotten. The output test is needed too, since close() empties the
// table without changing the generation.
void AudioSource::stop() {
    if (voice_ >= 0 && generation_ == state().generation && state().output != AudioOutput::None) releaseVoice(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0 || generation_ != state().generation || state().output == AudioOutput::None) return false;
    const Voice& voice = state().voices[std::size_t(voice_)];
    // A held voice counts as playing because it will go on later.
    return voice.held || sourceState(voice.source) != AL_STOPPED;
}

void AudioSource::lateUpdate() {
    if (voice_ < 0) return;
    // Frees the slot of a sound that ran out, and forgets a voice whose output was closed.
    if (!isPlaying()) {
        stop();
        return;
    }
    Voice& voice = state().voices[std::size_t(voice_)];
    voice.volume = volume;
    voice.pitch = pitch;
    applyMix(voice);
    alSourcei(voice.source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    const auto position = spatial ? toAl(transform().position()) : std::array<float, 3>{0.0f, 0.0f, 0.0f};
    alSource3f(voice.source, AL_POSITION, position[0], position[1], position[2]);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

// The voice is released, not paused, so switching on again starts from the beginning, and only
// with playOnEnable.
void AudioSource::onDisable() { stop(); }

}  // namespace engine
