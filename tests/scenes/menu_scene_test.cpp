// The main menu scene: the first-run grant, the level buttons opened from "compare", paging, the
// level start with its 10 s wait, unlocking all levels and the quit dialog.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/level_setup.h"
#include "game/main_menu.h"
#include "game/track.h"
#include "scenes/build_list.h"
#include "tests/scenes/screen_layout.h"
#include "tests/support/headless_test.h"

namespace {

// Drives the real menu scene through its buttons. Preferences have to be stored before openMenu()
// or reopenMenu(), since the menu sets up its level buttons from them as it opens.
class MenuTest : public testing_support::HeadlessTest {
protected:
    void openMenu() {
        scenes::addBuildList();
        runtime().start(4);
        stepFrames(1);
        menu = engine::findComponent<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // Reopens the menu as the gameplay scene's home button does.
    void reopenMenu() {
        // The load replaces the scene and the old menu with it, so the pointer is fetched again.
        // Preferences survive, which is what the tests that reopen rely on.
        engine::SceneManager::load("GUI");
        stepFrames(2);
        menu = engine::findComponent<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // A level button has two looks as children: the first for open, the second for locked. Open
    // means that it can be pressed and that the right look alone is on.
    bool open(int level) const {
        const engine::Button& button = *menu->LevelNum[std::size_t(level)];
        const auto& looks = button.object().children();
        return button.interactable && looks[0]->activeSelf() && !looks[1]->activeSelf();
    }
    // More than the opposite of open(): a button that can be pressed but still wears the locked
    // look is neither, which is the state just after all levels are unlocked.
    bool locked(int level) const {
        const engine::Button& button = *menu->LevelNum[std::size_t(level)];
        const auto& looks = button.object().children();
        return !button.interactable && !looks[0]->activeSelf() && looks[1]->activeSelf();
    }
    // The search passes over inactive objects, so a hidden panel counts as not shown, just like
    // one that does not exist.
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }

    MainMenu* menu = nullptr;
};

TEST_F(MenuTest, TheFirstOpeningGrantsFiveHundredOnceAndOpensOnlyLevelZero) {
    openMenu();
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500);
    EXPECT_EQ(engine::Prefs::getInt("Reward"), 1);
    EXPECT_EQ(engine::Ui::textOf("Cashin"), "500");
    EXPECT_TRUE(open(0));
    for (int level = 1; level < 15; ++level) EXPECT_TRUE(locked(level)) << level;
    // An amount other than 500, so that a second grant would be seen whether it replaced the
    // balance (500) or added to it (620).
    engine::Prefs::setInt("cashin", 120);
    reopenMenu();
    EXPECT_EQ(engine::Ui::textOf("Cashin"), "120") << "the grant is made once";
}

// The expected last open level is "compare" held within 0 to 14: 15 gives 14, since there are
// fifteen buttons, and any negative value gives 0.
struct CompareCase {
    int compare;
    int lastOpen;
};

class MenuCompareTest : public MenuTest, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(MenuCompareTest, ButtonsUpToCompareOpenAndTheRestStayLocked) {
    engine::Prefs::setInt("compare", GetParam().compare);
    openMenu();
    for (int level = 0; level < 15; ++level) {
        if (level <= GetParam().lastOpen)
            EXPECT_TRUE(open(level)) << level;
        else
            EXPECT_TRUE(locked(level)) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Compare, MenuCompareTest,
                         // An edited or old store's negative value still leaves level 0 open.
                         ::testing::Values(CompareCase{0, 0}, CompareCase{1, 1}, CompareCase{15, 14},
                                           CompareCase{-1, 0}, CompareCase{-2147483647 - 1, 0}),
                         [](const auto& info) {
                             const int compare = info.param.compare;
                             // Test names may not contain a minus sign, so it is spelled out: -1
                             // gives compareMinus1. The value is widened to 64 bits before it is
                             // negated, because the smallest int has no positive counterpart in 32
                             // bits.
                             return "compare" + std::string(compare < 0 ? "Minus" : "") +
                                    std::to_string(compare < 0 ? -(std::int64_t(compare)) : compare);
                         });

TEST_F(MenuTest, UnlockingAllLevelsAfterTheLastLowersCompareToFourteen) {
    // One past the last button's index. The unlock writes 14 outright instead of keeping the
    // larger value, and 14 is enough to open all fifteen buttons.
    engine::Prefs::setInt("compare", 15);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("UnloackLevels"));
    EXPECT_EQ(engine::Prefs::getInt("compare"), 14);
    EXPECT_EQ(engine::Prefs::getInt("btnof"), 1);
    reopenMenu();
    for (int level = 0; level < 15; ++level) EXPECT_TRUE(open(level)) << level;
}

TEST_F(MenuTest, UnlockingAllLevelsMakesThemClickableAtOnceAndLooksFollowOnReopening) {
    openMenu();
    ASSERT_TRUE(engine::Ui::press("UnloackLevels"));
    for (int level = 0; level < 15; ++level) {
        EXPECT_TRUE(menu->LevelNum[std::size_t(level)]->interactable) << level;
        // The open look is on for level 0 alone, which was open from the start. Levels 1 to 14 can
        // already be pressed but keep the locked look until the menu is built again.
        EXPECT_EQ(menu->LevelNum[std::size_t(level)]->object().children()[0]->activeSelf(), level == 0)
            << "looks wait for the next opening: " << level;
    }
    // The button's object is "UnlockLevels" while its operation is "UnloackLevels"; the two
    // spellings are not interchangeable. It stays visible until the next opening as well.
    EXPECT_TRUE(shown("UnlockLevels"));
    reopenMenu();
    for (int level = 0; level < 15; ++level) EXPECT_TRUE(open(level)) << level;
    EXPECT_FALSE(shown("UnlockLevels"));
}

TEST_F(MenuTest, PagesAndTheLevelStartWaitTenScaledSecondsUnderTheLoadingPanel) {
    // The assets are needed twice: for the track name compared below and for the gameplay scene
    // that loads at the end.
    engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
    // Opens every level, as level 12 could not be pressed in a new store.
    engine::Prefs::setInt("compare", 14);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnPlay"));
    EXPECT_TRUE(shown("LevelPanal") && shown("SelectLevel") && !shown("MainPanel"));
    ASSERT_TRUE(engine::Ui::press("levelp2"));
    ASSERT_TRUE(engine::Ui::press("levelp3"));
    EXPECT_TRUE(shown("levelPanel3") && !shown("LevelPanel2") && !shown("LevelPanal"));
    // The number picks the button among those sharing this operation. Level 4 is open but its page
    // is hidden, and a press reaches visible buttons only.
    EXPECT_FALSE(engine::Ui::press("LevelSelection", 4)) << "page 1 is hidden";
    ASSERT_TRUE(engine::Ui::press("LevelSelection", 12));
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 12);
    EXPECT_TRUE(shown("LoadingPanel") && shown("levelPanel3")) << "page 3 stays under the loading panel";
    // Levels count from 0 in the code and from 1 on screen, so index 12 reads as LEVEL 13.
    EXPECT_EQ(engine::Ui::textOf("LevelName"), "LEVEL 13: " + game::loadTrack(game::levelSetup(12)->levelObject)->name);
    EXPECT_FALSE(engine::Ui::textOf("Tip").empty());
    // Game time, not real time, in keeping with a wait that runs on scaled seconds.
    const double pressedAt = engine::Time::time();
    // Its bar fills with the wait.
    const auto filled = [] {
        return engine::findObject("LoadingProgress")->findChild("Fill")->getComponent<engine::Image>()->fillAmount;
    };
    stepFrames(1);
    EXPECT_LT(filled(), 0.01);
    stepScaled(5.0);
    // Half of the 10 s wait. The tolerance of 0.01 is 0.1 s of the bar, enough for the frame
    // stepped before.
    EXPECT_NEAR(filled(), 0.5, 0.01);
    ASSERT_TRUE(stepUntil([] { return engine::SceneManager::activeScene()->name() == "GamePlay"; }));
    // The bar alone would not prove the length of the wait; the change of scene has to come within
    // 0.05 s of the ten seconds.
    EXPECT_NEAR(engine::Time::time() - pressedAt, 10.0, 0.05);
}

