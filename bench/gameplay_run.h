// GameplayRun: a fresh headless run of the game's gameplay scene on one level, in a scratch data
// folder of its own: the level picked, car model 0 confirmed in the garage, the tip already seen
// and the autopilot driving. Each frame() is one headless frame of one physics step. The hooks let
// a benchmark add to the run: before the scene starts (open the sound mix) and once the car drives
// (start more sources).
//
//     bench::GameplayRun run("level_frame_bench", 12, 0.02);
//     for (int i = 0; i < 250; ++i) run.frame();
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "game/progress.h"
#include "scenes/build_list.h"

namespace bench {

struct GameplayHooks {
    std::function<void()> beforeStart;  // after the data folder is set up, before the scene starts
    std::function<void()> whenDriving;  // once the autopilot has the car
};

class GameplayRun {
public:
    static constexpr int kGameplayScene = 5;

    GameplayRun(const std::string& name, int level, double step, const GameplayHooks& hooks = {}) {
        folder_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        runtime_ =
            std::make_unique<engine::Runtime>(engine::RuntimeSettings{}, std::make_unique<engine::VirtualClock>(step));
        engine::Files::configure({.assetFolder = STUNT_ASSET_SOURCES, .dataFolder = folder_});
        if (hooks.beforeStart) hooks.beforeStart();
        (void)engine::Prefs::open(folder_ / engine::kPrefsFileName);
        engine::Prefs::setInt(game::keys::kLevelNumber, level);
        engine::Prefs::setInt(game::keys::kModel, 0);
        engine::Prefs::setInt(game::keys::kTip, 1);
        scenes::addBuildList();
        runtime_->start(kGameplayScene);
        runtime_->step();
        engine::Ui::press("ModleSelctionBtn");
        game::Autopilot::engage(true);
        if (hooks.whenDriving) hooks.whenDriving();
        runtime_->step();
    }
    ~GameplayRun() {
        runtime_.reset();
        engine::Prefs::close();
        std::filesystem::remove_all(folder_);
    }
    GameplayRun(const GameplayRun&) = delete;
    GameplayRun& operator=(const GameplayRun&) = delete;

    void frame() { runtime_->step(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace bench
