// Animation poses: clips and boolean parameters show their motions in scaled time, once-only
// motions come back to rest, and stopped, unknown or disabled animations stay at rest.
#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

class AnimationTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Animals", [](engine::Scene&) {});
        runtime().start(0);
    }
};

TEST_F(AnimationTest, ClipsShowTheirMotionsFromWhenTheyWerePlayed) {
    auto* anim = engine::createObject("Fish")->addComponent<engine::LegacyAnimation>();
    anim->clips = {"biteLow", "swim"};
    anim->motions["biteLow"] = {.move = {0, 0, 0.4}, .period = 0.6, .once = true};
    anim->motions["swim"] = {.turn = {0, 15, 0}, .grow = 0.1, .period = 1.2};

    EXPECT_FALSE(anim->play("dive"));
    ASSERT_TRUE(anim->play("biteLow"));
    stepScaled(0.3);  // half the period: the furthest out
    EXPECT_NEAR(anim->pose().position.z, 0.4, 1e-9);
    stepScaled(0.4);  // past the period: back at rest for good
    EXPECT_EQ(anim->pose().position, Vec3(0.0));

    ASSERT_TRUE(anim->play("swim"));
    stepScaled(0.3);  // a quarter period: turned furthest and largest
    EXPECT_NEAR(engine::eulerFromQuat(anim->pose().rotation).y, 15.0, 1e-6);
    EXPECT_NEAR(anim->pose().scale.x, 1.1, 1e-9);
    engine::Time::setTimeScale(0.0);
    const engine::Pose frozen = anim->pose();
    stepFrames(10);
    EXPECT_EQ(anim->pose().rotation, frozen.rotation);  // paused game, still fish

    anim->setEnabled(false);
    EXPECT_EQ(anim->pose().scale, Vec3(1.0));
    anim->setEnabled(true);
    anim->stop();
    EXPECT_EQ(anim->pose().scale, Vec3(1.0));
}

TEST_F(AnimationTest, BooleanParametersShowTheirMotionsWhileTrue) {
    auto* animator = engine::createObject("Crab")->addComponent<engine::Animator>();
    animator->motions["SwitchAnim"] = {.turn = {0, 0, 30}, .period = 2.0};
    animator->motions["Paint"] = {.move = {0, 1, 0}, .period = 2.0};
    animator->setBool("cal", true);  // a parameter without a motion only keeps its value
    EXPECT_TRUE(animator->getBool("cal"));
    EXPECT_EQ(animator->pose().position, Vec3(0.0));

    animator->setBool("SwitchAnim", true);
    stepScaled(0.5);
    animator->setBool("Paint", true);
    animator->setBool("SwitchAnim", true);  // still true: its motion goes on from where it was
    stepScaled(0.5);
    const engine::Pose both = animator->pose();
    EXPECT_NEAR(engine::eulerFromQuat(both.rotation).z, 0.0, 1e-6);  // half a period: back through rest
    EXPECT_NEAR(both.position.y, 1.0, 1e-9);                         // a quarter period: furthest up

    animator->setBool("Paint", false);
    EXPECT_EQ(animator->pose().position, Vec3(0.0));
}

}  // namespace
