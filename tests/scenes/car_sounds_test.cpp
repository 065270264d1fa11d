// A car heard as a player hears it: the mix of a car on the level's road, rendered offline. Each
// car model idles on its own note, a landing after a drop thumps above the engine, tyres sliding
// sideways squeal, and slow motion lowers the note.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/car_models.h"
#include "game/level_setup.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "scenes/car_builder.h"
#include "scenes/gameplay_scene.h"
#include "scenes/track_builder.h"
#include "tests/support/headless_test.h"
#include "tests/support/sound_measure.h"

namespace {

using testing_support::bandLevel;
using testing_support::dominantFrequency;
using testing_support::peak;

// Builds one car on level 0's road in a headless run, renders the mix offline and judges it by
// measured pitch, peak and band level, so a sound counts only if it can be heard in the result.
// SetUp opens the offline output and loads the sounds before a test builds its scene. The tests
// share car_, and cut windows out of the recording by the real-time clock, so positions in the mix
// are taken to match realtimeSinceStartup.
class CarSoundsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
        ASSERT_TRUE(engine::Audio::openOffline({}).ok());
        ASSERT_GT(engine::Audio::loadSounds(STUNT_SOUND_FOLDER), 10);
    }

    // Level 0's road and car `model` standing `height` metres above its start.
    void buildCarOnRoad(int model, double height) {
        // The lambda builds nothing until the scene at index 0 opens, so car_ is null before that.
        engine::SceneManager::addToBuild(0, "Drive", [this, model, height](engine::Scene&) {
            scenes::buildLevel(game::levelSetup(0)->levelObject, engine::createObject("Levels"))->setActive(true);
            engine::Object* start = engine::createObject("Start");
            start->transform().setPosition(scenes::kStartPosition + engine::Vec3(0.0, height, 0.0));
            start->transform().setEulerAngles({0.0, scenes::kStartYaw, 0.0});
            car_ = scenes::buildCar(model, start);
            car_->setActive(true);
        });
        runtime().start(0);
    }

    bool grounded() const {
        // One wheel on the road is enough, so a car counts as airborne only once all four are off
        // it.
        const auto* v = car_->getComponent<physics::VehicleController>();
        return v->groundedFL || v->groundedFR || v->groundedRL || v->groundedRR;
    }

    // The mix since `from` seconds, one channel.
    static testing_support::Sound mixSince(double from) {
        testing_support::Sound mix = testing_support::toSound(engine::Audio::offlineMix());
        // The right side is worked out on the full recording before the assignment replaces the
        // samples, so seconds() still gives the whole length here.
        mix.samples = mix.between(from, mix.seconds());
        return mix;
    }

    engine::Object* car_ = nullptr;
};

TEST_F(CarSoundsTest, EachCarModelIdlesOnItsOwnNote) {
    std::set<int> notes;
    for (int model = 0; model < game::kCarModelCount; ++model) {
        freshLaunch();
        // After a fresh launch the output is opened and the sounds loaded again, as SetUp did for
        // the first launch only.
        ASSERT_TRUE(engine::Audio::openOffline({}).ok());
        engine::Audio::loadSounds(STUNT_SOUND_FOLDER);
        buildCarOnRoad(model, 0.0);
        stepReal(1.0);
        const double started = engine::Time::realtimeSinceStartup();
        stepReal(0.5);
        const testing_support::Sound mix = mixSince(started);
        const int note = int(dominantFrequency(mix.samples, mix.sampleRate, 40, 300));
        // Notes are cut to whole hertz and must differ by at least 5: 80 and 85 pass, 80 and 84
        // fail.
        EXPECT_TRUE(std::none_of(notes.begin(), notes.end(), [note](int other) { return std::abs(other - note) < 5; }))
            << "model " << model << " idles at " << note << " Hz, as another model does";
        notes.insert(note);
    }
}

TEST_F(CarSoundsTest, ALandingAfterADropThumpsAboveTheEngine) {
    buildCarOnRoad(0, 3.0);
    stepFrames(2);
    // Waiting for the air first makes the next wait mean a landing, not a car that stood on the
    // road all along.
    ASSERT_TRUE(stepUntil([this] { return !grounded(); }, 1.0));
    ASSERT_TRUE(stepUntil([this] { return grounded(); }, 3.0)) << "the car never landed";
    const double landed = engine::Time::realtimeSinceStartup();
    stepReal(0.3);
    const testing_support::Sound mix = testing_support::toSound(engine::Audio::offlineMix());
    // With a landing at 2.0 s the windows are 1.6 to 1.95 and 1.95 to 2.2. The 0.05 s before the
    // detected contact goes to the landing, so an early thump cannot raise the engine's level.
    const double inTheAir = peak(mix.between(landed - 0.4, landed - 0.05));
    const double landing = peak(mix.between(landed - 0.05, landed + 0.2));
    EXPECT_GT(landing, 2.0 * inTheAir) << "engine alone " << inTheAir << ", landing " << landing;
}

TEST_F(CarSoundsTest, TyresSlidingSidewaysSqueal) {
    buildCarOnRoad(0, 0.0);
    stepReal(1.0);
    const testing_support::Sound standing = mixSince(engine::Time::realtimeSinceStartup() - 0.25);
    auto* body = car_->getComponent<physics::Rigidbody>();
    // The push is along the car's own right side, so the tyres slip sideways without any throttle.
    body->setVelocity(car_->transform().right() * 9.0);
    stepReal(0.3);
    const testing_support::Sound sliding = mixSince(engine::Time::realtimeSinceStartup() - 0.25);
    // The squeal's whistle, about 1100 Hz, comes in far above what the engine has there.
    const double whistle = bandLevel(sliding.samples, sliding.sampleRate, 1050, 1150);
    EXPECT_GT(whistle, 10.0 * bandLevel(standing.samples, standing.sampleRate, 1050, 1150));
    EXPECT_NEAR(dominantFrequency(sliding.samples, sliding.sampleRate, 600, 3000), 1100.0, 60.0);
}

TEST_F(CarSoundsTest, SlowMotionLowersTheEngineNote) {
    buildCarOnRoad(0, 0.0);
    stepReal(1.0);
    // The note over half a second, from the frame after a change.
    const auto noteNow = [this] {
        // At 60 frames a second, 30 frames fill the half second measured, and the extra one lets a
        // new time scale take effect first.
        stepFrames(31);
        const testing_support::Sound heard = mixSince(engine::Time::realtimeSinceStartup() - 0.5);
        return dominantFrequency(heard.samples, heard.sampleRate, 40, 300);
    };
    const double normal = noteNow();
    engine::Time::setTimeScale(0.3);
    const double slow = noteNow();
    // The pitch falls in proportion to the slowing: at scale 0.3 it has lost 0.7 of the full drop,
    // so a drop of 0.5 would give a ratio of 0.65.
    EXPECT_NEAR(slow / normal, 1.0 - engine::kSlowMotionPitchDrop * 0.7, 0.03) << normal << " Hz, then " << slow;
}

}  // namespace