TEST_F(MenuTest, TheQuitDialogAsksForTheExitInterstitialAndNoBringsTheMainPanelBack) {
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnQuit"));
    EXPECT_TRUE(shown("QuitPanel") && !shown("MainPanel"));
    EXPECT_TRUE(logged("*************ShowAd**************"));
    ASSERT_TRUE(engine::Ui::press("OnQuitNo"));
    EXPECT_TRUE(shown("MainPanel") && !shown("QuitPanel"));
    // Asked a second time, so that yes is tried on a dialog that has already been closed once with
    // no.
    ASSERT_TRUE(engine::Ui::press("OnQuit"));
    ASSERT_TRUE(engine::Ui::press("OnQuitYes"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MenuTest, ButtonsStayOnScreenAndApartOnEveryScreenShape) {
    // With all levels open, the layout is checked with every level button in its open look.
    engine::Prefs::setInt("compare", 14);
    openMenu();
    testing_support::expectButtonsOnScreenAndApart("main panel");
    ASSERT_TRUE(engine::Ui::press("OnPlay"));
    testing_support::expectButtonsOnScreenAndApart("page 1");
    ASSERT_TRUE(engine::Ui::press("levelp2"));
    testing_support::expectButtonsOnScreenAndApart("page 2");
    ASSERT_TRUE(engine::Ui::press("levelp3"));
    testing_support::expectButtonsOnScreenAndApart("page 3");
    // Walks back page by page, because the quit button sits on the main panel and cannot be
    // pressed while that is hidden.
    ASSERT_TRUE(engine::Ui::press("levelp3back"));
    ASSERT_TRUE(engine::Ui::press("levelp1"));
    ASSERT_TRUE(engine::Ui::press("LevelBackbtn"));
    ASSERT_TRUE(engine::Ui::press("OnQuit"));
    testing_support::expectButtonsOnScreenAndApart("quit dialog");
}

// No level needs unlocking here, as paging works with level 0 alone open. Five back presses lead
// from page 3 to page 2, page 1, the main panel, the quit dialog and the main panel again, each
// checked for the panel that appears and the one that goes.
TEST_F(MenuTest, EscapeStepsBackThroughThePagesAndAsksToQuitFromTheMainPanel) {
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnPlay"));
    ASSERT_TRUE(engine::Ui::press("levelp2"));
    ASSERT_TRUE(engine::Ui::press("levelp3"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("LevelPanel2") && !shown("levelPanel3"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("LevelPanal") && !shown("LevelPanel2"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("MainPanel") && !shown("LevelPanal"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("QuitPanel") && !shown("MainPanel"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("MainPanel") && !shown("QuitPanel")) << "back on the quit dialog is no";
    // Back closes the dialog without confirming it, so none of the five presses may ask the
    // application to quit.
    EXPECT_FALSE(engine::Application::quitRequested());
}

}  // namespace
