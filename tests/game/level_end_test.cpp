// The finish, the fall volumes, the spikes and spawn points, the stunt camera, the boost pickups
// and the tyre grip, each in a small scene of its own: a body brought into a trigger volume
// frame by frame at the fixed 0.02 s steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "game/fail_script.h"
#include "game/nos.h"
#include "game/parkingbar_script.h"
#include "game/player_controler.h"
#include "game/player_panels.h"
#include "physics/cameras.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

// These scenes hold no ad helper, so a request for this interstitial leaves this line in the log.
// The tests count the line to learn how often an ad was asked for.
constexpr const char* kNoGpAd = "AdCalling: no AdCallingHelper has started in this scene; no ad for gp";

// Shared ground for the fixtures below: an empty running scene, and small builders for bodies,
// trigger volumes and switched-off objects. A test moves a body into a volume by its transform and
// calls settle(), which lets the physics notice the entry and apply what follows from it.
class LevelEndTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Level", [](engine::Scene&) {});
        runtime().start(0);
    }

    // A floating body whose colliders (children, tagged `tag`) stand `colliders` apart along X.
    engine::Object* body(const char* name, const char* tag, Vec3 at, int colliders = 1) {
        engine::Object* root = engine::createObject(name);
        root->setTag(tag);
        root->transform().setPosition(at);
        root->addComponent<physics::Rigidbody>()->setUseGravity(false);
        // The colliders sit on children, as the scripts look from the collider to its parent or
        // root. Boxes of 1 m set 0.3 m apart all fit into a 4 m volume, so a body with three of
        // them enters with all three at once.
        for (int i = 0; i < colliders; ++i) {
            engine::Object* part = engine::createObject("Collider" + std::to_string(i), root);
            part->setTag(tag);
            part->transform().setLocalPosition({0.3 * i, 0.0, 0.0});
            part->addComponent<physics::BoxCollider>()->size = Vec3(1.0);
        }
        return root;
    }
    // A trigger box of 4 m at `at`.
    static engine::Object* volume(const char* name, Vec3 at, const char* tag = "Untagged") {
        engine::Object* object = engine::createObject(name);
        object->setTag(tag);
        object->transform().setPosition(at);
        auto* box = object->addComponent<physics::BoxCollider>();
        box->size = Vec3(4.0);
        box->setTrigger(true);
        return object;
    }
    // For panels and cameras that the code under test has to switch on: starting inactive, they
    // show as active only if it did.
    static engine::Object* off(const char* name) {
        engine::Object* object = engine::createObject(name);
        object->setActive(false);
        return object;
    }
    // Two physics steps: the one that reports an entry and the one that applies its pushes.
    void settle() { stepScaled(0.04); }
    int gpAds() const {
        int count = 0;
        // Counts over the whole log, so a test that triggers two ads expects 1 and then 2.
        for (const std::string& line : logLines()) count += line == kNoGpAd;
        return count;
    }
};

// ---- The finish

class FinishTest : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        engine::Object* end = volume("Finish", Vec3(0.0));
        // The finish stays off until all its references are set, and is switched on at the end of
        // SetUp. Its script then starts with every panel, bar and label in place.
        end->setActive(false);
        finish = end->addComponent<ParkingbarScript>();
        finish->PointsPanel = off("PointsPanel");
        finish->CompletePanel = off("CompletePanel");
        finish->RateusPanel = off("RateusPanel");
        finish->finalCam = off("FinalCam");
        finish->shashka = off("Shashka");
        finish->rccam = engine::createObject("CarCam");
        finish->rcpanel = engine::createObject("RcPanel");
        finish->ParkingBar = engine::createObject("ParkingBar");
        engine::Object* decoration = engine::createObject("Arch");
        finish->anim = decoration->addComponent<engine::Animator>();
        // Set beforehand so that the finish clearing it can be seen.
        finish->anim->setBool("cal", true);
        const auto slider = [](const char* name, double maximum) {
            auto* bar = engine::createObject(name)->addComponent<engine::Slider>();
            bar->maxValue = maximum;
            return bar;
        };
        // Each maximum is the largest target its bar can be given: 100 for Timer, 149 for stunter
        // and 49 for bonuser.
        finish->TimeSlider = slider("Time", 100.0);
        finish->StuntsSlider = slider("Stunts", 149.0);
        finish->BonusSlider = slider("Bonus", 49.0);
        finish->PBar = slider("PBar", 1.0);
        // Neither empty nor full, so the reset to zero when a body leaves is visible.
        finish->PBar->setValue(0.5);
        finish->TTimeText = engine::createObject("TimeText")->addComponent<engine::Text>();
        finish->SStuntsText = engine::createObject("StuntsText")->addComponent<engine::Text>();
        finish->BBonusText = engine::createObject("BonusText")->addComponent<engine::Text>();
        finish->cashEarned = engine::createObject("CashEarned")->addComponent<engine::Text>();
        end->setActive(true);
    }
    static int cash() { return engine::Prefs::getInt("cashin"); }

    ParkingbarScript* finish = nullptr;
};

