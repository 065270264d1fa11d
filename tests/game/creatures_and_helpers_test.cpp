// Tyre grip, the water's creatures and the small UI and showroom helpers, in small scenes of
// their own at the fixed 0.02 s physics steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/handle_tyre_grip.h"
#include "game/track.h"
#include "game/ui_helpers.h"
#include "game/water_creatures.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

// Every test here runs in one empty scene: a builder that adds nothing is registered at build
// index 0 and the runtime starts there. The objects a test creates are therefore the whole scene,
// which matters where a component looks another up by tag or name. The base SetUp comes first,
// before the scene list and the runtime are used.
class HelpersTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "World", [](engine::Scene&) {});
        runtime().start(0);
    }
};

// ---- HandleTyreGrip: the force of one physics step, read as the velocity change it makes on a
// floating body of 1000 kg (gravity off) once the world has stepped.

struct GripCase {
    // The case name becomes the test's suffix, so it has to be a valid identifier and differ from
    // the other cases.
    const char* name;
    bool wheels[4];  // rear left, front left, rear right, front right
    float airTime;   // before the step
    Vec3 velocity;   // world = own axes
    Vec3 change;     // expected velocity change
    int tires;       // tiresOnGround after the frame count
};

constexpr double kStep = 0.02;
// A force changes the velocity by force / mass * step, with 1000 kg and 0.02 s; the other kStep
// belongs to the force itself. This gives -0.056 per m/s sideways, so 2 m/s to the right loses
// 0.112 m/s. The minus sign makes the grip act against the sideways motion.
constexpr double kGrip = 1000.0 * -140.0 * kStep / 1000.0 * kStep;  // per m/s sideways
// Comes to 0.022 m/s downward per m/s forward: at 10 m/s the expected change in y is -0.22. The
// cases put the minus sign in themselves.
constexpr double kDown = 55000.0 * kStep / 1000.0 * kStep;          // per m/s forward
// Twice the normal gravity, also scaled once by the step inside the push and once by the
// integration: about 0.0078 m/s down. It does not depend on the speed.
constexpr double kPull = 9.81 * 2.0 * kStep * kStep;

class GripTest : public HelpersTest, public ::testing::WithParamInterface<GripCase> {};

// Drives the component by hand: the inputs are written, fixedUpdate() is called once, the world
// steps, and the velocity gained is compared with the case. Both components are disabled, so the
// frames neither overwrite the wheel flags nor add a second push. The later update() call then
// checks the wheel count and the air timer.
TEST_P(GripTest, AddsGripAndDownforceOnTheGroundAndThePullLateInTheAir) {
    const GripCase& c = GetParam();
    engine::Object* car = engine::createObject("Car");
    auto* body = car->addComponent<physics::Rigidbody>();
    body->setMass(1000.0);
    body->setUseGravity(false);
    auto* vehicle = car->addComponent<physics::VehicleController>();
    vehicle->setEnabled(false);  // the test sets the wheel flags
    auto* grip = car->addComponent<HandleTyreGrip>();
    grip->setEnabled(false);  // the test calls it
    // These frames run before the inputs are written, so nothing that happens in them can disturb
    // the flags, the velocity or the air time used below.
    stepFrames(2);
    vehicle->groundedRL = c.wheels[0];
    vehicle->groundedFL = c.wheels[1];
    vehicle->groundedRR = c.wheels[2];
    vehicle->groundedFR = c.wheels[3];
    body->setVelocity(c.velocity);
    grip->airTime = c.airTime;
    grip->tiresOnGround = 0;
    // update() is what counts the wheels, and it has not run on these flags yet, so the count that
    // goes with them is set by hand. A bool adds 0 or 1.
    for (bool w : c.wheels) grip->tiresOnGround += w;
    grip->fixedUpdate();
    // Five physics steps pass, but the push was asked for once, and with gravity off the velocity
    // then stays as that push left it.
    stepScaled(0.1);
    const Vec3 change = body->velocity() - c.velocity;
    EXPECT_NEAR(change.x, c.change.x, 1e-9);
    EXPECT_NEAR(change.y, c.change.y, 1e-9);
    EXPECT_NEAR(change.z, c.change.z, 1e-9);
    EXPECT_FLOAT_EQ(grip->xVel, float(c.velocity.x));
    EXPECT_FLOAT_EQ(grip->zVel, float(c.velocity.z));

    grip->update();
    EXPECT_EQ(grip->tiresOnGround, c.tires);
    // One wheel on the ground is enough to put the air timer back to zero; with none, this frame's
    // time is added to the value the case began with.
    if (c.tires > 0)
        EXPECT_EQ(grip->airTime, 0.0f);
    else
        EXPECT_GT(grip->airTime, c.airTime);
}

