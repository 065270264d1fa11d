// Scenes: single and additive loads, unloading, objects kept across scenes, loads asked for in the
// middle of a frame.
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using testing_support::HeadlessTest;

// Shared by all tests of this file and raised by each Counted component that is destroyed. SetUp
// puts it back to 0, so that a test counts only its own.
int destroyed = 0;

class Counted : public engine::Behaviour {
public:
    void onDestroy() override { ++destroyed; }
};

class SceneTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        destroyed = 0;
        for (int index = 0; index < 4; ++index) {
            const std::string name = "scene" + std::to_string(index);
            // The name is captured by value because the builder runs at load time, when the loop's
            // string is gone. Scene 2, for example, builds "scene2-object".
            engine::SceneManager::addToBuild(index, name, [name](engine::Scene&) {
                engine::createObject(name + "-object")->addComponent<Counted>();
            });
        }
    }
    static bool exists(const std::string& name) { return engine::findObject(name) != nullptr; }
};

TEST_F(SceneTest, SingleLoadReplacesEveryLoadedSceneAndAdditiveStacks) {
    runtime().start(0);
    engine::SceneManager::load(1, engine::LoadMode::Additive);
    // load only asks; the frame stepped here carries it out, so the checks have to come after it.
    stepFrames(1);
    EXPECT_TRUE(exists("scene0-object"));
    EXPECT_TRUE(exists("scene1-object"));
    // An additive load does not take over the active role: scene 0 keeps it.
    EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 0);

    // No mode is given, and the load acts as a single one: both loaded scenes go.
    engine::SceneManager::load("scene2");
    stepFrames(1);
    EXPECT_FALSE(exists("scene0-object"));
    EXPECT_FALSE(exists("scene1-object"));
    EXPECT_TRUE(exists("scene2-object"));
    // One Counted object each from scene0 and scene1; the one in scene2 is alive and not counted.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "scene2");
    EXPECT_EQ(engine::SceneManager::loadedScenes().size(), 1u);
}

TEST_F(SceneTest, UnloadRemovesOneSceneAndTracesEachChange) {
    runtime().start(0);
    engine::SceneManager::load(3, engine::LoadMode::Additive);
    stepFrames(1);
    engine::SceneManager::unload(3);
    stepFrames(1);
    EXPECT_FALSE(exists("scene3-object"));
    EXPECT_TRUE(exists("scene0-object"));
    EXPECT_FALSE(engine::SceneManager::isLoaded(3));

    std::vector<std::string> sceneLines;
    // A trace line is time, kind and text, split by tabs. Cutting after the first tab drops the
    // time, so the comparison does not depend on when the loads happened.
    for (const auto& line : traceLines())
        if (line.find("\tscene\t") != std::string::npos) sceneLines.push_back(line.substr(line.find('\t') + 1));
    EXPECT_EQ(sceneLines, (std::vector<std::string>{"scene\tload 0 scene0 single", "scene\tload 3 scene3 additive",
                                                    "scene\tunload 3"}));
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoads) {
    runtime().start(0);
    engine::Object* manager = engine::createObject("AdsManager");
    engine::createObject("child", manager);
    // Only the parent is marked; its child must come through the load with it.
    engine::keepAcrossScenes(manager);
    engine::SceneManager::load(1);
    stepFrames(1);
    EXPECT_TRUE(exists("AdsManager"));
    EXPECT_TRUE(exists("child"));
    EXPECT_FALSE(exists("scene0-object"));
}

TEST_F(SceneTest, LoadAskedForMidFrameHappensAtTheEndOfThatFrame) {
    runtime().start(0);
    struct Loader : engine::Behaviour {
        bool sawOldSceneInLateUpdate = false;
        void update() override {
            // The loader outlives the load, so without the frame check it would ask for scene 1
            // again in each later frame.
            if (engine::Time::frameCount() == 1) engine::SceneManager::load(1);
        }
        void lateUpdate() override {
            // Looks after update() has asked for the load, in the same frame: the old scene must
            // still be whole here.
            if (engine::Time::frameCount() == 1)
                sawOldSceneInLateUpdate = engine::findObject("scene0-object") != nullptr;
        }
    };
    engine::Object* host = engine::createObject("loader");
    // Kept so that the loader pointer is still valid after the step; as part of scene 0 the object
    // would be destroyed by the very load it asks for.
    engine::keepAcrossScenes(host);
    auto* loader = host->addComponent<Loader>();
    stepFrames(1);
    EXPECT_TRUE(loader->sawOldSceneInLateUpdate);
    EXPECT_TRUE(exists("scene1-object"));
    EXPECT_FALSE(exists("scene0-object"));
}

// A house-ad screen on top of a scene that goes with a single load, and whose destruction makes a
// new object: that object lands in the active scene, which the load has emptied already.
TEST_F(SceneTest, ObjectsMadeByDestructionHooksDuringASingleLoadGoWithTheOldScenes) {
    // Derived from Counted so that the banner's destruction shows up in destroyed. Overlay below
    // is not, so its own end adds nothing.
    struct Banner : Counted {
        void update() override { ++updates; }
        int updates = 0;
    };
    struct Overlay : engine::Behaviour {
        void onDestroy() override { engine::createObject("banner")->addComponent<Banner>(); }
    };
    // Takes the place of the scene that SetUp registered under index 1. Otherwise a scene1-object
    // would be destroyed too and the count would be 3.
    engine::SceneManager::addToBuild(1, "overlay",
                                     [](engine::Scene&) { engine::createObject("overlay")->addComponent<Overlay>(); });
    runtime().start(0);
    engine::SceneManager::load(1, engine::LoadMode::Additive);
    stepFrames(1);
    engine::SceneManager::load(2);
    stepFrames(3);
    EXPECT_FALSE(exists("banner"));
    EXPECT_EQ(destroyed, 2);  // scene0-object and the banner
    EXPECT_TRUE(exists("scene2-object"));
}

// An object belongs to the scene of its parent: re-parented across scenes, it lives and goes with
// its new parent's scene, never with the one it was made in.
TEST_F(SceneTest, ReparentedObjectsFollowTheSceneOfTheirNewParent) {
    runtime().start(0);
    engine::Object* manager = engine::createObject("AdsManager");
    engine::keepAcrossScenes(manager);
    engine::Object* banner = engine::createObject("banner");
    banner->addComponent<Counted>();
    // The banner was made in scene 0 and is never marked as kept itself; only its new parent saves
    // it.
    banner->setParent(manager);
    engine::Object* icon = engine::createObject("icon", manager);
    // The opposite move: the icon starts under the kept manager and goes into scene 0, so it must
    // go with that scene.
    icon->setParent(engine::findObject("scene0-object"));
    // A Ref tests false once its object is destroyed, so it can be asked after the load, where a
    // raw pointer would dangle.
    engine::Ref<engine::Object> iconRef = icon;

    engine::SceneManager::load(1);
    stepFrames(1);
    EXPECT_TRUE(exists("banner"));
    // Compares addresses: both objects must be in the very same scene, not merely in scenes that
    // look alike.
    EXPECT_EQ(&engine::findObject("banner")->scene(), &manager->scene());
    EXPECT_FALSE(exists("icon"));
    EXPECT_FALSE(iconRef);
    EXPECT_EQ(destroyed, 1);  // scene0-object only
}

}  // namespace