struct FinishCase {
    int level;
    int payment;
    bool rating;  // the rating prompt opens, not the completion panel and its interstitial
};

class FinishLevelTest : public FinishTest, public ::testing::WithParamInterface<FinishCase> {};

// Plays a whole finish: the entry pays the level's sum and swaps the cameras, the points panel
// opens 5 s later, the three bars count up and are credited, and then either the rating prompt or
// the completion panel opens. The targets are chosen by the script when it starts, so the test
// checks their ranges and later reads what the labels showed.
TEST_P(FinishLevelTest, PaysTheTierCountsThreeBarsAndOpensThePanelOfTheLevel) {
    const FinishCase& c = GetParam();
    engine::Prefs::setInt("level_number", c.level);
    engine::Prefs::setInt("compare", c.level);
    engine::Prefs::setInt("cashin", 1000);
    EXPECT_GE(finish->Timer, 20);
    EXPECT_LE(finish->Timer, 100);
    EXPECT_GE(finish->stunter, 30);
    EXPECT_LE(finish->stunter, 149);
    EXPECT_GE(finish->bonuser, 10);
    EXPECT_LE(finish->bonuser, 49);
    engine::Object* car = body("Car", "Player", Vec3(0.0));
    settle();
    EXPECT_TRUE(car->getComponent<physics::Rigidbody>()->isKinematic());
    EXPECT_EQ(cash(), 1000 + c.payment);
    EXPECT_TRUE(finish->finalCam->activeSelf());
    EXPECT_TRUE(finish->shashka->activeSelf());
    EXPECT_FALSE(finish->rccam->activeSelf());
    EXPECT_FALSE(finish->rcpanel->activeSelf());
    EXPECT_FALSE(finish->anim->object().activeSelf());
    EXPECT_FALSE(finish->anim->getBool("cal"));

    // With the 0.04 s of settle() this stands at 4.94 s, just before the panel is due; the 0.2 s
    // below pass the 5 s mark.
    stepScaled(4.9);
    EXPECT_FALSE(finish->PointsPanel->activeSelf());
    stepScaled(0.2);
    EXPECT_TRUE(finish->PointsPanel->activeSelf());
    EXPECT_TRUE(finish->tslider);
    // The time needed depends on the chosen targets, so the test waits for whichever panel opens,
    // for at most 30 s.
    ASSERT_TRUE(
        stepUntil([&] { return finish->RateusPanel->activeSelf() || finish->CompletePanel->activeSelf(); }, 30.0));

    // Each bar credits the last value it showed: its target or at most one frame's step above.
    const int time = std::stoi(finish->TTimeText->text.str().substr(1));
    // substr(1) drops the character in front of the number, such as the "+" in "+21".
    const int stunts = std::stoi(finish->SStuntsText->text.str().substr(1));
    const int bonus = std::stoi(finish->BBonusText->text.str().substr(1));
    EXPECT_GE(time, finish->Timer);
    EXPECT_LE(time, finish->Timer + 1);
    EXPECT_GE(stunts, finish->stunter);
    EXPECT_LE(stunts, finish->stunter + 1);
    EXPECT_GE(bonus, finish->bonuser);
    EXPECT_LE(bonus, finish->bonuser + 1);
    // The store receives the entry payment and the three bars. On level 9 with bars of 20, 30 and
    // 10 it would go from 1000 to 2060.
    EXPECT_EQ(cash(), 1000 + c.payment + time + stunts + bonus);
    // The label counts from 300 whatever the level paid: with bars of 20, 30 and 10 it reads "
    // 360" even on level 9, where the entry paid 1000.
    EXPECT_EQ(finish->cashEarned->text.str(), " " + std::to_string(300 + time + stunts + bonus));
    EXPECT_FALSE(finish->PointsPanel->activeSelf());
    EXPECT_EQ(finish->RateusPanel->activeSelf(), c.rating);
    EXPECT_EQ(finish->CompletePanel->activeSelf(), !c.rating);
    EXPECT_EQ(gpAds(), c.rating ? 0 : 1);
    // Both keys go up because they were equal, which marks the newest level being finished. A
    // replay of an older one moves only level_number.
    EXPECT_EQ(engine::Prefs::getInt("level_number"), c.level + 1);
    EXPECT_EQ(engine::Prefs::getInt("compare"), c.level + 1);
    EXPECT_EQ(engine::Application::listenerVolume(), 0.0f);
}

