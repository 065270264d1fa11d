// Rigid bodies in a real world: falling and resting, the kinematic switch, the four force modes,
// moves by code, and our axes carried through the simulation unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/time.h"
#include "physics/physics_world.h"
#include "tests/physics/physics_fixture.h"

namespace {

using engine::Vec3;
using physics::ForceMode;
using physics::Rigidbody;
using physics_testing::PhysicsTest;

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, ABoxFallsOntoTheGroundAndComesToRest) {
    ground();
    engine::Object* crate = box("Crate", {0, 5, 0}, {1, 1, 1}, 10.0);
    auto* body = crate->getComponent<Rigidbody>();
    stepScaled(0.5);
    EXPECT_LT(crate->transform().position().y, 5.0 - 0.5 * 9.81 * 0.4 * 0.4);  // falling, as gravity says
    EXPECT_LT(body->velocity().y, -3.0);
    stepScaled(3.0);
    EXPECT_NEAR(crate->transform().position().y, 0.5, 0.02);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0, 1e-3);
}

// Sets a velocity, then switches the body kinematic from a physics step, as game code does.
class KinematicAt : public engine::Behaviour {
public:
    int stepsLeft = 10;
    void fixedUpdate() override {
        if (--stepsLeft == 0) getBody()->setKinematic(true);
    }
    Rigidbody* getBody() const { return object().getComponent<Rigidbody>(); }
};

TEST_F(BodiesTest, AKinematicBodyStopsAtOnceAndFollowsItsTransform) {
    physics::Physics::configure({.gravity = Vec3(0.0)});
    engine::Object* mover = box("Mover", {0, 0, 0}, {1, 1, 1}, 1.0);
    auto* body = mover->getComponent<Rigidbody>();
    body->setVelocity({10, 0, 0});
    stepScaled(0.1);
    ASSERT_GT(mover->transform().position().x, 0.5);

    body->setKinematic(true);
    EXPECT_EQ(body->velocity(), Vec3(0.0));
    const Vec3 stopped = mover->transform().position();
    stepScaled(0.5);
    EXPECT_EQ(mover->transform().position(), stopped);
    body->addForce({1000, 0, 0}, ForceMode::VelocityChange);
    mover->transform().setPosition({0, 3, 0});
    stepScaled(0.1);
    EXPECT_EQ(mover->transform().position(), Vec3(0, 3, 0));

    // A kinematic body moved by code pushes a dynamic one out of its way.
    engine::Object* crate = box("Crate", {2, 3, 0}, {1, 1, 1}, 1.0);
    stepScaled(0.1);
    for (int i = 1; i <= 30; ++i) {
        mover->transform().setPosition({0.1 * i, 3, 0});
        stepScaled(0.02);
    }
    EXPECT_GT(crate->transform().position().x, 3.0);

    body->setKinematic(false);
    stepScaled(0.2);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0, 1e-9);  // back to dynamic, at rest
}

// Applies one force in a physics step and records the velocity over exactly one step.
class OneStepForce : public engine::Behaviour {
public:
    Vec3 force;
    ForceMode mode = ForceMode::Force;
    int step = 0;
    Vec3 before, atOnce, after;
    void fixedUpdate() override {
        auto* body = object().getComponent<Rigidbody>();
        ++step;
        if (step == 2) {
            before = body->velocity();
            body->addForce(force, mode);
            atOnce = body->velocity();
        } else if (step == 3) {
            after = body->velocity();
        }
    }
};

TEST_F(BodiesTest, EachForceModeChangesVelocityByItsAmountInOneStep) {
    struct Case {
        ForceMode mode;
        double atOnce;   // Δv right after the call
        double perStep;  // Δv after the step
    };
    // Mass 4 kg, a push of 8 along X, steps of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 0.0, 8.0 / 4.0 * 0.02},
        {ForceMode::Acceleration, 0.0, 8.0 * 0.02},
        {ForceMode::Impulse, 8.0 / 4.0, 8.0 / 4.0},
        {ForceMode::VelocityChange, 8.0, 8.0},
    };
    physics::Physics::configure({.gravity = Vec3(0.0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine::Object* crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 4.0);
        crate->getComponent<Rigidbody>()->setVelocity({0, 0, 1});
        auto* push = crate->addComponent<OneStepForce>();
        push->force = {8, 0, 0};
        push->mode = c.mode;
        stepUntil([&] { return push->step >= 3; });
        EXPECT_NEAR(push->atOnce.x - push->before.x, c.atOnce, 1e-12);
        EXPECT_NEAR(push->after.x - push->before.x, c.perStep, 1e-12);
        EXPECT_NEAR(push->after.z, 1.0, 1e-12);
        engine::destroy(crate);
        stepFrames(1);
    }
}

