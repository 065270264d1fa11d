// The raycast-wheel car on a flat track: driving, steering, braking, top speed, wheel contact in
// a jump, the input modes, and no tunnelling through thin meshes at speed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/ui.h"
#include "physics/mobile_input.h"
#include "physics/physics_world.h"
#include "tests/physics/physics_fixture.h"

namespace {

using engine::Input;
using engine::Vec3;
using physics::MobileInput;
using physics::MobileInputMode;
using physics::VehicleController;
using physics_testing::PhysicsTest;

class VehicleTest : public PhysicsTest {
protected:
    static bool allGrounded(const VehicleController& c) {
        return c.groundedFL && c.groundedFR && c.groundedRL && c.groundedRR;
    }
    // This is not the negation of allGrounded(): a car with two wheels touching satisfies neither.
    // Tests that wait for a take-off or a landing have to pick the one they mean.
    static bool noneGrounded(const VehicleController& c) {
        return !c.groundedFL && !c.groundedFR && !c.groundedRL && !c.groundedRR;
    }
};

TEST_F(VehicleTest, ACarAcceleratesSteersRightAndBrakesToAStop) {
    track();
    VehicleController* car = makeCar({0, 1.0, 0});
    engine::Transform& t = car->transform();
    // The car is created above the track, so it gets a second to drop and settle before its
    // contact flags and its resting speed are checked.
    stepScaled(1.0);
    ASSERT_TRUE(allGrounded(*car));
    EXPECT_NEAR(car->forwardSpeed(), 0.0, 0.05);

    Input::setAxis("Vertical", 1.0);
    stepScaled(3.0);
    EXPECT_GT(car->forwardSpeed(), 12.0);
    EXPECT_GT(t.position().z, 15.0);
    EXPECT_NEAR(t.position().x, 0.0, 0.2);  // straight on

    // The throttle is still at 1.0 here, so the car turns under power.
    Input::setAxis("Horizontal", 1.0);
    stepScaled(1.0);
    EXPECT_GT(car->steeringAngle(), 0.0);
    const double heading = t.eulerAngles().y;
    // The two bounds together reject a left turn however the angle is reported: 10 degrees to the
    // left fails the first as -10 and the second as 350.
    EXPECT_GT(heading, 10.0);  // turned right, towards +X
    EXPECT_LT(heading, 180.0);
    EXPECT_GT(t.position().x, 1.0);

    Input::setAxis("Horizontal", 0.0);
    Input::setAxis("Vertical", -1.0);
    // Negative Vertical brakes a car that rolls forward. The wait ends as soon as the speed is
    // below 0.5, so the check after it sees the car at that moment, before a held brake could turn
    // into much reverse speed.
    EXPECT_TRUE(stepUntil([&] { return car->forwardSpeed() < 0.5; }, 8.0));
    EXPECT_GT(car->forwardSpeed(), -1.0);  // it stopped; reversing comes after
    EXPECT_TRUE(allGrounded(*car));
}

TEST_F(VehicleTest, TheEngineStopsPushingAtTopSpeedAndTheHandbrakeSlowsTheCar) {
    track();
    VehicleController* car = makeCar({0, 1.0, 0});
    // The limit is changed on a car that already exists, so refresh() follows the change and comes
    // before any driving.
    car->settings.topSpeed = 15.0;
    car->refresh();
    stepScaled(0.5);
    Input::setAxis("Vertical", 1.0);
    stepScaled(8.0);
    // The tolerance works both ways: the car has to reach 15 within the 8 seconds and must not run
    // past it while the throttle is still held.
    EXPECT_NEAR(car->forwardSpeed(), 15.0, 0.5);

    // The throttle is released first, so the engine does not work against the handbrake. From
    // about 15 the car has to lose roughly 4 units of speed in one second.
    Input::setAxis("Vertical", 0.0);
    Input::setKey(engine::Key::Space, true);
    stepScaled(1.0);
    EXPECT_LT(car->forwardSpeed(), 11.0);
}

TEST_F(VehicleTest, ContactFlagsGoOffInAJumpAndComeBackOnLanding) {
    track();
    VehicleController* car = makeCar({0, 1.0, 0});
    stepScaled(1.0);
    ASSERT_TRUE(allGrounded(*car));
    // VelocityChange adds to the velocity without regard to mass, so the numbers hold for a car of
    // any weight. With gravity near 9.8, 0.3 seconds lifts it by about 7 * 0.3 - 4.9 * 0.09 =
    // 1.66, and the whole flight takes about 1.4 seconds, well within the 3 allowed for landing.
    car->object().getComponent<physics::Rigidbody>()->addForce({0, 7, 6}, physics::ForceMode::VelocityChange);
    stepScaled(0.3);
    EXPECT_TRUE(noneGrounded(*car));
    EXPECT_GT(car->transform().position().y, 1.5);
    EXPECT_TRUE(stepUntil([&] { return allGrounded(*car); }, 3.0));
    // The first moment with four contacts may be followed by a bounce, so the car settles for a
    // second before its contacts and its upright position are checked.
    stepScaled(1.0);
    EXPECT_TRUE(allGrounded(*car));
    EXPECT_NEAR(car->transform().up().y, 1.0, 0.01);  // landed on its wheels
}

TEST_F(VehicleTest, AVolumeOnTheTrackHoldsUpNeitherTheWheelsNorTheCar) {
    track();
    engine::Object* spawn = trigger("Spawn", {0, 1, 20}, {10, 2, 10});
    auto* spawnEars = spawn->addComponent<physics_testing::Recorder>();
    VehicleController* car = makeCar({0, 1.0, 0});
    auto* carEars = car->object().addComponent<physics_testing::Recorder>();
    stepScaled(1.0);
    Input::setAxis("Vertical", 1.0);
    // The volume is centred at z = 20, so a car past 18 is inside it when the wheel contacts are
    // read.
    ASSERT_TRUE(stepUntil([&] { return car->transform().position().z > 18.0; }, 10.0));
    EXPECT_TRUE(allGrounded(*car));  // the wheels' rays pass through the volume to the track
    const double speed = car->forwardSpeed();
    stepScaled(0.3);
    // The throttle is still held, so a volume that resisted the body would show as a speed that no
    // longer rises.
    EXPECT_GT(car->forwardSpeed(), speed);
    // The whole list is compared, so a second enter or an early exit would fail as well as a
    // missing one.
    EXPECT_EQ(spawnEars->heard, std::vector<std::string>{"enter Chassis"});
    EXPECT_EQ(carEars->heard, std::vector<std::string>{"enter Spawn"});
}

TEST_F(VehicleTest, KeyboardAlwaysAndTheChosenModesControlsSteer) {
    engine::Object* panel = engine::createObject("RcPanel");
    // The buttons carry the operations' names and empty click handlers, because the test works
    // through their held state and not through clicks.
    for (std::string_view operation :
         {MobileInput::kLeft, MobileInput::kRight, MobileInput::kGas, MobileInput::kBrake, MobileInput::kHandbrake})
        engine::createObject(std::string(operation), panel)
            ->addComponent<engine::Button>()
            ->bind(std::string(operation), [] {});
    struct Case {
        MobileInputMode mode;
        bool holdRight;
        double tilt, wheel, keyboard;
        double steer;
    };
    // In the first three cases a source that the mode has to ignore is given a value that would
    // change the result if it were added. In the fourth, 0.75 from the wheel and 0.5 from the
    // keyboard make 1.25, which is clamped to 1.0. The last shows the keyboard steering on its own
    // in a touch mode.
    const Case cases[] = {
        {MobileInputMode::Buttons, true, -1.0, -1.0, 0.0, 1.0},  // buttons: tilt and wheel ignored
        {MobileInputMode::Tilt, true, -0.5, 1.0, 0.0, -0.5},     // tilt: buttons and wheel ignored
        {MobileInputMode::SteeringWheel, false, 1.0, -0.25, 0.0, -0.25},
        {MobileInputMode::SteeringWheel, false, 0.0, 0.75, 0.5, 1.0},  // keyboard adds, clamped
        {MobileInputMode::Tilt, false, 0.0, 0.0, -1.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        MobileInput::setMode(c.mode);
        // The result is true for a release as well, so it does not report the held state.
        ASSERT_TRUE(engine::Ui::hold(MobileInput::kRight, c.holdRight));
        Input::setAxis(std::string(MobileInput::kTiltAxis), c.tilt);
        Input::setAxis(std::string(MobileInput::kWheelAxis), c.wheel);
        Input::setAxis("Horizontal", c.keyboard);
        stepFrames(1);
        EXPECT_DOUBLE_EQ(MobileInput::read().steer, c.steer);
    }
    // Pedals are buttons in every mode; a hidden panel holds nothing.
    engine::Ui::hold(MobileInput::kGas, true);
    // The loop ended in Tilt mode, so these pedal reads come from a mode that ignores the steering
    // buttons.
    EXPECT_DOUBLE_EQ(MobileInput::read().throttle, 1.0);
    engine::Ui::hold(MobileInput::kHandbrake, true);
    EXPECT_TRUE(MobileInput::read().handbrake);
    // Neither button is released and no frame is stepped, so hiding the panel has to be enough by
    // itself, and at once.
    panel->setActive(false);
    EXPECT_DOUBLE_EQ(MobileInput::read().throttle, 0.0);
    EXPECT_FALSE(MobileInput::read().handbrake);

    freshLaunch();
    // The last case left Tilt selected, so finding Buttons here shows a reset and not a leftover.
    EXPECT_EQ(MobileInput::mode(), MobileInputMode::Buttons);  // the choice lasts one launch
}

TEST_F(VehicleTest, ThePanelShowsOnlyTheChosenModesSteeringControls) {
    engine::Object* panel = engine::createObject("RcPanel");
    auto* controls = panel->addComponent<physics::MobileControls>();
    controls->steeringButtons = engine::createObject("Arrows", panel);
    controls->tiltHint = engine::createObject("TiltHint", panel);
    controls->steeringWheel = engine::createObject("Wheel", panel);
    auto* right = engine::createObject("Right", controls->steeringButtons.get())->addComponent<engine::Button>();
    right->bind(std::string(MobileInput::kRight), [] {});
    // The button is held once, before the loop, and not pressed again. It has to stop counting in
    // the Tilt and SteeringWheel cases and count again in the Buttons case, so the held state
    // outlasts being hidden.
    right->setHeld(true);
    const std::pair<MobileInputMode, std::string> cases[] = {{MobileInputMode::Tilt, "TiltHint"},
                                                             {MobileInputMode::SteeringWheel, "Wheel"},
                                                             {MobileInputMode::Buttons, "Arrows"}};
    for (const auto& [mode, shown] : cases) {
        SCOPED_TRACE(shown);
        MobileInput::setMode(mode);
        // The panel switches its groups while a frame runs, so the step has to come between the
        // choice of mode and the checks.
        stepFrames(1);
        for (engine::Object* group : panel->children())
            EXPECT_EQ(group->activeSelf(), group->name() == shown) << group->name();
        // A held arrow hidden by the switch steers no more.
        EXPECT_EQ(engine::Ui::isHeld(MobileInput::kRight), mode == MobileInputMode::Buttons);
    }
    // A held button destroyed with its panel is held no more.
    engine::destroy(panel);
    // Buttons was the last mode chosen, so the arrow was shown and held right up to the
    // destruction.
    stepFrames(1);
    EXPECT_FALSE(engine::Ui::isHeld(MobileInput::kRight));
}

TEST_F(VehicleTest, FastBodiesDoNotPassThroughThinTrackMeshes) {
    // A wall of two triangles, facing the way the crate comes from, and a track under a falling car.
    engine::Object* wall = engine::createObject("Wall");
    wall->transform().setPosition({0, 0, 30});
    // The plane is turned upright so that its front looks towards -Z, back at the crate's starting
    // point.
    wall->transform().setEulerAngles({-90, 0, 0});
    wall->addComponent<physics::MeshCollider>()->mesh =
        std::make_shared<const engine::Mesh>(engine::Mesh::plane({20, 20}));
    engine::Object* crate = box("Crate", {0, 0, 0}, {0.5, 0.5, 0.5}, 5.0);
    auto* crateBody = crate->getComponent<physics::Rigidbody>();
    // Without gravity the crate flies straight at the middle of the wall.
    crateBody->setUseGravity(false);
    crateBody->setVelocity({0, 0, 60});

    track();
    // At x = 100 the car is well clear of the wall and the crate, so one run can test both.
    VehicleController* car = makeCar({100, 20, 0});
    car->object().getComponent<physics::Rigidbody>()->setVelocity({0, -30, 60});
    stepScaled(2.0);
    // The crate needs half a second to reach the wall at z = 30. Had it gone through, it would be
    // near z = 120 after the 2 seconds.
    EXPECT_LT(crate->transform().position().z, 30.0);
    EXPECT_GT(car->transform().position().y, 0.0);
}

}  // namespace
