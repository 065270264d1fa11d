// The gameplay scene: the level set-up per level, the garage (prices, purchases, stepping through
// the models, confirming with the one-time tip), pause and settings, car resets and the loads of
// restart, replay and home.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "game/game_play.h"
#include "game/player_controler.h"
#include "physics/cameras.h"
#include "physics/collider.h"
#include "physics/mobile_input.h"
#include "physics/vehicle.h"
#include "scenes/build_list.h"
#include "scenes/finish_content.h"
#include "scenes/ui_parts.h"
#include "tests/scenes/screen_layout.h"
#include "tests/support/headless_test.h"

namespace {

// Opens the gameplay scene at build index 5 and plays it through its buttons, checking the visible
// panels, the stored keys, the time scale and the objects that Game_Play holds. A test writes its
// stored values first, because the level, the model, the balance and the tip are taken from them
// when the scene opens or a button is pressed. The scene starts in the garage, and confirming a
// model leads to driving, with a tip in between unless the key tip is 1. Pause, settings and
// resets are then reached from the driving screen.
class GameplayTest : public testing_support::HeadlessTest {
protected:
    // Stored values must be set before this call. The one frame stepped lets the scene set itself
    // up before play is looked up.
    void openGameplay() {
        scenes::addBuildList();
        runtime().start(5);
        stepFrames(1);
        play = engine::findComponent<Game_Play>();
        ASSERT_NE(play, nullptr);
    }
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }
    // The indices of the car models that are on.
    std::vector<int> carsOn() const {
        // Returning every index that is on, in rising order, lets a test tell an empty showroom
        // from one car or from two shown by mistake.
        std::vector<int> on;
        for (int i = 0; i < int(play->CarModle.size()); ++i)
            if (play->CarModle[std::size_t(i)]->activeSelf()) on.push_back(i);
        return on;
    }
    // These are positions in play->levels, which are not the same as level numbers.
    std::vector<int> levelsOn() const {
        std::vector<int> on;
        for (int i = 0; i < int(play->levels.size()); ++i)
            if (play->levels[std::size_t(i)]->activeSelf()) on.push_back(i);
        return on;
    }

    // Borrowed from the open scene. After the scene is loaded again it has to be looked up anew
    // before use.
    Game_Play* play = nullptr;
};

// One row of the level set-up. The level object can differ from the stored level: level 12 uses
// object 14 and level 14 uses object 12.
struct SetupCase {
    int level;
    std::optional<int> levelObject;  // none: no level is built
    engine::Vec3 endPoint;
    double endYaw;
    double boundaryY;
};

class LevelSetupTest : public GameplayTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(LevelSetupTest, SwitchesOnOneLevelObjectAndPlacesTheEndPointAndBoundary) {
    const SetupCase& c = GetParam();
    // The scene chooses its level as it opens, so this has to come first.
    engine::Prefs::setInt("level_number", c.level);
    openGameplay();
    // Comparing the whole list also catches a second level left on. For levels 15 and -1 the list
    // must be empty.
    EXPECT_EQ(levelsOn(), c.levelObject ? std::vector<int>{*c.levelObject} : std::vector<int>{});
    const engine::Transform& end = play->Endpoint->transform();
    EXPECT_EQ(end.position(), c.endPoint);
    // The position is compared exactly, but the angle gets a small tolerance because it may be
    // worked out from a rotation.
    EXPECT_NEAR(end.eulerAngles().y, c.endYaw, 1e-9);
    EXPECT_NEAR(end.eulerAngles().x, 0.0, 1e-9);
    EXPECT_EQ(play->boundery->transform().position(), engine::Vec3(0.0, c.boundaryY, 0.0));
}

// Positions are single-precision values of the table's decimals.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSetupTest,
                         ::testing::Values(SetupCase{0, 0, {700.0, 8.0, double(62.9f)}, 180.0, -260.0},
                                           SetupCase{
                                               4, 4, {double(3024.2f), double(-2.3f), double(283.8f)}, 180.0, -260.0},
                                           SetupCase{5, 5, {2283.0, double(-2.3f), -631.0}, 270.0, -260.0},
                                           SetupCase{9, 9, {2283.0, double(-2.3f), -631.0}, 270.0, -260.0},
                                           SetupCase{12, 14, {4750.0, -339.0, 181.0}, 180.0, -350.0},
                                           SetupCase{13, 13, {2407.0, -28.0, double(-653.3f)}, 270.0, -260.0},
                                           SetupCase{14, 12, {2280.0, -380.0, 103.0}, 180.0, -400.0},
                                           SetupCase{15, std::nullopt, scenes::kUnplacedEndPoint, 0.0, -260.0},
                                           SetupCase{-1, std::nullopt, scenes::kUnplacedEndPoint, 0.0, -260.0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so -1 is
                             // written as minus1. Its row, at index 8, becomes level8_minus1.
                             return "level" + std::to_string(info.index) + "_" +
                                    (info.param.level < 0 ? std::string("minus1") : std::to_string(info.param.level));
                         });

