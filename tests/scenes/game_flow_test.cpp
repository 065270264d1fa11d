// A whole first game from a fresh data folder, through the buttons a player presses: the menu,
// level 0, the garage after the loading wait, model 0 confirmed, the tip and the start of
// driving; the persisted keys checked at each step.
#include <gtest/gtest.h>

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
        // The level tracks are read from the asset folder's sources.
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
    ASSERT_TRUE(engine::Ui::press("game_start"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(engine::findObject("RcPanel") && engine::findObject("ChaseCamera"));

    // A second game: no grant and no tip.
    engine::SceneManager::load("GUI");
    stepFrames(2);
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500);
    engine::SceneManager::load("GamePlay");
    stepFrames(2);
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::findObject("TipPanel"));
}

}  // namespace
