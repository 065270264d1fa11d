/*
 * Registers two scene builders and defines the behaviours they create. In the first scene one
 * object runs a countdown routine beside a repeating heartbeat. The routine counts 3, 2, 1, stops
 * game time, waits in real time, restores the time scale and loads the second scene by name, so
 * the names given to load() and addToBuild() must match.
 */
#include "app/demo_scene.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace demo {

namespace {

// Counts down in scaled time, pauses the game for a second of real time, then moves on.
class Countdown : public engine::Behaviour {
public:
    void start() override {
        engine::Log::write("Countdown starts");
        startRoutine(run());
        invokeRepeating("heartbeat", 1.0, 1.0, [] { engine::Log::write("heartbeat"); });
    }

private:
    engine::Routine run() {
        for (int left = 3; left > 0; --left) {
            engine::Log::write("Countdown " + std::to_string(left));
            co_await engine::WaitSeconds{1.0};
        }
        engine::Log::write("Pausing the game for one second of real time");
        engine::Time::setTimeScale(0.0);
        // This wait has to use real time: at time scale 0 a WaitSeconds would never finish, and
        // the routine would never reach the line that restores the scale.
        co_await engine::WaitRealSeconds{1.0};
        engine::Time::setTimeScale(1.0);
        engine::Log::write("Loading the second scene");
        engine::SceneManager::load("DemoSecond");
    }
};

class Greeter : public engine::Behaviour {
public:
    void awake() override { engine::Log::write("Second scene awake"); }
    void onDestroy() override { engine::Log::write("Second scene ends"); }
};

}  // namespace

void addScenes() {
    engine::SceneManager::addToBuild(0, "Demo", [](engine::Scene&) {
        engine::createObject("Countdown")->addComponent<Countdown>();
    });
    engine::SceneManager::addToBuild(1, "DemoSecond", [](engine::Scene&) {
        engine::createObject("Greeter")->addComponent<Greeter>();
    });
}

}  // namespace demo