// The levels stand on both sides of the tier limits: 4 pays 300 and 5 pays 500, 8 pays 500 and 9
// pays 1000. The rating prompt shows at 0, 4 and 14, and the neighbours 3 and 5 show that it does
// not depend on the tier.
INSTANTIATE_TEST_SUITE_P(Tiers, FinishLevelTest,
                         ::testing::Values(FinishCase{0, 300, true}, FinishCase{3, 300, false},
                                           FinishCase{4, 300, true}, FinishCase{5, 500, false},
                                           FinishCase{8, 500, false}, FinishCase{9, 1000, false},
                                           FinishCase{14, 1000, true}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// The tag is checked on entry but not on leaving: the crate earns nothing going in, yet going out
// it hides the parking bar, empties its slider and sets "Paint".
TEST_F(FinishTest, ABodyNotTaggedPlayerChangesNothingAndAnyBodyLeavingResetsTheBar) {
    engine::Prefs::setInt("cashin", 50);
    engine::Object* crate = body("Crate", "Untagged", Vec3(0.0));
    settle();
    EXPECT_FALSE(crate->getComponent<physics::Rigidbody>()->isKinematic());
    EXPECT_EQ(cash(), 50);
    EXPECT_TRUE(finish->rccam->activeSelf());
    EXPECT_TRUE(finish->ParkingBar->activeSelf());
    crate->transform().setPosition({50.0, 0.0, 0.0});
    settle();
    EXPECT_FALSE(finish->ParkingBar->activeSelf());
    EXPECT_EQ(finish->PBar->value(), 0.0);
    EXPECT_TRUE(finish->anim->getBool("Paint"));
    // Far longer than the 5 s after which a real finish opens its points panel, so one started by
    // mistake would show.
    stepScaled(20.0);
    EXPECT_FALSE(finish->PointsPanel->activeSelf());
}

// The car leaves and comes back before the first finish has run out, so both entries pay their
// 300. The level number still rises by just one, from 2 to 3, and compare keeps its 6 because
// level 2 had been passed long before.
TEST_F(FinishTest, ASecondEntryPaysAgainButUnlocksOnlyOnce) {
    engine::Prefs::setInt("level_number", 2);
    engine::Prefs::setInt("compare", 6);  // a replay of an older level
    engine::Object* car = body("Car", "Player", Vec3(0.0));
    settle();
    EXPECT_EQ(cash(), 300);
    car->transform().setPosition({50.0, 0.0, 0.0});
    settle();
    EXPECT_FALSE(finish->ParkingBar->activeSelf()) << "left";
    car->transform().setPosition(Vec3(0.0));
    settle();
    EXPECT_EQ(cash(), 600);
    stepScaled(25.0);
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 3);
    EXPECT_EQ(engine::Prefs::getInt("compare"), 6);
    EXPECT_FALSE(finish->unlockL);
}

// The level played on and the level opened are one write: a power cut between them left a
// finished level not opened on the next launch.
TEST_F(FinishTest, APowerCutAtTheCompletionKeepsTheLevelAndItsUnlockTogether) {
    engine::Prefs::setInt("level_number", 3);
    engine::Prefs::setInt("compare", 3);
    // The whole finish runs inside the callback, and the store is then read as it stands after the
    // cut. Both keys still hold 3: a new value in one of them alone would mean they were written
    // separately.
    ASSERT_TRUE(killedAfterWriting("level_number", [&] {
        body("Car", "Player", Vec3(0.0));
        settle();
        stepScaled(25.0);
    }));
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 3);
    EXPECT_EQ(engine::Prefs::getInt("compare"), 3);
}

