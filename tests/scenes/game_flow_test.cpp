// A whole first game from a fresh data folder, through the buttons a player presses: the menu,
// level 0, the garage after the loading wait, model 0 confirmed, the tip and the start of
// driving; the persisted keys checked at each step.
#include <gtest/gtest.h>

#include <utility>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/game_play.h"
#include "scenes/build_list.h"
#include "tests/support/headless_test.h"

namespace {

class GameFlowTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        useSourceAssets();
    }
    // The level tracks are read from the asset folder's sources.
    void useSourceAssets() {
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
    }
};

TEST_F(GameFlowTest, AFirstGameFromTheMenuToDriving) {
    scenes::addBuildList();
    runtime().start(4);
    stepFrames(1);
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500);
    EXPECT_EQ(engine::Prefs::getInt("Reward"), 1);
    EXPECT_EQ(engine::Prefs::getInt("compare"), 0);
    EXPECT_EQ(engine::Ui::textOf("Cashin"), "500");

    ASSERT_TRUE(engine::Ui::press("OnPlay"));
    EXPECT_FALSE(engine::Ui::press("LevelSelection", 1)) << "level 1 is locked";
    ASSERT_TRUE(engine::Ui::press("LevelSelection", 0));
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 0);
    stepScaled(9.9);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "GUI");
    stepScaled(0.2);
    ASSERT_EQ(engine::SceneManager::activeScene()->name(), "GamePlay");
    stepFrames(1);

    auto* play = engine::findComponent<Game_Play>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(engine::Ui::textOf("Cash"), " 500");
    ASSERT_TRUE(engine::findObject("Level0")) << "level 0's track is built";
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    EXPECT_EQ(engine::Prefs::getInt("MNum"), 0);
    EXPECT_EQ(engine::Prefs::getInt("tip"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.02);
    EXPECT_TRUE(engine::findObject("TipPanel"));
    ASSERT_TRUE(engine::Ui::press("game_start"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(engine::findObject("RcPanel") && engine::findObject("ChaseCamera"));
    EXPECT_FALSE(engine::findObject("TipPanel"));

    // The gas pedal drives model 0 along level 0's road, which holds it up.
    engine::Object* car = play->CarModle[0].get();
    const engine::Vec3 start = car->transform().position();
    EXPECT_NEAR(start.x, 0.0, 1e-9);
    ASSERT_TRUE(engine::Ui::hold("CarGas", true));
    stepScaled(4.0);
    engine::Ui::hold("CarGas", false);
    const engine::Vec3 driven = car->transform().position();
    EXPECT_GT(driven.x - start.x, 20.0);
    EXPECT_NEAR(driven.y, start.y, 1.0) << "on the road, not through it";
    const engine::Vec3 behind = engine::findObject("ChaseCamera")->transform().position();
    EXPECT_LT(behind.x, driven.x) << "the chase camera follows from behind";

    // What the store file holds now, read by a new launch.
    freshLaunch();
    useSourceAssets();
    for (const auto& [key, value] : {std::pair{"cashin", 500},
                                     {"Reward", 1},
                                     {"compare", 0},
                                     {"level_number", 0},
                                     {"MNum", 0},
                                     {"tip", 1},
                                     {"btnof", 0},
                                     {"carunlock1", 0},
                                     {"car1", 0}})
        EXPECT_EQ(engine::Prefs::getInt(key), value) << key;
    scenes::addBuildList();
    runtime().start(4);
    stepFrames(1);

    // A second game: no grant and no tip.
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500);
    EXPECT_EQ(engine::Ui::textOf("Cashin"), "500");
    engine::SceneManager::load("GamePlay");
    stepFrames(2);
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::findObject("TipPanel"));
}

}  // namespace