TEST_F(GameplayTest, TheSceneOpensInTheGarageWithThePersistedModelAndBalance) {
    engine::Prefs::setInt("MNum", 2);
    // Marks model 2 as owned, so that the garage opens on a car that can be chosen.
    engine::Prefs::setInt("car2", 1);
    engine::Prefs::setInt("cashin", 740);
    openGameplay();
    EXPECT_EQ(carsOn(), std::vector<int>{2});
    EXPECT_EQ(play->ModleNum, 2);
    EXPECT_EQ(engine::Ui::textOf("Cash"), " 740");
    EXPECT_EQ(play->restart_chance->text, "2");
    EXPECT_TRUE(shown("CarSelectionPanel") && shown("CarsCam"));
    EXPECT_FALSE(shown("RcPanel") || shown("ChaseCamera"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

// The price shown and the price charged are separate. Model 3 shows 3000 but takes 2500, so 2600
// leaves 100 and 2499 is refused; model 4 shows 3500 and takes 3000.
struct PurchaseCase {
    int model;
    int balance;
    bool bought;
    int balanceAfter;
    const char* shownPrice;
};

class PurchaseTest : public GameplayTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, ChargesTheChargedPriceWhenTheBalanceReachesIt) {
    const PurchaseCase& c = GetParam();
    engine::Prefs::setInt("cashin", c.balance);
    openGameplay();
    // One press moves one model on from model 0. The frames let the wait end, since a press made
    // during it is ignored.
    for (int i = 0; i < c.model; ++i) {
        ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
        stepFrames(2);
    }
    ASSERT_EQ(play->ModleNum, c.model);
    EXPECT_EQ(engine::Ui::textOf("CashRequired"), c.shownPrice);
    EXPECT_TRUE(shown("LockImage") && shown("Buy") && !shown("Select"));
    ASSERT_TRUE(engine::Ui::press("buyCars"));
    EXPECT_EQ(engine::Prefs::getInt("cashin"), c.balanceAfter);
    EXPECT_EQ(engine::Prefs::getInt("car" + std::to_string(c.model)), c.bought ? 1 : 0);
    EXPECT_EQ(shown("PurchasedText"), c.bought);
    EXPECT_EQ(shown("LowCashText"), !c.bought);
    EXPECT_EQ(shown("Select"), c.bought);
    // The label puts a space before the number, so 500 reads " 500".
    EXPECT_EQ(engine::Ui::textOf("Cash"), " " + std::to_string(c.bought ? c.balanceAfter : c.balance));
    // The two steps look at 2.9 s and 3.1 s, on either side of the moment when the messages go.
    stepScaled(2.9);
    EXPECT_TRUE(shown("PurchasedText") || shown("LowCashText"));
    stepScaled(0.2);
    EXPECT_FALSE(shown("PurchasedText") || shown("LowCashText")) << "the messages go after 3 s";
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PurchaseTest,
    ::testing::Values(PurchaseCase{1, 1500, true, 0, " 1500"}, PurchaseCase{1, 1499, false, 1499, " 1500"},
                      PurchaseCase{2, 2500, true, 500, " 2000"}, PurchaseCase{3, 2600, true, 100, " 3000"},
                      PurchaseCase{3, 2499, false, 2499, " 3000"}, PurchaseCase{4, 3000, true, 0, " 3500"},
                      PurchaseCase{4, 500, false, 500, " 3500"}),
    [](const auto& info) {
        // Model and balance together must be unique, because the row's index is not part of the
        // name: model1_with1500 and model1_with1499.
        return "model" + std::to_string(info.param.model) + "_with" + std::to_string(info.param.balance);
    });

// The cash spent and the car bought are one write: a power cut between them used to keep the
// debit and lose the car.
TEST_F(GameplayTest, APowerCutInAPurchaseKeepsTheCashAndTheCarTogether) {
    engine::Prefs::setInt("cashin", 1500);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
    stepFrames(2);
    // The cut is tied to the write of cashin. With two separate writes the store would hold 0 cash
    // and no car; with one write the whole purchase is absent, so 1500 and 0 are expected.
    ASSERT_TRUE(killedAfterWriting("cashin", [] { engine::Ui::press("buyCars"); }));
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 1500);
    EXPECT_EQ(engine::Prefs::getInt("car1"), 0);
}

TEST_F(GameplayTest, NextAndPreviousWrapAndASecondPressDuringTheWaitIsIgnored) {
    openGameplay();
    // No frame is stepped between a wrapping press and its checks: going from 0 to 4, or from 4 to
    // 0, takes effect inside the press.
    ASSERT_TRUE(engine::Ui::press("PreviousModleBtn"));
    EXPECT_EQ(play->ModleNum, 4) << "previous from 0 wraps at once";
    EXPECT_EQ(carsOn(), std::vector<int>{4});
    ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
    EXPECT_EQ(play->ModleNum, 0) << "next from 4 wraps at once";
    EXPECT_EQ(carsOn(), std::vector<int>{0});

    ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
    EXPECT_EQ(carsOn(), std::vector<int>{0}) << "forward: the old model stays during the wait";
    // Both presses fall inside the wait started above. If this one counted, the model would end at
    // 2 instead of 1.
    engine::Ui::press("NextModleBtn");
    engine::Ui::press("PreviousModleBtn");
    stepFrames(2);
    EXPECT_EQ(play->ModleNum, 1);
    EXPECT_EQ(carsOn(), std::vector<int>{1});

    // Going back differs from going forward: the old model leaves at the press and the new one
    // comes only after the wait.
    ASSERT_TRUE(engine::Ui::press("PreviousModleBtn"));
    EXPECT_EQ(carsOn(), std::vector<int>{}) << "backward: the showroom is empty during the wait";
    engine::Ui::press("PreviousModleBtn");
    stepFrames(2);
    EXPECT_EQ(play->ModleNum, 0);
    EXPECT_EQ(carsOn(), std::vector<int>{0});
}

TEST_F(GameplayTest, ConfirmingTheFirstTimeShowsTheTipOnceAtTimeScaleTwoHundredths) {
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    EXPECT_EQ(engine::Prefs::getInt("MNum"), 0);
    // The key is stored when the tip appears, not when it is closed, so leaving the game during
    // the tip does not bring it back.
    EXPECT_EQ(engine::Prefs::getInt("tip"), 1);
    EXPECT_TRUE(shown("TipPanel") && !shown("CarSelectionPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.02);
    ASSERT_TRUE(engine::Ui::press("game_start"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(shown("RcPanel") && shown("ChaseCamera") && !shown("CarsCam") && !shown("TipPanel"));
}

TEST_F(GameplayTest, TheSecondConfirmationGoesStraightToDriving) {
    // With the key set, confirming skips the tip and its slow time scale. Later tests set it for
    // the same reason, to reach driving with one press.
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    EXPECT_FALSE(shown("TipPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(shown("RcPanel") && shown("ChaseCamera") && !shown("CarsCam"));
}

TEST_F(GameplayTest, UnlockingAllCarsOwnsThemAtOnceAndHidesTheButtonFromTheNextScene) {
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
    stepFrames(2);
    ASSERT_TRUE(shown("Buy"));
    ASSERT_TRUE(engine::Ui::press("UnlockCar"));
    EXPECT_EQ(engine::Prefs::getInt("carunlock1"), 1);
    // The garage wraps after model 4, yet the unlock writes car1 to car9, so keys beyond the last
    // model are set too.
    for (int model = 1; model <= 9; ++model) EXPECT_EQ(engine::Prefs::getInt("car" + std::to_string(model)), 1);
    EXPECT_TRUE(shown("Select") && !shown("Buy") && !shown("LockImage"));
    // The button is still there after the purchase; its state is settled when a scene opens, which
    // is why the scene is loaded again below.
    EXPECT_TRUE(shown("UnlockCars"));
    engine::SceneManager::load("GamePlay");
    stepFrames(2);
    EXPECT_FALSE(shown("UnlockCars"));
}

TEST_F(GameplayTest, PauseAndSettingsSteerTheTimeScaleAndVolume) {
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    ASSERT_TRUE(engine::Ui::press("OnPause"));
    // Pausing leaves the time scale just above zero, so scaled time still creeps: a real minute
    // moves it by 0.006 s.
    EXPECT_EQ(engine::Time::timeScale(), 0.0001);
    EXPECT_EQ(engine::Application::listenerVolume(), 0.0f);
    EXPECT_TRUE(shown("PausePanel") && !shown("RcPanel"));
    EXPECT_TRUE(logged("*************ShowAd**************"));
    // The settings button belongs to the driving panel, which the pause hides, so the search for
    // it must fail.
    EXPECT_FALSE(engine::Ui::findButton("Controls_Setting")) << "the settings open from the driving screen";
    ASSERT_TRUE(engine::Ui::press("OnResume"));
    EXPECT_EQ(engine::Application::listenerVolume(), 1.0f);
    EXPECT_TRUE(shown("RcPanel") && !shown("PausePanel"));
    // The settings hold the game while they are open and give it back when closed.
    ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0001);
    EXPECT_TRUE(shown("SettingPanel"));
    ASSERT_TRUE(engine::Ui::press("Close_Setting"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(shown("RcPanel") && !shown("SettingPanel"));
}

TEST_F(GameplayTest, TheSettingsShowTheControlModeInUse) {
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    // Tells whether a mode's button has the highlight colour. The object must be on, since the
    // result of the search is used without a check; call it only while the settings are open.
    const auto bright = [](const char* name) {
        return engine::findObject(name)->getComponent<engine::Image>()->color == scenes::ui::kButton;
    };
    for (const auto& [operation, button] :
         {std::pair("Tilt_C", "Tilt"), std::pair("Steering_C", "Steering"), std::pair("Buttons_C", "Buttons")}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
        ASSERT_TRUE(engine::Ui::press(operation));  // chooses and closes
        // Choosing a mode closed the panel, so it is opened again, and one frame passes before the
        // colours are read.
        ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
        stepFrames(1);
        for (const char* other : {"Tilt", "Steering", "Buttons"})
            EXPECT_EQ(bright(other), other == std::string(button)) << other;
        ASSERT_TRUE(engine::Ui::press("Close_Setting"));
    }
}

TEST_F(GameplayTest, EscapePausesClosesTheSettingsAndResumes) {
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    // In the garage the back key finds nothing to do and reports false; while driving it pauses,
    // and when paused it resumes.
    EXPECT_FALSE(engine::Ui::pressBack()) << "nothing to go back from in the garage";
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("PausePanel") && !shown("RcPanel"));
    ASSERT_TRUE(engine::Ui::pressBack());
    EXPECT_TRUE(shown("RcPanel") && !shown("PausePanel"));
    ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
    ASSERT_TRUE(engine::Ui::pressBack());
    // Back from the settings must lead to driving and not on to the pause panel, though the same
    // key pauses when no panel is open.
    EXPECT_TRUE(shown("RcPanel") && !shown("SettingPanel") && !shown("PausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

// Every button a player can reach lies whole on the screen and clear of the others, in the garage and
// while driving in each control mode, on screens of several shapes.
TEST_F(GameplayTest, ButtonsStayOnScreenAndApartOnEveryScreenShape) {
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    const auto check = [](const char* state) { testing_support::expectButtonsOnScreenAndApart(state); };
    check("garage");
    // A car not yet owned swaps the Select button for Buy, which gives the layout another set of
    // buttons to check.
    ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
    stepFrames(2);
    check("garage, a car to buy");
    // Goes back to model 0, which needs no purchase, before confirming.
    ASSERT_TRUE(engine::Ui::press("PreviousModleBtn"));
    stepFrames(2);
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    ASSERT_TRUE(engine::Ui::press("OnPause"));
    check("paused");
    ASSERT_TRUE(engine::Ui::press("OnResume"));
    for (const char* mode : {"Steering_C", "Tilt_C", "Buttons_C"}) {
        ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
        check("settings");
        ASSERT_TRUE(engine::Ui::press(mode));
        // Choosing the mode has closed the settings, so after this frame the check sees the
        // driving buttons of that mode.
        stepFrames(1);
        check(mode);
    }
}

TEST_F(GameplayTest, TwoCarResetsPerScene) {
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    engine::Object* car = play->CarModle[0].get();
    const engine::Vec3 start = car->transform().position();
    for (int press = 1; press <= 3; ++press) {
        // The car is moved away before each press, so a reset that does nothing shows as a car
        // still 30 from the start.
        car->transform().setPosition(start + engine::Vec3(30.0, 0.0, 0.0));
        ASSERT_TRUE(engine::Ui::press("Reset_car"));
        // The label counts down from 2: it reads 1 after the first press, then 0, and stays at 0
        // on the third, when the car is not moved.
        EXPECT_EQ(engine::Ui::textOf("RestartChance"), press == 1 ? "1" : "0");
        EXPECT_EQ(car->transform().position() == start, press <= 2) << press;
    }
    EXPECT_EQ(play->restart_no, 0);
    EXPECT_NE(car->transform().position(), start) << "the third reset does nothing";
}

TEST_F(GameplayTest, ACarResetInTheMiddleOfAJumpEndsTheStunt) {
    // The jump is part of the real track, so this test reads the source assets.
    engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
    engine::Prefs::setInt("level_number", 1);
    engine::Prefs::setInt("tip", 1);
    openGameplay();
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    game::Autopilot::engage(true);
    // The drop to the stunt's own time scale is the sign that the jump has begun; the autopilot
    // drives until then, for up to 120 s.
    ASSERT_TRUE(stepUntil([] { return engine::Time::timeScale() == Player_Controler::kStuntTimeScale; }, 120.0))
        << "the first jump's stunt";
    // Released before the reset, so that the autopilot does not drive the car back into the jump.
    game::Autopilot::engage(false);
    stepScaled(0.1);
    const auto* stunt = play->CarModle[0]->getComponent<Player_Controler>();
    ASSERT_TRUE(stunt->checker);
    // The viewpoint is kept because ending a stunt moves it on by one in a ring of three, so 2 is
    // followed by 0.
    const int viewpoint = stunt->switcher;

    ASSERT_TRUE(engine::Ui::press("Reset_car"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(stunt->checker);
    EXPECT_EQ(stunt->switcher, (viewpoint + 1) % 3) << "as its end volume would";
    // The stunt's end has to hand the view back: the chase camera on and the smooth follow camera
    // off.
    EXPECT_TRUE(play->rccam->getComponent<physics::ChaseCamera>()->enabled());
    EXPECT_FALSE(play->rccam->getComponent<physics::SmoothFollowCamera>()->enabled());
    // A further second shows that nothing left over from the stunt slows time down again.
    stepScaled(1.0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0) << "the car stands before the jump, at normal speed";
}

TEST_F(GameplayTest, TheShownCarDrivesOnlyAfterGameStartAndTheChaseCameraFollowsIt) {
    engine::Prefs::setInt("level_number", 15);  // no track: the car stands on a flat test ground
    engine::Prefs::setInt("tip", 1);
    engine::Prefs::setInt("MNum", 3);
    openGameplay();
    engine::Object* ground = engine::createObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at height 0.
    ground->transform().setPosition({0.0, -0.5, 0.0});
    ground->addComponent<physics::BoxCollider>()->size = {2000.0, 1.0, 2000.0};
    engine::Object* car = play->CarModle[3].get();
    // The throttle is held from here on, through the garage, so the car standing still shows that
    // input is ignored until the model is confirmed.
    engine::Input::setKey(engine::Key::Up, true);
    engine::Input::setAxis("Vertical", 1.0);
    stepScaled(2.0);
    // Taken after two seconds, when the car has settled on its wheels, so the later height check
    // is not upset by the drop.
    const engine::Vec3 parked = car->transform().position();
    EXPECT_LT(std::abs(parked.x), 0.2) << "in the garage the car stands still";
    EXPECT_TRUE(car->getComponent<physics::VehicleController>()->groundedFL);

    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    // No key is pressed anew: the throttle held since the garage starts to act once the car is
    // confirmed.
    stepScaled(3.0);
    engine::Input::setAxis("Vertical", 0.0);
    // Measured from the parked place, so only the distance driven after confirming counts.
    const engine::Vec3 moved = car->transform().position() - parked;
    EXPECT_GT(moved.x, 15.0) << "it drives along +X, where every track starts";
    EXPECT_LT(std::abs(moved.z), 1.0);
    EXPECT_NEAR(car->transform().position().y, parked.y, 0.2) << "on its wheels";

    engine::Object* camera = engine::findObject("ChaseCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->transform().position().x, car->transform().position().x) << "behind the car";
    EXPECT_LT(glm::length(camera->transform().position() - car->transform().position()), 35.0);

    ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
    ASSERT_TRUE(engine::Ui::press("Steering_C"));
    EXPECT_EQ(physics::MobileInput::mode(), physics::MobileInputMode::SteeringWheel);
    EXPECT_FALSE(engine::findObject("SettingPanel"));
    ASSERT_TRUE(engine::Ui::press("cameraReverse"));
    EXPECT_TRUE(car->getComponent<physics::VehicleController>()->cameraReverse);
}

TEST_F(GameplayTest, ReplayingACompletedLevelStepsLevelNumberBackAndHomeOpensTheMenu) {
    engine::Prefs::setInt("level_number", 4);  // completing level 3 made it 4
    openGameplay();
    // Called directly, without playing the level to its end. It steps the stored number back from
    // 4 to 3, so the level just completed is loaded again.
    play->OnCompleteRestart();
    stepFrames(1);
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 3);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "GamePlay");
    // The reload replaced the scene, so the earlier pointer belongs to the old one and must not be
    // used for OnHome.
    play = engine::findComponent<Game_Play>();
    play->OnHome();
    stepFrames(1);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "GUI");
}

}  // namespace