// Cash and prize totals stop at the largest 32-bit value instead of wrapping to a negative one.
TEST_F(FinishTest, TheCashTotalStopsAtTheLargestValue) {
    // Room for 100 more, while the lowest payment is 300, so the entry alone already goes past the
    // limit. The bars then add to a total that is full.
    engine::Prefs::setInt("cashin", 2147483647 - 100);
    body("Car", "Player", Vec3(0.0));
    settle();
    EXPECT_EQ(cash(), 2147483647);
    stepScaled(25.0);
    EXPECT_EQ(cash(), 2147483647);
}

struct OvershootCase {
    int target;
    int credited;  // at 60 frames a second and time scale 1: 40 units a second, 2/3 a frame
};

class FinishOvershootTest : public FinishTest, public ::testing::WithParamInterface<OvershootCase> {};

// Sets the target and the flag that starts the time bar directly, without an entry, so the cash
// holds the bar's credit and no payment. sslider turning true marks the end of this bar, as it
// starts the next.
TEST_P(FinishOvershootTest, TheTimeBarCreditsItsLastShownValue) {
    finish->Timer = GetParam().target;
    finish->tslider = true;
    ASSERT_TRUE(stepUntil([&] { return finish->sslider; }, 10.0));
    EXPECT_EQ(cash(), GetParam().credited);
    EXPECT_EQ(finish->TTimeText->text.str(), "+" + std::to_string(GetParam().credited));
    EXPECT_EQ(finish->cashnmber, 300 + GetParam().credited);
}

// At 2/3 a frame, a target of 21 is passed on frame 32 at 21.33, which is shown and credited as
// 21. Targets of 20 and 100 take 30 and 150 frames.
INSTANTIATE_TEST_SUITE_P(Targets, FinishOvershootTest,
                         ::testing::Values(OvershootCase{20, 20}, OvershootCase{21, 21}, OvershootCase{100, 100}),
                         [](const auto& info) { return "target" + std::to_string(info.param.target); });

TEST_F(FinishTest, RateLaterAndRateNowOpenTheCompletionPanelWithTheGpInterstitial) {
    finish->RateusPanel->setActive(true);
    finish->rate_later();
    EXPECT_FALSE(finish->RateusPanel->activeSelf());
    EXPECT_TRUE(finish->CompletePanel->activeSelf());
    EXPECT_EQ(gpAds(), 1);

    finish->CompletePanel->setActive(false);
    finish->RateusPanel->setActive(true);
    finish->rate_now();
    // rate_later swaps the panels at once, while rate_now does it after about half a second: not
    // yet at 0.4 s, done at 0.6 s.
    stepScaled(0.4);
    EXPECT_TRUE(finish->RateusPanel->activeSelf());
    stepScaled(0.2);
    EXPECT_FALSE(finish->RateusPanel->activeSelf());
    EXPECT_TRUE(finish->CompletePanel->activeSelf());
    EXPECT_EQ(gpAds(), 2);
}

// ---- Fall volumes and spikes

class FailTest : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        panel = off("FailPanel");
        message = off("FailText");
        controls = engine::createObject("RcPanel");
        camera = engine::createObject("ChaseCamera");
        // The fall disables this component and leaves the camera object itself on, so the view
        // stops following the car but still shows it.
        camera->addComponent<physics::ChaseCamera>();
    }
    engine::Object* panel = nullptr;
    engine::Object* message = nullptr;
    engine::Object* controls = nullptr;
    engine::Object* camera = nullptr;
};

