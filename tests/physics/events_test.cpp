// Trigger and collision events from a real world: once per collider, on both sides, with the
// other's object; nothing for what an earlier event destroyed; raycasts by first hit; a body
// teleported in the frame its kinematic switch changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics/physics_world.h"
#include "tests/physics/physics_fixture.h"

namespace {

using engine::Vec3;
using physics::Rigidbody;
using physics_testing::PhysicsTest;
using physics_testing::Recorder;
using Heard = std::vector<std::string>;

class EventsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics::Physics::configure({.gravity = Vec3(0.0)});
    }

    // A body sliding along +Z at 10 m/s with two box colliders on child objects, side by side.
    static engine::Object* sled(Vec3 start) {
        engine::Object* sled = engine::createObject("Sled");
        sled->setTag("Player");
        sled->transform().setPosition(start);
        for (const auto& [name, x] : {std::pair("LeftRunner", -1.0), std::pair("RightRunner", 1.0)}) {
            engine::Object* runner = engine::createObject(name, sled);
            runner->setTag("Player");
            runner->transform().setLocalPosition({x, 0, 0});
            runner->addComponent<physics::BoxCollider>()->size = {1, 1, 1};
        }
        auto* body = sled->addComponent<Rigidbody>();
        body->setMass(100);
        body->setVelocity({0, 0, 10});
        return sled;
    }
};

TEST_F(EventsTest, ATriggerHearsEachColliderEnterAndLeaveOnceAndTheBodyHearsItToo) {
    engine::Object* gate = trigger("Gate", {0, 0, 10}, {10, 4, 1});
    gate->setTag("Finish");
    auto* gateEars = gate->addComponent<Recorder>();
    engine::Object* body = sled({0, 0, 0});
    auto* bodyEars = body->addComponent<Recorder>();
    auto* runnerEars = body->findChild("LeftRunner")->addComponent<Recorder>();

    stepScaled(3.0);
    EXPECT_EQ(gateEars->heard, (Heard{"enter LeftRunner", "enter RightRunner", "exit LeftRunner", "exit RightRunner"}));
    // The body's object hears for every collider of the body; a collider's object for its own.
    EXPECT_EQ(bodyEars->heard, (Heard{"enter Gate", "enter Gate", "exit Gate", "exit Gate"}));
    EXPECT_EQ(runnerEars->heard, (Heard{"enter Gate", "exit Gate"}));
    EXPECT_GT(body->transform().position().z, 25.0);  // a trigger stops nothing
}

// Destroys its own object on the first trigger it enters.
class SelfDestruct : public engine::Behaviour {
public:
    Heard* heard = nullptr;
    void onTriggerEnter(engine::Object& other) override {
        heard->push_back("enter " + other.name());
        engine::destroy(&object());
    }
    void onTriggerExit(engine::Object& other) override { heard->push_back("exit " + other.name()); }
};

TEST_F(EventsTest, AnObjectDestroyedByItsFirstEnterHearsNothingMore) {
    engine::Object* gate = trigger("Gate", {0, 0, 10}, {10, 4, 1});
    auto* gateEars = gate->addComponent<Recorder>();
    Heard heard;
    engine::Object* body = sled({0, 0, 0});
    body->addComponent<SelfDestruct>()->heard = &heard;
    // Later in the same step, its second runner's enter reaches the gate but not the sled.
    stepScaled(3.0);
    EXPECT_EQ(heard, (Heard{"enter Gate"}));
    EXPECT_EQ(gateEars->heard, (Heard{"enter LeftRunner", "enter RightRunner"}));
}

