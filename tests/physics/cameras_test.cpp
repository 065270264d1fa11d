// The chase and smooth-follow cameras behind a car, and the car's camera-reverse request.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/time.h"
#include "physics/cameras.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "tests/physics/physics_fixture.h"

namespace {

using engine::Vec3;
using physics::ChaseCamera;
using physics::SmoothFollowCamera;
using physics_testing::PhysicsTest;

class CamerasTest : public PhysicsTest {
protected:
    // The car camera object as the game sets it up: both cameras, the smooth-follow one off.
    static engine::Object* carCamera() {
        engine::Object* rccam = engine::createObject(std::string(ChaseCamera::kObjectName));
        rccam->addComponent<engine::Camera>();
        rccam->addComponent<ChaseCamera>();
        // Both cameras sit on one object and would move the same transform, so only one may be
        // enabled at a time. Tests that want the smooth-follow view must swap the two flags.
        rccam->addComponent<SmoothFollowCamera>()->setEnabled(false);
        return rccam;
    }
};

TEST_F(CamerasTest, EachCameraSettlesBehindAndAboveTheCarLookingAtIt) {
    track();
    physics::VehicleController* car = makeCar({0, 1.0, 0});
    // With the car facing +X, behind it is towards -X, so the checks below expect the camera at
    // the car's x minus the distance and at the same z.
    car->transform().setEulerAngles({0, 90, 0});  // facing +X
    engine::Object* rccam = carCamera();
    auto* chase = rccam->getComponent<ChaseCamera>();
    auto* follow = rccam->getComponent<SmoothFollowCamera>();
    struct Case {
        bool chaseOn;
        double distance, height, lookHeight;  // the point looked at stands lookHeight above the car
    };
    // The expected values are read from the components, so retuning a default needs no change
    // here. Smooth follow aims at the car's own origin, hence its look height of 0.
    for (const Case& c : {Case{true, chase->distance, chase->height, chase->lookHeight},
                          Case{false, follow->distance, follow->height, 0.0}}) {
        SCOPED_TRACE(c.chaseOn ? "chase" : "smooth follow");
        chase->setEnabled(c.chaseOn);
        follow->setEnabled(!c.chaseOn);
        // The second case starts from wherever the chase camera left the object, so this time must
        // be long enough to converge from there too.
        stepScaled(6.0);
        const Vec3 carAt = car->transform().position();
        const Vec3 camAt = rccam->transform().position();
        EXPECT_NEAR(camAt.x, carAt.x - c.distance, 0.1);
        EXPECT_NEAR(camAt.z, carAt.z, 0.1);
        EXPECT_NEAR(camAt.y, carAt.y + c.height, 0.1);
        // A dot product above 0.999 allows about 2.5 degrees between the view direction and the
        // car.
        const Vec3 towardsCar = glm::normalize(carAt + Vec3(0.0, c.lookHeight, 0.0) - camAt);
        EXPECT_GT(glm::dot(rccam->transform().forward(), towardsCar), 0.999);
    }
}

TEST_F(CamerasTest, TheChaseViewWidensWithSpeedWhileNothingElseSteersIt) {
    track();
    physics::VehicleController* car = makeCar({0, 1.0, 0});
    car->transform().setEulerAngles({0, 90, 0});
    engine::Object* rccam = carCamera();
    auto* chase = rccam->getComponent<ChaseCamera>();
    auto* camera = rccam->getComponent<engine::Camera>();
    auto* body = car->object().getComponent<physics::Rigidbody>();
    // The speed the camera saw: the body's after the frame.
    const auto widened = [&] {
        // The speed is read at the time of the call, so call this after stepping the frame, not
        // before.
        const double speed = glm::length(body->velocity());
        return chase->restFieldOfView + chase->speedWidening * std::min(speed / chase->wideningSpeed, 1.0);
    };
    stepScaled(1.0);
    EXPECT_NEAR(camera->fieldOfView, chase->restFieldOfView, 0.05) << "standing";
    for (const double speed : {20.0, 45.0, 80.0}) {
        body->setVelocity({speed, 0.0, 0.0});
        stepFrames(1);
        EXPECT_NEAR(camera->fieldOfView, widened(), 1e-9) << speed;
        // Guards the check above, which a widening of zero on both sides would also pass.
        EXPECT_GT(camera->fieldOfView, chase->restFieldOfView + 1.0) << speed;
    }
    EXPECT_LE(camera->fieldOfView, chase->restFieldOfView + chase->speedWidening);

    // A boost steers the view: the chase camera leaves it alone until it is back at rest.
    camera->fieldOfView = 70.0;
    // The car is still fast here, so any write by the chase camera would replace the 70 and fail
    // the exact comparison.
    stepFrames(3);
    EXPECT_EQ(camera->fieldOfView, 70.0);
    camera->fieldOfView = chase->restFieldOfView;
    body->setVelocity({30.0, 0.0, 0.0});
    stepFrames(1);
    EXPECT_NEAR(camera->fieldOfView, widened(), 1e-9) << "back with the speed's widening";
}

TEST_F(CamerasTest, CameraReversePullsTheChaseCameraInAtSevenPerSecondToSeventeen) {
    track();
    physics::VehicleController* car = makeCar({0, 1.0, 0});
    engine::Object* boost = engine::createObject("Boost");
    engine::Object* flame = engine::createObject("Flame", boost);
    car->boostEffect = boost;
    auto* chase = carCamera()->getComponent<ChaseCamera>();
    chase->distance = 20.0;
    stepFrames(2);

    car->cameraReverse = true;
    int frames = 0;
    double before = chase->distance;
    // The frame limit ends the loop if the request never clears.
    while (car->cameraReverse && frames < 100) {
        stepFrames(1);
        ++frames;
        EXPECT_NEAR(before - chase->distance, 7.0 * engine::Time::deltaTime(), 1e-12);
        before = chase->distance;
    }
    // From 20 to 17 is 3 units at 7/60 a frame, or 25.7 frames, so 26. The last step is not
    // clamped: it ends near 16.97, which the two bounds below allow.
    EXPECT_EQ(frames, int(std::ceil(3.0 / (7.0 / 60.0))));
    EXPECT_LE(chase->distance, 17.0);
    EXPECT_GT(chase->distance, 17.0 - 7.0 / 60.0);
    EXPECT_FALSE(flame->activeSelf());
    stepFrames(5);
    // Once the request has cleared, the distance must stay exactly where the last step left it.
    EXPECT_EQ(chase->distance, before);

    // Already at 17 or closer: one step in, and the request clears in the same frame.
    flame->setActive(true);
    // The distance starts near 16.97, already under 17, yet still drops by one step to about
    // 16.85, because the step comes before the request clears.
    car->cameraReverse = true;
    stepFrames(1);
    EXPECT_FALSE(car->cameraReverse);
    EXPECT_NEAR(chase->distance, before - 7.0 / 60.0, 1e-12);
    EXPECT_FALSE(flame->activeSelf());
}

}  // namespace