// Three colliders mean three entries into the volume. adscall is set by the first, and the single
// ad at the end shows that the others started nothing.
TEST_F(FailTest, AFallVolumeFiresOnceForACarOfSeveralColliders) {
    engine::Object* fall = volume("Fall", Vec3(0.0));
    auto* script = fall->addComponent<FailScript>();
    script->FailPanel = panel;
    script->FailText = message;
    script->rcpanel = controls;
    script->rccam = camera;
    body("Car", "Player", Vec3(0.0), 3);
    settle();
    EXPECT_TRUE(script->adscall);
    EXPECT_TRUE(message->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(camera->getComponent<physics::ChaseCamera>()->enabled());
    EXPECT_EQ(engine::Time::timeScale(), 0.3);
    EXPECT_EQ(engine::Application::listenerVolume(), 0.0f);
    // Together with settle() this makes 1.44 s, and the next step brings it to 1.59 s, so the
    // panel is pinned to the time between. The game then slows from 0.3 to 0.001.
    stepScaled(1.4);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.3);
    stepScaled(0.15);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.001);
    EXPECT_EQ(gpAds(), 1);
}

TEST_F(FailTest, AFallVolumeIgnoresBodiesNotTaggedPlayer) {
    auto* script = volume("Fall", Vec3(0.0))->addComponent<FailScript>();
    body("Rock", "Untagged", Vec3(0.0));
    settle();
    EXPECT_FALSE(script->adscall);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(FailTest, SpikesThrowTheCarBackStopTheirAnimationAndFailEveryEntry) {
    // The car starts 20 m from both spikes, outside either volume, so each entry happens only when
    // the test moves it.
    engine::Object* car = body("Car", "Player", {0.0, 0.0, 20.0});
    auto* panels = car->addComponent<Player_Panels>();
    panels->FailPanel = panel;
    panels->FailText = message;
    panels->rcpanel = controls;
    engine::Object* strip = engine::createObject("Strip");
    auto* animation = strip->addComponent<engine::Animator>();
    engine::Object* spike = volume("Spike", {0.0, 0.0, 0.0}, "Sspikes");
    // The animation sits on the parent strip and not on the spike that is touched, so the script
    // has to climb the hierarchy to stop it.
    spike->setParent(strip);
    engine::Object* other = volume("OtherSpike", {0.0, 0.0, 40.0}, "Sspikes");

    car->transform().setPosition(Vec3(0.0));
    settle();
    EXPECT_LT(car->getComponent<physics::Rigidbody>()->velocity().z, -5.0) << "thrown back along world -Z";
    EXPECT_GT(car->getComponent<physics::Rigidbody>()->velocity().y, 0.0);
    EXPECT_FALSE(animation->enabled()) << "the nearest ancestor's animation";
    EXPECT_FALSE(spike->activeSelf()) << "the first active spike object";
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(message->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    stepScaled(5.1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.001);
    EXPECT_EQ(gpAds(), 1);

    // No guard: the next spike repeats it all.
    engine::Time::setTimeScale(1.0);
    // Takes away the speed from the first throw, which would otherwise carry the car out of the
    // place it is put in. The time scale is set back as well, since the fail panel left it at
    // 0.001.
    car->getComponent<physics::Rigidbody>()->setVelocity(Vec3(0.0));
    car->transform().setPosition({0.0, 0.0, 40.0});
    settle();
    EXPECT_FALSE(other->activeSelf());
    stepScaled(5.1);
    EXPECT_EQ(gpAds(), 2);
}

// The reset point starts as another object and is replaced when the car enters the volume tagged
// "Spawn". restart_car() then brings the car back there from far away.
TEST_F(FailTest, ASpawnVolumeBecomesTheResetPoint) {
    engine::Object* start = engine::createObject("Start");
    engine::Object* car = body("Car", "Player", {0.0, 0.0, 20.0});
    auto* panels = car->addComponent<Player_Panels>();
    panels->spawn_pos = start;
    EXPECT_EQ(Player_Panels::Player_CarScript, panels);
    engine::Object* spawn = volume("Spawn", {0.0, 0.0, 60.0}, "Spawn");
    spawn->transform().setEulerAngles({0.0, 90.0, 0.0});
    car->transform().setPosition({0.0, 0.0, 60.0});
    settle();
    EXPECT_EQ(panels->spawn_pos.get(), spawn);
    car->transform().setPosition({100.0, 0.0, 0.0});
    panels->restart_car();
    EXPECT_EQ(car->transform().position(), spawn->transform().position());
}

// ---- The stunt camera

class StuntTest : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        camera = engine::createObject("ChaseCamera");
        camera->addComponent<engine::Camera>();
        chase = camera->addComponent<physics::ChaseCamera>();
        follow = camera->addComponent<physics::SmoothFollowCamera>();
        follow->setEnabled(false);
        // The car waits at z = -50, clear of the three volumes at 0, 20 and 40. These are 4 m long
        // and do not touch, so a visit to one cannot set off its neighbour.
        car = body("Car", "Player", {0.0, 0.0, -50.0});
        stunt = car->addComponent<Player_Controler>();
        stunt->Player_Car_Camera = camera;
        for (int i = 0; i < 3; ++i) {
            engine::Object* point = engine::createObject("Point" + std::to_string(i), car);
            // The viewpoints are children of the car and travel with it, so the camera glides
            // toward moving targets.
            point->transform().setLocalPosition({10.0 * i, 5.0, 0.0});
            (i == 0 ? stunt->stunt_point_One : i == 1 ? stunt->Stunt_Point_Two : stunt->Stunt_Point_Three) = point;
        }
        volume("Start", {0.0, 0.0, 0.0}, "start_stunt");
        volume("Start2", {0.0, 0.0, 20.0}, "start_stunt");
        volume("End", {0.0, 0.0, 40.0}, "End_stunt");
    }
    // A short pass through the volume at z: two physics steps inside and two back at the waiting
    // place. The volume sees an entry and an exit, and the next call can enter again.
    void enter(double z) {
        car->transform().setPosition({0.0, 0.0, z});
        settle();
        car->transform().setPosition({0.0, 0.0, -50.0});
        settle();
    }
    engine::Object* camera = nullptr;
    physics::ChaseCamera* chase = nullptr;
    physics::SmoothFollowCamera* follow = nullptr;
    engine::Object* car = nullptr;
    Player_Controler* stunt = nullptr;
};

