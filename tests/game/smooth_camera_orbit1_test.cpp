// The orbit camera: its made target, the pitch clamps, the distance clamps and the idle
// auto-rotation, frame by frame at the fixed 0.02 steps.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/smooth_camera_orbit1.h"
#include "tests/support/headless_test.h"

namespace {

// Runs the orbit camera without a window. An empty scene is started, makeOrbit puts a camera in
// it, and the tests feed mouse input or none, step frames and read the component's public angles
// and distances. An axis value stays set until it is changed, so one setAxis call acts on a whole
// run of frames. ClampAngle is static and is checked without a camera.
class OrbitTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Orbit", [](engine::Scene&) {});
        runtime().start(0);
    }
    SmoothCameraOrbit1* makeOrbit(bool withTarget, double autoRotate = 1.0) {
        engine::Object* camera = engine::createObject("Camera");
        camera->transform().setPosition({0.0, 2.0, -6.0});
        // Inactive while the fields are filled in: the component makes its own target as soon as
        // it becomes active without one, so target has to be set before that.
        camera->setActive(false);
        auto* orbit = camera->addComponent<SmoothCameraOrbit1>();
        orbit->autoRotate = autoRotate;
        if (withTarget) orbit->target = engine::createObject("Car");
        camera->setActive(true);
        return orbit;
    }
};

TEST_F(OrbitTest, WithoutATargetItMakesOneFiveUnitsAhead) {
    SmoothCameraOrbit1* orbit = makeOrbit(false);
    engine::Object* target = engine::findObject("Cam Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(orbit->target.get(), target);
    // The camera looks along +Z from z = -6, so five units ahead is -6 + 5 = -1.
    EXPECT_EQ(target->transform().position(), engine::Vec3(0.0, 2.0, -1.0));
    stepFrames(3);
    EXPECT_NEAR(glm::length(orbit->transform().position() - target->transform().position()), 5.0, 1e-9);
}

TEST_F(OrbitTest, PitchAndDistanceStayWithinTheirLimits) {
    SmoothCameraOrbit1* orbit = makeOrbit(true);
    engine::Input::setMouseButton(0, true);
    engine::Input::setAxis("Mouse Y", -1.0);  // dragging down pitches up
    stepFrames(30);                           // 4 degrees a frame
    EXPECT_EQ(orbit->yDeg, 80.0);
    engine::Input::setAxis("Mouse Y", 1.0);
    // From 80 down to -80 is 160 degrees, 40 frames at 4 each; the other 20 push against the
    // limit.
    stepFrames(60);
    EXPECT_EQ(orbit->yDeg, -80.0);
    engine::Input::setMouseButton(0, false);

    engine::Input::addScroll({0.0, 50.0});
    stepFrames(1);
    EXPECT_EQ(orbit->desiredDistance, 0.6);
    for (int i = 0; i < 5; ++i) {
        engine::Input::addScroll({0.0, -50.0});
        stepFrames(1);
    }
    EXPECT_EQ(orbit->desiredDistance, 20.0);
    EXPECT_LE(orbit->currentDistance, 20.0);
    EXPECT_GT(orbit->currentDistance, 0.6);
}

TEST_F(OrbitTest, IdleAutoRotationStartsAfterAboutFiftyFramesAndSpeedsUp) {
    SmoothCameraOrbit1* orbit = makeOrbit(true);
    stepFrames(1);
    const double startYaw = orbit->xDeg;
    // 49 frames so far make 0.98, just short of 1; the three stepped next bring it to 1.04.
    stepFrames(48);
    EXPECT_EQ(orbit->xDeg, startYaw) << "idle timer not yet past 1";
    EXPECT_EQ(orbit->idleSmooth, 0.0);
    stepFrames(3);
    EXPECT_GT(orbit->xDeg, startYaw);
    EXPECT_GT(orbit->idleSmooth, 0.0);
    EXPECT_LT(orbit->idleSmooth, 0.001) << "the ramp starts slowly";
    stepFrames(2000);
    EXPECT_EQ(orbit->idleSmooth, 1.0);
    EXPECT_GT(orbit->xDeg, 360.0) << "the yaw is never wrapped";
    EXPECT_GE(orbit->yDeg, -80.0);
    EXPECT_LE(orbit->yDeg, 80.0);
}

TEST_F(OrbitTest, AutoRotateZeroSwitchesItOff) {
    SmoothCameraOrbit1* orbit = makeOrbit(true, 0.0);
    stepFrames(1);
    const double startYaw = orbit->xDeg;
    stepFrames(300);
    EXPECT_EQ(orbit->xDeg, startYaw);
}

TEST_F(OrbitTest, ClampAngleWrapsOnceThenClamps) {
    EXPECT_EQ(SmoothCameraOrbit1::ClampAngle(-370.0, -80.0, 80.0), -10.0);
    EXPECT_EQ(SmoothCameraOrbit1::ClampAngle(370.0, -80.0, 80.0), 10.0);
    // The wide limits keep the clamp out of the result: -750 + 360 = -390, so just one turn is
    // added.
    EXPECT_EQ(SmoothCameraOrbit1::ClampAngle(-750.0, -1000.0, 1000.0), -390.0);
    // 200 is less than a full turn, so it is not wrapped to -160, which would clamp to -80
    // instead.
    EXPECT_EQ(SmoothCameraOrbit1::ClampAngle(200.0, -80.0, 80.0), 80.0);
}

}  // namespace
