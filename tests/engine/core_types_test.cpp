// Small engine types: events, random numbers, transforms and Euler angles, input edges, buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "tests/support/headless_test.h"

namespace {

using testing_support::HeadlessTest;

TEST(EventTest, SubscribersRunInOrderAndUnsubscribingDuringARaiseSkipsThem) {
    engine::Event<int> event;
    std::vector<std::string> heard;
    // Declared before either handler because the first one captures it by reference: the real
    // token is only assigned once the second subscription returns, well before the raise reads it.
    engine::Event<int>::Token second = 0;
    event.subscribe([&](int v) {
        heard.push_back("first " + std::to_string(v));
        event.unsubscribe(second);
    });
    second = event.subscribe([&](int) { heard.push_back("second"); });
    EXPECT_EQ(event.count(), 2);
    // The first handler removes the second while this raise is still under way, so the second must
    // not run even though it was subscribed when the raise began.
    event.raise(7);
    EXPECT_EQ(heard, std::vector<std::string>{"first 7"});
    EXPECT_EQ(event.count(), 1);
    event.clear();
    event.raise(8);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(RandomTest, RangesKeepTheirEndsAndSeedsRepeat) {
    engine::Random::seed(99);
    std::vector<int> first;
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::range(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
        // The integer range leaves out its upper end, so 8 is the highest value possible; over
        // 2000 draws it is practically certain to turn up.
        sawTop |= v == 8;
        if (i < 10) first.push_back(v);
        const double f = engine::Random::range(-1.0, 1.0);
        ASSERT_GE(f, -1.0);
        ASSERT_LE(f, 1.0);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range gives back its lower end.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
    engine::Random::seed(99);
    for (int v : first) {
        EXPECT_EQ(engine::Random::range(0, 9), v);
        // Repeats the floating-point draw of the first loop, which also advances the generator;
        // without it the integers would fall out of step with the recorded ones.
        engine::Random::range(-1.0, 1.0);
    }
}

TEST(EulerTest, AnglesRoundTripAndApplyZThenXThenY) {
    const engine::Vec3 cases[] = {{10, 20, 30}, {0, 90, 0}, {45, 0, 0}, {350, 10, 200}, {0, 0, 0}};
    for (auto degrees : cases) {
        const engine::Vec3 back = engine::eulerFromQuat(engine::quatFromEuler(degrees));
        const engine::Quat a = engine::quatFromEuler(degrees), b = engine::quatFromEuler(back);
        // Compares rotations instead of angles, since different angle triples can describe the
        // same turn. A quaternion and its negative are also the same rotation, hence the absolute
        // value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0, 1e-9) << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    // 90 about Y turns forward (Z) into right (X).
    const engine::Vec3 turned = engine::quatFromEuler({0, 90, 0}) * engine::Vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.0, 1e-9);
    // Z is applied before X: (90 about Z, then 90 about X) takes X to Z.
    const engine::Vec3 r = engine::quatFromEuler({90, 0, 90}) * engine::Vec3(1, 0, 0);
    EXPECT_NEAR(r.z, 1.0, 1e-9);
}

class EngineTypesTest : public HeadlessTest {};

TEST_F(EngineTypesTest, WorldTransformsFollowParentsAndReparentingKeepsTheWorldPlace) {
    engine::Object* parent = engine::createObject("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    engine::Object* child = engine::createObject("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10, giving x =
    // 12.
    const engine::Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 12.0, 1e-9);
    EXPECT_NEAR(world.z, 0.0, 1e-9);
    child->setParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 12.0, 1e-9);
    // Without a parent, local and world positions are the same, so the local x has to become 12.
    EXPECT_NEAR(child->transform().localPosition().x, 12.0, 1e-9);
}

TEST_F(EngineTypesTest, KeyDownAndUpLastOneFrame) {
    engine::Input::setKey(engine::Key::Escape, true);
    stepFrames(1);
    EXPECT_TRUE(engine::Input::keyDown(engine::Key::Escape));
    stepFrames(1);
    EXPECT_FALSE(engine::Input::keyDown(engine::Key::Escape));
    // Only the edge ends after a frame; the key counts as held until it is set to false.
    EXPECT_TRUE(engine::Input::key(engine::Key::Escape));
    engine::Input::setKey(engine::Key::Escape, false);
    stepFrames(1);
    EXPECT_TRUE(engine::Input::keyUp(engine::Key::Escape));
}

TEST_F(EngineTypesTest, PressingAnOperationClicksOnlyAnActiveInteractableButton) {
    int pauses = 0;
    engine::Object* panel = engine::createObject("panel");
    auto* button = panel->addComponent<engine::Button>();
    button->bind("OnPause", [&] { ++pauses; });
    EXPECT_TRUE(engine::Ui::press("OnPause"));
    button->interactable = false;
    EXPECT_FALSE(engine::Ui::press("OnPause"));
    // Made interactable again so that the inactive panel is the only reason for the next refusal.
    button->interactable = true;
    panel->setActive(false);
    EXPECT_FALSE(engine::Ui::press("OnPause"));
    EXPECT_FALSE(engine::Ui::press("Nothing"));
    EXPECT_EQ(pauses, 1);
}

}  // namespace