// The second start must leave the stunt running: were it a toggle, it would bring back normal
// speed and the chase camera.
TEST_F(StuntTest, TwoStartsKeepTheSlowMotionAndTheFollowCamera) {
    enter(0.0);
    enter(20.0);
    EXPECT_TRUE(stunt->checker);
    EXPECT_EQ(engine::Time::timeScale(), 0.3);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(chase->enabled());
}

TEST_F(StuntTest, AnEndRightAfterTheStartAdvancesTheViewpointAndPendingTimersMoveItOn) {
    enter(0.0);
    enter(40.0);
    EXPECT_FALSE(stunt->checker);
    // This step from 0 to 1 is made by the end volume itself, before any timer has run out.
    EXPECT_EQ(stunt->switcher, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(chase->enabled());
    // The timers started in the stunt's frames at viewpoint 0 still run: 0.55 s later the first
    // sets 1, then 2, then back to 0 with the chase camera.
    stepScaled(0.6);
    EXPECT_EQ(stunt->switcher, 1);
    stepScaled(0.55);
    EXPECT_EQ(stunt->switcher, 2);
    // The last of the chain: the timers have gone through 1 and 2 and now return to 0. The chase
    // camera, already back since the stunt's end, has to stay in charge.
    stepScaled(0.55);
    EXPECT_EQ(stunt->switcher, 0);
    EXPECT_TRUE(chase->enabled());
    EXPECT_FALSE(follow->enabled());
}

TEST_F(StuntTest, DuringAStuntTheViewpointsCycleAndTheCameraGlidesTowardThem) {
    // Unlike enter(), the car is left inside, so no exit or end interferes and the viewpoints
    // change by the timers alone, one every 0.55 s or so.
    car->transform().setPosition({0.0, 0.0, 0.0});  // stays in the start volume
    settle();
    ASSERT_TRUE(stunt->checker);
    const double before = glm::distance(camera->transform().position(), stunt->stunt_point_One->transform().position());
    stepFrames(3);
    EXPECT_LT(glm::distance(camera->transform().position(), stunt->stunt_point_One->transform().position()), before);
    stepScaled(0.56);
    EXPECT_EQ(stunt->switcher, 1);
    stepScaled(0.55);
    EXPECT_EQ(stunt->switcher, 2);
}

// ---- Boost pickups

class BoostTest : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        engine::Object* view = engine::createObject("Main");
        view->setTag("MainCamera");
        camera = view->addComponent<engine::Camera>();
        engine::Object* object = volume("Boost", Vec3(0.0));
        // The pickup pushes along its own forward direction. Turned by 90 degrees, that is world
        // X, which tells it apart from a push along world Z.
        object->transform().setEulerAngles({0.0, 90.0, 0.0});  // facing +X
        object->addComponent<engine::SpriteRenderer>();
        pickup = object->addComponent<nos>();
        // Above the view of 60 degrees that the camera starts from, so there is room to widen.
        pickup->Max = 80;
    }
    engine::Camera* camera = nullptr;
    nos* pickup = nullptr;
};

