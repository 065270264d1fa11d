// The on-screen steering wheel: it steers while held, turns back to straight when let go, and a
// wheel switched off or gone steers no more.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/steering_wheel.h"
#include "physics/mobile_input.h"
#include "tests/support/headless_test.h"

namespace {

// Checks the way from the slider to the steering axis. SetUp puts a slider and a SteeringWheel on
// one object and wires them together; the tests then hold, turn or release the slider, let time
// pass and read the axis back through engine::Input. The second, empty scene is there so that a
// test can leave the first.
class SteeringWheelTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Wheel", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(1, "Other", [](engine::Scene&) {});
        runtime().start(0);
        wheelObject = engine::createObject("Wheel");
        slider = wheelObject->addComponent<engine::Slider>();
        slider->minValue = -1.0;
        slider->maxValue = 1.0;
        wheelObject->addComponent<game::SteeringWheel>()->wheel = slider;
    }
    static double axis() { return engine::Input::axis(std::string(physics::MobileInput::kWheelAxis)); }

    engine::Object* wheelObject = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(SteeringWheelTest, SteersWhileHeldAndTurnsBackWhenLetGo) {
    slider->setHeld(true);
    slider->setValue(0.8);
    stepReal(1.0);
    EXPECT_DOUBLE_EQ(axis(), 0.8) << "held, it stays where the player turned it";

    slider->setHeld(false);
    stepReal(0.1);
    EXPECT_NEAR(axis(), 0.4, 0.07) << "4 per second back towards straight";
    // 0.3 s at 4 per second would cover 1.2, more than the 0.8 there was, so the return must stop
    // at exactly 0 and not swing past it.
    stepReal(0.2);
    EXPECT_EQ(axis(), 0.0);
    EXPECT_EQ(slider->value(), 0.0);

    slider->setHeld(true);
    slider->setValue(-1.0);
    stepFrames(1);
    EXPECT_EQ(axis(), -1.0);
}

TEST_F(SteeringWheelTest, AWheelSwitchedOffOrGoneSteersNoMore) {
    slider->setHeld(true);
    slider->setValue(0.6);
    stepFrames(1);
    // No frame is stepped before the axis is read, so switching off must itself clear it.
    wheelObject->setActive(false);
    EXPECT_EQ(axis(), 0.0) << "switched off (another control mode)";

    wheelObject->setActive(true);
    stepFrames(1);
    ASSERT_EQ(axis(), 0.6);
    // The wheel is still held at 0.6 here, so the 0 afterwards can only come from its going away.
    engine::SceneManager::load("Other");
    stepFrames(2);
    EXPECT_EQ(axis(), 0.0) << "the next scene starts straight";
}

}  // namespace