// The air cases pin the limit at 0.3 s from both sides. At 0.29 s grip and downforce still act as
// on the ground, at exactly 0.3 s nothing acts, and at 0.31 s only the downward pull is left. A
// single wheel gives the same forces per m/s as four would, and driving backward at 10 m/s presses
// down as much as driving forward, so the downforce goes by the size of the speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, GripTest,
    ::testing::Values(
        GripCase{"AtRestOnFourWheels", {true, true, true, true}, 0.0f, Vec3(0.0), Vec3(0.0), 4},
        GripCase{
            "OneWheelDown", {false, true, false, false}, 0.0f, {2.0, 0.0, 10.0}, {2.0 * kGrip, -10.0 * kDown, 0.0}, 1},
        GripCase{
            "BackwardStillPushesDown", {true, true, true, true}, 0.0f, {0.0, 0.0, -10.0}, {0.0, -10.0 * kDown, 0.0}, 4},
        GripCase{"JustAirborne",
                 {false, false, false, false},
                 0.29f,
                 {2.0, 0.0, 10.0},
                 {2.0 * kGrip, -10.0 * kDown, 0.0},
                 0},
        GripCase{"AirAtExactlyPointThree", {false, false, false, false}, 0.3f, {2.0, 0.0, 10.0}, Vec3(0.0), 0},
        GripCase{"AirPastPointThree", {false, false, false, false}, 0.31f, {2.0, 0.0, 10.0}, {0.0, -kPull, 0.0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the grip component stays enabled and the frames drive it, while the vehicle is disabled so
// that it keeps its hands off the flags. Thirty frames at 60 a second make the 0.5 s. Two wheels
// down count as unstable but not as airborne, so airTime stays at zero.
TEST_F(HelpersTest, UnstableTimeGrowsOnTwoWheelsAndResetsOnFour) {
    engine::Object* car = engine::createObject("Car");
    auto* vehicle = car->addComponent<physics::VehicleController>();
    vehicle->setEnabled(false);
    auto* grip = car->addComponent<HandleTyreGrip>();
    vehicle->groundedRL = vehicle->groundedFL = true;
    stepFrames(30);
    EXPECT_NEAR(grip->unstableTime, 0.5f, 1e-3);
    EXPECT_EQ(grip->airTime, 0.0f);
    vehicle->groundedRR = vehicle->groundedFR = true;
    stepFrames(1);
    EXPECT_EQ(grip->unstableTime, 0.0f);
}

// ---- The walker

TEST_F(HelpersTest, AWalkerWithOneWaypointReachesItAndStandsThere) {
    engine::Object* path = engine::createObject("Path");
    engine::createObject("Only", path)->transform().setPosition({0.0, 0.0, 5.0});
    engine::Object* walker = engine::createObject("Walker");
    auto* walk = walker->addComponent<CharterScript>();
    walk->pathsGiven = path;
    walk->speed = 2.0;
    // The waypoint is 5 m away at 2 m/s, so it is reached after 2.5 s. The remaining time, and the
    // extra second below, would show a walker that overshoots, turns back or drifts. The counter
    // has no second waypoint to move to and stays at 0.
    stepScaled(4.0);
    EXPECT_NEAR(glm::distance(walker->transform().position(), Vec3(0.0, 0.0, 5.0)), 0.0, 1e-9);
    EXPECT_EQ(walk->counter, 0);
    EXPECT_FALSE(walk->isComplete);
    stepScaled(1.0);
    EXPECT_NEAR(glm::distance(walker->transform().position(), Vec3(0.0, 0.0, 5.0)), 0.0, 1e-9);
}

TEST_F(HelpersTest, AWalkerStopsBeforeTheStopperAndWalksOnWhenItIsGone) {
    engine::Object* path = engine::createObject("Path");
    engine::createObject("A", path)->transform().setPosition({0.0, 0.0, 20.0});
    engine::createObject("B", path)->transform().setPosition({0.0, 0.0, 0.0});
    // The walker is held up by an object with this name, so the rock is created with the script's
    // own constant rather than a copy of the text.
    engine::Object* rock = engine::createObject(CharterScript::kStopper);
    rock->transform().setPosition({0.0, 0.0, 10.0});
    rock->addComponent<physics::BoxCollider>()->size = {4.0, 4.0, 1.0};
    engine::Object* walker = engine::createObject("Walker");
    auto* walk = walker->addComponent<CharterScript>();
    walk->pathsGiven = path;
    walk->speed = 4.0;
    // At 4 m/s an unhindered walker would cover the 20 m to A in this time, so a z still below the
    // rock can only mean that it stopped.
    stepScaled(5.0);
    const double z = walker->transform().position().z;
    EXPECT_GT(z, 2.0);
    // 9.5 is the rock's near face: its centre at 10 less half of its 1 m depth. The walker halts
    // about kLookAhead before that face, with 1 m of tolerance. The lower bound of 2 shows that it
    // set out at all.
    EXPECT_LT(z, 9.5 - CharterScript::kLookAhead + 1.0) << "stopped about 6 m short of the rock";
    rock->setActive(false);
    // Six seconds allow 24 m, enough to finish the way to A at 20 but not to get back to B as
    // well, so the counter is caught at 1, the index of B.
    stepScaled(6.0);
    EXPECT_EQ(walk->counter, 1) << "reached A, now heading back to B";

    // A creature that switches its animation when the car touches it stops its walker for good.
    auto* switcher = walker->addComponent<Animation_control>();
    switcher->anim = walker->addComponent<engine::Animator>();
    engine::Object* car = engine::createObject("Car");
    car->setTag("Player");
    car->addComponent<physics::Rigidbody>()->setUseGravity(false);
    car->addComponent<physics::SphereCollider>()->radius = 3.0;
    // The car is put where the walker stands now, after the walk, so the two spheres overlap at
    // the next physics step.
    car->transform().setPosition(walker->transform().position());
    auto* touch = walker->addComponent<physics::SphereCollider>();
    touch->setTrigger(true);
    stepScaled(0.1);
    EXPECT_TRUE(switcher->anim->getBool("SwitchAnim"));
    EXPECT_FALSE(walk->enabled());
    // The animation flag is a pulse: it is set on contact and has been cleared again by now,
    // although the car has not moved away.
    stepScaled(0.5);
    EXPECT_FALSE(switcher->anim->getBool("SwitchAnim"));
}

// ---- The chasing fish, the biter, the wave, the flock

TEST_F(HelpersTest, AFishWithoutACarSkipsItsFrames) {
    // Nothing in the scene is tagged "Player", so the fish finds no target. It has to leave its
    // position exactly as it was and log nothing, rather than use a missing car.
    engine::Object* fish = engine::createObject("Fish");
    auto* chase = fish->addComponent<Moving_obj_AI>();
    chase->moving_Obj = fish;
    stepFrames(5);
    EXPECT_EQ(fish->transform().position(), Vec3(0.0));
    EXPECT_FALSE(logged("Fish is moving toward car"));
}

// Follows one fish through its states. At 50 m it turns to the car and swims; at 10 m it sets
// attack and stops turning; after that it no longer follows the car even when the distance grows
// again. The distance of 80 m only decides whether it still swims.
TEST_F(HelpersTest, AFishTurnsTowardTheCarUntilItComesCloseAndSwimsWhileWithinEighty) {
    engine::Object* car = engine::createObject("Car");
    car->setTag("Player");
    car->transform().setPosition({50.0, 0.0, 0.0});
    engine::Object* fish = engine::createObject("Fish");
    auto* chase = fish->addComponent<Moving_obj_AI>();
    chase->moving_Obj = fish;
    stepFrames(1);
    EXPECT_TRUE(logged("Fish is moving toward car"));
    EXPECT_GT(fish->transform().position().x, 0.0) << "turned to the car and swam toward it";
    // Measured from where the fish is now, since it has moved during the first frame; the distance
    // is then exactly 10 m.
    car->transform().setPosition(fish->transform().position() + Vec3(0.0, 0.0, 10.0));
    stepFrames(1);
    EXPECT_TRUE(chase->attack);
    EXPECT_TRUE(logged("Fish is not moving toward car"));
    // Far again: it no longer turns, but swims on along its heading while within 80 m.
    const Vec3 heading = fish->transform().forward();
    // The car jumps to the opposite side of the fish, so a fish that still turned would show a
    // clearly different heading after ten frames.
    car->transform().setPosition(fish->transform().position() + Vec3(0.0, 0.0, -60.0));
    stepFrames(10);
    EXPECT_NEAR(glm::distance(fish->transform().forward(), heading), 0.0, 1e-12);
    car->transform().setPosition(fish->transform().position() + Vec3(0.0, 0.0, -100.0));
    // Taken once the car is 100 m away, beyond the swimming range, so ten frames must leave the
    // position exactly equal.
    const Vec3 parked = fish->transform().position();
    stepFrames(10);
    EXPECT_EQ(fish->transform().position(), parked);
}

// Shark and car both stand at the origin, so the trigger reports the car in the first physics
// steps. The bite is playing after 0.1 s and has given way to swimming 0.5 s later, with the car
// still inside the volume.
TEST_F(HelpersTest, TheBiterBitesThenSwims) {
    engine::Object* shark = engine::createObject("Shark");
    auto* clips = shark->addComponent<engine::LegacyAnimation>();
    clips->clips = {"biteLow", "swim"};
    auto* ai = shark->addComponent<AnimationAI>();
    ai->anim = clips;
    auto* volume = shark->addComponent<physics::SphereCollider>();
    volume->radius = 2.0;
    volume->setTrigger(true);
    engine::Object* car = engine::createObject("Car");
    car->setTag("Player");
    car->addComponent<physics::Rigidbody>()->setUseGravity(false);
    car->addComponent<physics::BoxCollider>();
    stepScaled(0.1);
    EXPECT_EQ(clips->playing(), "biteLow");
    stepScaled(0.5);
    EXPECT_EQ(clips->playing(), "swim");
}

TEST_F(HelpersTest, TheWaveComesAfterTwoSecondsDriftsBackAndGoesHome) {
    engine::Object* waves = engine::createObject("Waves");
    engine::Object* wave = engine::createObject("Wave", waves);
    wave->setActive(false);
    // The script sits on the parent because the wave itself starts switched off; the parent stays
    // active and can time the wave's appearance.
    auto* ai = waves->addComponent<WaveActiveAi>();
    ai->wave = wave;
    stepScaled(1.9);
    EXPECT_FALSE(wave->activeSelf());
    stepScaled(0.2);
    EXPECT_TRUE(wave->activeSelf());
    stepScaled(4.0);
    // The wave came up at 2.0 s and the clock is at 6.1 s, so at 0.5 m/s it has drifted about 2.05
    // m back. The tolerance of 0.1 covers the difference from the round 2.0.
    EXPECT_NEAR(wave->transform().localPosition().z, -0.5 * 4.0, 0.1);
    stepScaled(6.0);
    EXPECT_FALSE(wave->activeSelf());
    // Going home means the local position is zero again, so the next appearance would start from
    // the same place.
    EXPECT_EQ(wave->transform().localPosition(), Vec3(0.0));
}

TEST_F(HelpersTest, ASecondFlockOverwritesTheSharedFish) {
    const auto fish = [] { return engine::createObject("FlockFish"); };
    engine::Object* first = engine::createObject("First");
    first->transform().setPosition({100.0, 0.0, 0.0});
    first->addComponent<Fish_Flock>()->fish_prefeb = fish;
    stepFrames(1);
    // A reference to the first flock's fish is kept, because the array is static and shared by all
    // flocks: the second one writes its own fish into the same slots.
    const engine::Ref<engine::Object> one = Fish_Flock::allfish[0];
    for (const auto& f : Fish_Flock::allfish) {
        ASSERT_TRUE(f);
        const Vec3 at = f->transform().position();
        for (double v : {at.x, at.y, at.z}) {
            // The flock stands at x = 100. Fish placed around it by the same offsets would have an
            // x of 95 or more and fail the upper bound.
            EXPECT_GE(v, -5.0);
            EXPECT_LE(v, 4.0);  // world points near the origin, not near the flock
        }
    }
    engine::createObject("Second")->addComponent<Fish_Flock>()->fish_prefeb = fish;
    stepFrames(1);
    EXPECT_NE(Fish_Flock::allfish[0], one);
}

// ---- The typewriter and the showroom helper

engine::Text* typed(const char* text) {
    engine::Object* object = engine::createObject("Tip");
    // The object is off while the text is filled in. The typewriter takes the text over when it is
    // switched on and leaves the first character standing at once, so "GO!" reads "G" before a
    // frame has run. Adding it to an active object would let it start before it is complete.
    object->setActive(false);
    auto* label = object->addComponent<engine::Text>();
    label->text = text;
    object->addComponent<UITextTypeWriterF>();
    object->setActive(true);
    return label;
}

TEST_F(HelpersTest, TheTypewriterAddsACharacterAFrameAndStandsStillAtTimeScaleZero) {
    engine::Time::setTimeScale(0.0);
    engine::Text* label = typed("GO!");
    EXPECT_EQ(label->text.str(), "G");
    stepFrames(10);
    EXPECT_EQ(label->text.str(), "G");
    engine::Time::setTimeScale(1.0);
    stepFrames(1);
    EXPECT_EQ(label->text.str(), "GO");
    // The typewriter adds to what the label holds instead of rewriting it from its own copy. With
    // "GO*" in the label and only "!" left to type, five frames end in "GO*!".
    label->text = label->text.str() + "*";  // written by someone else: it stays
    stepFrames(5);
    EXPECT_EQ(label->text.str(), "GO*!");
}

TEST_F(HelpersTest, ShowWholePutsTheRestUpAtOnceAndTheRevealEnds) {
    engine::Text* label = typed("Ré-go!");
    stepFrames(1);
    // The two bytes are the UTF-8 form of one letter, so a frame adds a whole character and does
    // not cut it in half.
    EXPECT_EQ(label->text.str(), "R\xC3\xA9");
    label->text = label->text.str() + "*";
    label->object().getComponent<UITextTypeWriterF>()->showWhole();
    EXPECT_EQ(label->text.str(), "Ré*-go!");
    stepFrames(10);
    EXPECT_EQ(label->text.str(), "Ré*-go!") << "nothing more is typed";
}

TEST_F(HelpersTest, AnEmptyTextRevealsNothing) {
    engine::Text* label = typed("");
    stepFrames(3);
    EXPECT_EQ(label->text.str(), "");
}

// Switching the object off sets only the height to 35 and keeps x and z. Switching it on again
// changes nothing, so a position set in between survives.
TEST_F(HelpersTest, AShowroomObjectSwitchedOffGoesBackToHeight35) {
    engine::Object* car = engine::createObject("ShowCar");
    car->transform().setPosition({3.0, 2.0, 4.0});
    car->addComponent<CarSelectPositions>();
    car->setActive(false);
    EXPECT_EQ(car->transform().position(), Vec3(3.0, 35.0, 4.0));
    car->transform().setPosition({3.0, 2.0, 4.0});
    car->setActive(true);
    EXPECT_EQ(car->transform().position(), Vec3(3.0, 2.0, 4.0));
}

// ---- Trigger content lines of a track description

TEST(TrackMarkersTest, StandAtTheStartOfTheNextSegmentAndRefuseBadLines) {
    // A marker's segment is the number of segments read before its line. The fall comes before any
    // road and gets 0, the boost follows one straight and gets 1, and the stunt end follows the
    // straight, the ramp and the gap and gets 3. Left is side -1 and right is side 1.
    const auto track = game::parseTrack(
        "start 0 0 0 yaw 90\nfall 200\nstraight 50\nspawn\n"
        "stunt start\nboost right 75\nramp 20 2\ngap 10 2\nstunt end 12.5\nspikes left\n"
        "creatures right\nstraight 20\n",
        "t.track");
    ASSERT_TRUE(track) << track.error();
    ASSERT_EQ(track->markers.size(), 7u);
    EXPECT_EQ(track->markers[0].kind, game::MarkerKind::Fall);
    EXPECT_EQ(track->markers[0].segment, 0);
    EXPECT_EQ(track->markers[0].length, 200.0);
    EXPECT_EQ(track->markers[1].segment, 1);
    EXPECT_EQ(track->markers[3].fieldOfView, 75);
    EXPECT_EQ(track->markers[3].side, 1.0);
    EXPECT_EQ(track->markers[4].kind, game::MarkerKind::StuntEnd);
    EXPECT_EQ(track->markers[4].segment, 3);
    EXPECT_EQ(track->markers[4].ahead, 12.5);
    EXPECT_EQ(track->markers[2].ahead, 0.0) << "a stunt start stands where its line does";
    EXPECT_EQ(track->markers[5].side, -1.0);
    EXPECT_EQ(track->markers[6].kind, game::MarkerKind::Creatures);
    EXPECT_EQ(track->segments.size(), 4u) << "markers are not segments";

    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c :
         {Case{"spawn here", "'spawn' takes nothing"}, Case{"stunt maybe", "'stunt' takes start, or end [AHEAD]"},
          Case{"stunt start 4", "'stunt' takes start, or end [AHEAD]"},
          Case{"stunt end -2", "a stunt end's distance ahead must be a number of at least 0"},
          Case{"fall -3", "a fall's length must be a number above 0"},
          Case{"fall 20 x", "a fall's depth must be a number above 0"},
          Case{"spikes centre", "'spikes' takes left|right"},
          Case{"boost up 70", "'boost' takes left|right|centre and a whole field of view below 180"},
          Case{"boost left 70.5", "'boost' takes left|right|centre and a whole field of view below 180"},
          Case{"creatures", "'creatures' takes left|right"}}) {
        // The start and width lines put the bad line third, which is the number the error has to
        // carry. The straight after it keeps the track from being refused for having no road.
        const auto bad =
            game::parseTrack(std::string("start 0 0 0 yaw 90\nwidth 12\n") + c.line + "\nstraight 5\n", "t.track");
        ASSERT_FALSE(bad) << c.line;
        EXPECT_EQ(bad.error(), std::string("t.track:3: ") + c.error);
    }
}

}  // namespace