TEST_F(BoostTest, ACarTaggedPlayerIsPushedAlongThePickupAndTheViewWidens) {
    engine::Object* car = body("Car", "Player", Vec3(0.0));
    settle();
    EXPECT_GT(car->getComponent<physics::Rigidbody>()->velocity().x, 5.0);
    EXPECT_NEAR(car->getComponent<physics::Rigidbody>()->velocity().z, 0.0, 1e-9);
    EXPECT_FALSE(pickup->object().getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(nos::NOS);
    EXPECT_GT(camera->fieldOfView, 60.0);
    EXPECT_TRUE(logged("Nos :Car"));
    EXPECT_TRUE(logged("Nos"));
}

TEST_F(BoostTest, ABodyWhoseRootIsNotTaggedPlayerIsNotPushed) {
    // Its collider is tagged "Player" but its root is not.
    engine::Object* crate = body("Crate", "Untagged", Vec3(0.0));
    // Tagging only the collider shows which tag counts. The entry is logged with the root's name,
    // but without the tag on the root there is no push, the sprite stays and no widening starts.
    crate->findChild("Collider0")->setTag("Player");
    settle();
    EXPECT_EQ(crate->getComponent<physics::Rigidbody>()->velocity(), Vec3(0.0));
    EXPECT_TRUE(pickup->object().getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(nos::NOS);
    EXPECT_TRUE(logged("Nos :Crate"));
}

// The collider sits on the root itself and so has no parent. Even with the right tag the pickup
// skips it, before the log line that other bodies get.
TEST_F(BoostTest, ACollidersWithoutAParentIsIgnored) {
    engine::Object* bare = engine::createObject("Bare");
    bare->setTag("Player");
    bare->addComponent<physics::Rigidbody>()->setUseGravity(false);
    bare->addComponent<physics::BoxCollider>();
    settle();
    EXPECT_FALSE(nos::NOS);
    EXPECT_FALSE(logged("Nos :Bare"));
}

TEST_F(BoostTest, TheWideningEndsAtMaxAndTReachingOneJumpsThere) {
    // Starts the widening by its static flag alone, without a car, so that t and Max can be set
    // freely.
    nos::NOS = true;
    pickup->t = 1.0f;
    camera->fieldOfView = 60.0;
    stepFrames(1);
    EXPECT_FALSE(nos::NOS) << "at t = 1 the view is at Max in one frame";
    // The view reaches Max, 80, and the widening ends in the same frame, which puts the view back
    // to 60.
    EXPECT_EQ(camera->fieldOfView, 60.0);

    // Max at or below the view: over on the first frame.
    nos::NOS = true;
    pickup->t = 0.01f;
    pickup->Max = 50;
    camera->fieldOfView = 70.0;
    stepFrames(1);
    EXPECT_FALSE(nos::NOS);
    // The end sets the view to a fixed 60 and does not restore the 70 it had before.
    EXPECT_EQ(camera->fieldOfView, 60.0);
}

TEST_F(BoostTest, TGrowsAcrossWideningsAndIsNeverReset) {
    nos::NOS = true;
    stepFrames(60);
    const float after = pickup->t;
    // t starts at 0.01 and gains 0.1 a second, so 60 frames bring it to 0.11. It stands still
    // while no widening runs and goes on from there in the next one, which therefore widens faster
    // than the first.
    EXPECT_NEAR(after, 0.01f + 0.1f, 1e-4);
    nos::NOS = false;
    stepFrames(10);
    EXPECT_EQ(pickup->t, after);
    nos::NOS = true;
    stepFrames(1);
    EXPECT_GT(pickup->t, after);
}

}  // namespace