// A static collider stays where it was placed until something up its transform chain or its
// centre changes; each way of moving it must reach the world by the next step.
TEST_F(BodiesTest, AStaticColliderMovedByCodeInAnyWayIsHitWhereItNowIs) {
    struct Case {
        const char* name;
        std::function<void(engine::Object& parent, engine::Object& wall, engine::Object& elsewhere)> move;
    };
    const Case cases[] = {
        {"its own position",
         [](engine::Object&, engine::Object& wall, engine::Object&) {
             wall.transform().setLocalPosition({0, 0, 5});
         }},
        {"its parent's position",
         [](engine::Object& parent, engine::Object&, engine::Object&) {
             parent.transform().setPosition({0, 0, 25});
         }},
        {"its parent's turn",
         [](engine::Object& parent, engine::Object&, engine::Object&) {
             parent.transform().rotate({0, 180, 0});
         }},
        {"a new parent",
         [](engine::Object&, engine::Object& wall, engine::Object& elsewhere) { wall.setParent(&elsewhere, false); }},
        {"its centre",
         [](engine::Object&, engine::Object& wall, engine::Object&) {
             wall.getComponent<physics::BoxCollider>()->center = {0, 0, 10};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLaunch();
        engine::SceneManager::addToBuild(0, "Physics", [](engine::Scene&) {});
        runtime().start(0);
        // The wall sits 10 m ahead of the ray's origin at first, 5 m before its parent; every
        // move puts it 20 m ahead.
        engine::Object* parent = engine::createObject("Parent");
        parent->transform().setPosition({0, 0, 15});
        engine::Object* wall = box("Wall", {0, 0, 10}, {4, 4, 1});
        wall->setParent(parent);
        engine::Object* elsewhere = engine::createObject("Elsewhere");
        elsewhere->transform().setPosition({0, 0, 25});
        stepFrames(2);
        auto hit = physics::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 9.5, 1e-6);

        c.move(*parent, *wall, *elsewhere);
        stepFrames(2);
        hit = physics::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 19.5, 1e-6);
    }
}

TEST_F(BodiesTest, ADynamicBodyMovedByCodeTeleportsAndKeepsItsVelocity) {
    physics::Physics::configure({.gravity = Vec3(0.0)});
    engine::Object* car = box("Car", {0, 0, 0}, {2, 1, 4}, 1500.0);
    auto* body = car->getComponent<Rigidbody>();
    body->setVelocity({0, 0, 20});
    stepScaled(0.2);
    car->transform().setPosition({100, 10, 100});
    car->transform().setEulerAngles({0, 90, 0});
    stepScaled(0.1);
    EXPECT_NEAR(car->transform().position().x, 100.0, 1e-9);
    EXPECT_NEAR(car->transform().position().z, 102.0, 0.35);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0, 1e-6);
    EXPECT_NEAR(body->velocity().z, 20.0, 1e-9);
    EXPECT_NEAR(body->localVelocity().x, -20.0, 1e-9);  // turned right, it now slides to its left
}

TEST_F(BodiesTest, AxesAndTurnsMeanTheSameInTheSimulationAsInTheEngine) {
    physics::Physics::configure({.gravity = Vec3(0.0)});
    // A positive turn about Y is a turn to the right: forward swings towards +X.
    engine::Object* spinner = box("Spinner", {0, 0, 0}, {1, 1, 1}, 1.0);
    spinner->getComponent<Rigidbody>()->setDrag(0.0, 0.0);
    spinner->getComponent<Rigidbody>()->setAngularVelocity({0, glm::half_pi<double>(), 0});
    stepScaled(0.5);
    const Vec3 forward = spinner->transform().forward();
    EXPECT_GT(forward.x, 0.6);
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 45.0, 1.0);

    // A long box turned right by code lies along X in the simulation too.
    engine::Object* beam = box("Beam", {0, 0, 20}, {1, 1, 10});
    beam->transform().setEulerAngles({0, 90, 0});
    const auto hit = physics::Physics::raycast({-20, 0, 20}, {1, 0, 0}, 40.0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Beam");
    EXPECT_NEAR(hit->distance, 15.0, 1e-6);
    EXPECT_NEAR(hit->normal.x, -1.0, 1e-6);
}

TEST_F(BodiesTest, EveryColliderKindRestsOnTheGroundAtItsScaledSize) {
    struct Case {
        std::string name;
        std::function<void(engine::Object&)> add;
        Vec3 scale;
        double restingY;  // of the object's origin
    };
    const auto cylinder = std::make_shared<const engine::Mesh>(engine::Mesh::cylinder(0.5, 2.0, 16));
    const Case cases[] = {
        {"box",
         [](engine::Object& o) {
             o.addComponent<physics::BoxCollider>()->size = {1, 2, 1};
         },
         Vec3(1.0), 1.0},
        {"scaled box", [](engine::Object& o) { o.addComponent<physics::BoxCollider>(); }, {1, 3, 1}, 1.5},
        {"sphere", [](engine::Object& o) { o.addComponent<physics::SphereCollider>()->radius = 0.75; }, Vec3(1.0),
         0.75},
        {"capsule lying along X",
         [](engine::Object& o) {
             auto* capsule = o.addComponent<physics::CapsuleCollider>();
             capsule->radius = 0.4;
             capsule->axis = 0;
         },
         Vec3(1.0), 0.4},
        {"convex hull of a cylinder",
         [&](engine::Object& o) {
             auto* hull = o.addComponent<physics::MeshCollider>();
             hull->mesh = cylinder;
             hull->convex = true;
         },
         Vec3(1.0), 1.0},
        {"offset box",
         [](engine::Object& o) {
             auto* box = o.addComponent<physics::BoxCollider>();
             box->center = {0, -1, 0};
         },
         Vec3(1.0), 1.5},
    };
    ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* thing = engine::createObject(c.name);
        thing->transform().setPosition({0, 4, 0});
        thing->transform().setLocalScale(c.scale);
        c.add(*thing);
        thing->addComponent<Rigidbody>()->setMass(5);
        stepScaled(4.0);
        // Convex shapes keep a small collision margin of their own.
        EXPECT_NEAR(thing->transform().position().y, c.restingY, 0.05);
        EXPECT_NEAR(thing->transform().up().y, 1.0, 0.01);
        engine::destroy(thing);
        stepFrames(1);
    }
}

}  // namespace
