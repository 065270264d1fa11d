// The cost of the game's sound: mixing with every sound playing, as a share of a gameplay frame,
// and loading every sound at start-up.
//
// gameplayFrame: one headless frame (one 0.02 s physics step) of level 12's gameplay scene with
// the autopilot driving, without sound: the reference. gameplayFrameHeard: the same frame with
// the offline mix open, the scene's own sources playing (engine note, driving music) and every
// other sound of the game looping beside them; what it costs above gameplayFrame is the mixing.
// mixFrame: the mix alone, every sound looping: frames of a scene with nothing else in it, 882
// samples each. The ratios after the table give the mix's share of a gameplay frame.
// loadEverySound: reading and decoding every sound file into the mixer, as the game does once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/fresh_runs.h"
#include "bench/ratios.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "game/progress.h"
#include "scenes/build_list.h"

namespace {

constexpr int kLevel = 12;
constexpr int kGameplayScene = 5;
constexpr int kSteps = 250;  // 5 s of driving per iteration
constexpr double kStep = 0.02;
const char* const kSounds[] = {"engine0", "engine1", "engine2", "engine3",    "engine4",
                               "squeal",  "land",    "boost",   "spike",      "fanfare",
                               "tick",    "fail",    "click",   "music_menu", "music_drive"};

// Every sound of the game looping on a source of its own, on one object.
void playEverySound() {
    engine::Object* object = engine::createObject("EverySound");
    for (const char* sound : kSounds) {
        auto* source = object->addComponent<engine::AudioSource>();
        source->sound = sound;
        source->loop = true;
        source->play();
    }
}

// A fresh run of the game on level 12 with the tip already seen, in a scratch data folder; heard
// or not.
class GameplayRun {
public:
    explicit GameplayRun(bool heard) {
        folder_ = std::filesystem::temp_directory_path() / ("audio_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        runtime_ =
            std::make_unique<engine::Runtime>(engine::RuntimeSettings{}, std::make_unique<engine::VirtualClock>(kStep));
        engine::Files::configure({.assetFolder = STUNT_ASSET_SOURCES, .dataFolder = folder_});
        if (heard) {
            (void)engine::Audio::openOffline({});
            engine::Audio::loadSounds(STUNT_SOUND_FOLDER);
        }
        (void)engine::Prefs::open(folder_ / engine::kPrefsFileName);
        engine::Prefs::setInt(game::keys::kLevelNumber, kLevel);
        engine::Prefs::setInt(game::keys::kModel, 0);
        engine::Prefs::setInt(game::keys::kTip, 1);
        scenes::addBuildList();
        runtime_->start(kGameplayScene);
        runtime_->step();
        engine::Ui::press("ModleSelctionBtn");
        game::Autopilot::engage(true);
        if (heard) playEverySound();
        runtime_->step();
    }
    ~GameplayRun() {
        runtime_.reset();
        engine::Prefs::close();
        std::filesystem::remove_all(folder_);
    }
    void frame() { runtime_->step(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

void gameplayFrame(benchmark::State& state) {
    bench::timeFreshRuns(
        state, kSteps, "frame", [] { return std::make_unique<GameplayRun>(false); },
        [](GameplayRun& run) { run.frame(); });
}

void gameplayFrameHeard(benchmark::State& state) {
    bench::timeFreshRuns(
        state, kSteps, "frame", [] { return std::make_unique<GameplayRun>(true); },
        [](GameplayRun& run) { run.frame(); });
}

// A scene of nothing but every sound looping, mixed offline.
class MixRun {
public:
    MixRun() : runtime_({}, std::make_unique<engine::VirtualClock>(kStep)) {
        (void)engine::Audio::openOffline({});
        engine::Audio::loadSounds(STUNT_SOUND_FOLDER);
        engine::SceneManager::addToBuild(0, "EverySound", [](engine::Scene&) { playEverySound(); });
        runtime_.start(0);
    }
    void frame() { runtime_.step(); }

private:
    engine::Runtime runtime_;
};

void mixFrame(benchmark::State& state) {
    bench::timeFreshRuns(
        state, kSteps, "frame", [] { return std::make_unique<MixRun>(); }, [](MixRun& run) { run.frame(); });
}

void loadEverySound(benchmark::State& state) {
    engine::Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        (void)engine::Audio::openOffline({});
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::Audio::loadSounds(STUNT_SOUND_FOLDER));
        state.PauseTiming();
        engine::Audio::close();
        state.ResumeTiming();
    }
}

}  // namespace

// The mix's share of a gameplay frame, alone and inside the heard frame.
const bool kCompared =
    bench::compare("mixFrame", "gameplayFrame") && bench::compare("gameplayFrameHeard", "gameplayFrame");

BENCHMARK(gameplayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(gameplayFrameHeard)->Unit(benchmark::kMicrosecond);
BENCHMARK(mixFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadEverySound)->Unit(benchmark::kMillisecond);