TEST_F(EventsTest, CollisionsReachBothSidesOnceAndStaticThingsNeverMeet) {
    engine::Object* wall = box("Wall", {0, 0, 10}, {10, 4, 1});
    auto* wallEars = wall->addComponent<Recorder>();
    // A trigger lying against a static wall is no event.
    engine::Object* sensor = trigger("Sensor", {0, 0, 11}, {2, 2, 2});
    auto* sensorEars = sensor->addComponent<Recorder>();
    engine::Object* ball = engine::createObject("Ball");
    ball->addComponent<physics::SphereCollider>()->radius = 0.5;
    auto* body = ball->addComponent<Rigidbody>();
    body->setVelocity({0, 0, 10});
    auto* ballEars = ball->addComponent<Recorder>();

    stepScaled(2.0);
    EXPECT_EQ(wallEars->heard, (Heard{"collide Ball"}));
    EXPECT_EQ(ballEars->heard, (Heard{"collide Wall"}));
    EXPECT_TRUE(sensorEars->heard.empty());
    EXPECT_LT(ball->transform().position().z, 9.5);  // it bounced back or stopped at the wall
}

TEST_F(EventsTest, ARaycastReportsTheFirstColliderWithItsObject) {
    box("Far", {0, 0, 30}, {4, 4, 1});
    box("Near", {0, 0, 20}, {4, 4, 1});
    trigger("Mist", {0, 0, 10}, {4, 4, 1});
    engine::Object* car = sled({0, 0, 5});
    car->getComponent<Rigidbody>()->setVelocity(Vec3(0.0));

    auto hit = physics::Physics::raycast({-1, 0, 0}, {0, 0, 1}, 100.0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "LeftRunner");  // a collider of a compound body, by name
    EXPECT_EQ(hit->collider->attachedRigidbody(), car->getComponent<Rigidbody>());
    EXPECT_NEAR(hit->distance, 4.5, 1e-6);

    hit = physics::Physics::raycast({0, 0, 6}, {0, 0, 2}, 100.0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Near");
    EXPECT_NEAR(hit->point.z, 19.5, 1e-6);
    EXPECT_NEAR(hit->normal.z, -1.0, 1e-6);

    hit = physics::Physics::raycast({0, 0, 6}, {0, 0, 1}, 100.0, physics::QueryTriggers::Hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Mist");
    EXPECT_FALSE(physics::Physics::raycast({0, 0, 6}, {0, 0, 1}, 13.0));  // too short to reach Near
    EXPECT_FALSE(physics::Physics::raycast({0, 0, 6}, {0, 1, 0}, 100.0));
}

TEST_F(EventsTest, AColliderSwitchedOffLeavesWithoutAnExitAndComesBackWithAnEnter) {
    engine::Object* zone = trigger("Zone", {0, 0, 0}, {10, 10, 10});
    auto* zoneEars = zone->addComponent<Recorder>();
    engine::Object* crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0);
    stepScaled(0.1);
    crate->setActive(false);
    stepScaled(0.1);
    crate->setActive(true);
    stepScaled(0.1);
    EXPECT_EQ(zoneEars->heard, (Heard{"enter Crate", "enter Crate"}));
}

TEST_F(EventsTest, ABodyMadeDynamicAndTeleportedInOneFrameLeavesOneTriggerAndEntersTheOther) {
    engine::Object* here = trigger("Here", {0, 0, 0}, {10, 10, 10});
    engine::Object* there = trigger("There", {0, 0, 100}, {10, 10, 10});
    auto* hereEars = here->addComponent<Recorder>();
    auto* thereEars = there->addComponent<Recorder>();
    engine::Object* crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0);
    auto* body = crate->getComponent<Rigidbody>();
    stepScaled(0.1);
    body->setKinematic(true);
    stepScaled(0.1);
    body->setKinematic(false);
    crate->transform().setPosition({0, 0, 100});
    stepScaled(0.1);
    EXPECT_NEAR(crate->transform().position().z, 100.0, 0.5) << "the teleport holds";
    EXPECT_EQ(hereEars->heard, (Heard{"enter Crate", "exit Crate"}));
    EXPECT_EQ(thereEars->heard, (Heard{"enter Crate"}));
}

}  // namespace
