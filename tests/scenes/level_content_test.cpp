// The trigger content the gameplay scene builds from the track descriptions: fall volumes that
// never reach the road, spike strips that fail the level every time it is played, spawn points
// the car reset brings the car back to, and the finish at the end point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/fail_script.h"
#include "game/game_play.h"
#include "game/level_setup.h"
#include "game/parkingbar_script.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "scenes/build_list.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

// Runs the real gameplay scene on the source assets, with the data folder of the test. SetUp()
// stores the "tip" preference, which skips the controls tip, and registers the scenes, so both are
// in place before drive() starts one.
class LevelContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
        engine::Prefs::setInt("tip", 1);
        scenes::addBuildList();
    }
    // The gameplay scene of `level`, driving.
    void drive(int level) {
        // Stored before the start, because the scene builds its level from this preference. The
        // button press then chooses the mode and begins the drive.
        engine::Prefs::setInt("level_number", level);
        runtime().start(5);
        stepFrames(2);
        ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
        stepFrames(2);
        play = engine::findComponent<Game_Play>();
        car = play->CarModle[0].get();
    }
    // Both pointers are borrowed from the scene and null until drive(). They have to be looked up
    // again once a restart has built a new scene.
    Game_Play* play = nullptr;
    engine::Object* car = nullptr;
};

class FallVolumeTest : public LevelContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(FallVolumeTest, LieUnderTheRoadAndNeverReachIt) {
    const int level = GetParam();
    drive(level);
    const auto line = game::TrackLines::of(game::levelSetup(level)->levelObject);
    ASSERT_TRUE(line);
    int boxes = 0;
    int volumes = 0;
    // A level may set its own boundary height; the common one applies where it does not.
    const double boundary = game::levelSetup(level)->boundaryY.value_or(game::kBoundaryHeight);
    for (FailScript* fall : engine::findComponents<FailScript>()) {
        // Other objects can carry a FailScript too, so the count and the checks are kept to the
        // one named "Fall".
        if (fall->object().name() != "Fall") continue;
        ++volumes;
        EXPECT_TRUE(fall->FailPanel && fall->FailText && fall->rcpanel && fall->rccam);
        for (auto* box : fall->object().getComponents<physics::BoxCollider>()) {
            ++boxes;
            EXPECT_TRUE(box->isTrigger());
            // Takes the centre as a world position, which fits a volume whose object sits
            // unrotated and unscaled at the origin. A centre height of -10 with a height of 4
            // gives a box from -12 to -8.
            const Vec3 low = box->center - box->size * 0.5;
            const Vec3 high = box->center + box->size * 0.5;
            EXPECT_GT(low.y, boundary) << "clear of the boundary's volume, so a fall fails once";
            for (const game::LinePoint& p : line->points()) {
                // Asks for 3 m of clearance above and below each road point. With a box from -12
                // to -8, a point at -6 counts as inside, since -9 is below -8, while one at -4
                // reaches down to -7 and is clear.
                const bool inside = p.position.x > low.x && p.position.x < high.x && p.position.z > low.z &&
                                    p.position.z < high.z && p.position.y + 3.0 > low.y && p.position.y - 3.0 < high.y;
                ASSERT_FALSE(inside) << "level " << level << ": road at " << p.distance << " m meets a fall box";
            }
        }
    }
    EXPECT_EQ(volumes, 1) << "one volume: a fall where two stretches overlap fails once";
    EXPECT_GT(boxes, 10) << "under the opening stretch at least";
}

// The end of the range is excluded, so this runs levels 0 to 14.
INSTANTIATE_TEST_SUITE_P(Levels, FallVolumeTest, ::testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(LevelContentTest, TheSpikesFailTheLevelEveryTimeItIsPlayed) {
    // The first round starts the level afresh and the second goes through the restart button.
    // Hitting the strip switches it off, so the second round shows that a restart brings it back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt == 0)
            drive(10);
        else {
            ASSERT_TRUE(engine::Ui::press("OnRestart"));
            stepFrames(3);
            // The fail panel left the scale at 0.001; normal speed is set again so that the scaled
            // waits below can finish.
            engine::Time::setTimeScale(1.0);
            ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
            stepFrames(2);
            play = engine::findComponent<Game_Play>();
            car = play->CarModle[0].get();
        }
        engine::Object* spikes = engine::findObject("Spikes");
        ASSERT_NE(spikes, nullptr);
        EXPECT_EQ(spikes->tag(), "Sspikes");
        // The car, rolling, just before the strip.
        const Vec3 along = spikes->transform().forward();
        // At 15 m/s the 5 m to the strip take about a third of a second, well within the 5 s
        // allowed below. The 0.3 lifts the car off the road surface.
        car->transform().setPosition(spikes->transform().position() - along * 5.0 + Vec3(0.0, 0.3, 0.0));
        car->transform().setRotation(spikes->transform().rotation());
        car->getComponent<physics::Rigidbody>()->setVelocity(along * 15.0);
        ASSERT_TRUE(stepUntil([] { return engine::findObject("FailText") != nullptr; }, 5.0));
        EXPECT_FALSE(spikes->activeSelf());
        EXPECT_FALSE(play->RcPanel->activeSelf());
        const auto asked = [this] {
            return std::count_if(traceLines().begin(), traceLines().end(),
                                 [](const std::string& line) { return line.ends_with("\tmediation\task showAd gp"); });
        };
        // Counted between the fail text and the fail panel, because the request for the ad comes
        // with the panel. The lambda counts the whole trace anew at each call, so earlier requests
        // cancel out.
        const auto before = asked();
        stepScaled(5.1);
        EXPECT_NE(engine::findObject("FailPanel"), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.001);
        EXPECT_EQ(asked(), before + 1) << "the fail panel asks for the gp interstitial";
    }
}

TEST_F(LevelContentTest, ACarResetReturnsToTheLastSpawnPointPassed) {
    drive(1);
    engine::Object* spawn = engine::findObject("Spawn");
    ASSERT_NE(spawn, nullptr);
    car->transform().setPosition(spawn->transform().position());
    // A short step lets the physics notice that the car is inside the spawn trigger.
    stepScaled(0.1);
    // Moves the car far aside and down, with no step before the reset, so that no fall volume can
    // end the level in between.
    car->transform().setPosition(spawn->transform().position() + Vec3(40.0, -30.0, 0.0));
    ASSERT_TRUE(engine::Ui::press("Reset_car"));
    EXPECT_EQ(car->transform().position(), spawn->transform().position());
}

TEST_F(LevelContentTest, TheFinishWaitsAtTheEndPointWithItsPanelsOff) {
    drive(3);
    auto* finish = play->Endpoint->getComponent<ParkingbarScript>();
    ASSERT_NE(finish, nullptr);
    // Compared exactly: the finish takes its place straight from the level's setup, without an
    // offset.
    EXPECT_EQ(play->Endpoint->transform().position(), game::levelSetup(3)->endPoint);
    for (const auto* panel :
         {&finish->PointsPanel, &finish->CompletePanel, &finish->RateusPanel, &finish->finalCam, &finish->shashka})
        EXPECT_FALSE((*panel)->activeSelf());
    EXPECT_GE(finish->TimeSlider->maxValue, 100.0);
    EXPECT_GE(finish->StuntsSlider->maxValue, 149.0);
    EXPECT_GE(finish->BonusSlider->maxValue, 49.0);
}

}  // namespace
