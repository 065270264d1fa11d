// Lifecycle order of behaviours: creation, enabling, start, frame hooks, disabling, destruction,
// also for objects created or switched on in the middle of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Object;
using testing_support::HeadlessTest;

// Shared by the recorders of all objects, so hooks of different objects stand in the order they
// were really called. Tests clear it just before the action they check, which lets them compare
// the whole list.
std::vector<std::string> calls;

// Records every hook it hears, as "<object>.<hook>".
class Recorder : public engine::Behaviour {
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // The hook is noted before the callback runs, so whatever the callback causes is recorded
        // after this object's "update".
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onGui() override { note("onGui"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    // Empty unless a test sets it; it lets a test create or destroy objects in the middle of a
    // frame.
    std::function<void()> onUpdate;

private:
    // The name is read when the hook runs, so the object must still be reachable in each hook,
    // onDestroy included.
    void note(const char* hook) { calls.push_back(object().name() + "." + hook); }
};

// The recorded calls of one object, in order.
std::vector<std::string> callsOf(const std::string& object) {
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The dot keeps "a" from matching "ab.update", and entries such as "built a" are skipped.
    for (const auto& call : calls)
        if (call.rfind(object + ".", 0) == 0) found.push_back(call);
    return found;
}

// Overrides no frame hook, so the engine must never call one.
class Idle : public engine::Behaviour {};

class LifecycleTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        calls.clear();
    }
    void TearDown() override {
        // The list is cleared after the base teardown, so hooks recorded while that runs don't
        // reach the next test.
        HeadlessTest::TearDown();
        calls.clear();
    }
};

// Waking goes object by object (awake and onEnable of a, then of b), while the frame goes hook by
// hook across the objects (both starts, then both updates).
TEST_F(LifecycleTest, SceneObjectsWakeAfterTheWholeBuildThenStartBeforeTheirFirstFrame) {
    engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {
        engine::createObject("a")->addComponent<Recorder>();
        calls.push_back("built a");
        engine::createObject("b")->addComponent<Recorder>();
        calls.push_back("built b");
    });
    runtime().start(0);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"built a", "built b", "a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    calls.clear();

    // 1/60 s frames: no physics step in the first frame (0.0167 s < 0.02 s).
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.lateUpdate",
                                               "b.lateUpdate", "a.onGui", "b.onGui"}));
    calls.clear();
    // The second frame brings the time to 0.0333 s, past one step of 0.02 s, so a physics step is
    // due and it runs ahead of update.
    stepFrames(1);
    EXPECT_EQ(calls.front(), "a.fixedUpdate");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {
        auto* spawner = engine::createObject("spawner")->addComponent<Recorder>();
        spawner->onUpdate = [spawner] {
            // Clearing the callback first makes it run once; otherwise each later update would
            // create another "late".
            spawner->onUpdate = nullptr;
            engine::createObject("late")->addComponent<Recorder>();
        };
    });
    runtime().start(0);
    calls.clear();
    stepFrames(1);
    // The new behaviour wakes inside the call that made it; no frame hook before its start.
    EXPECT_EQ(callsOf("late"), (std::vector<std::string>{"late.awake", "late.onEnable"}));
    calls.clear();
    stepFrames(1);
    ASSERT_GE(calls.size(), 1u);
    const std::vector<std::string> lateCalls = callsOf("late");
    ASSERT_FALSE(lateCalls.empty());
    // Two frames add up to 0.0333 s, so this frame has a physics step as well; start must still be
    // the object's first call.
    EXPECT_EQ(lateCalls.front(), "late.start");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenSwitchedOnAndDisablingStopsFrames) {
    Object* holder = nullptr;
    engine::SceneManager::addToBuild(0, "Main", [&](engine::Scene&) {
        holder = engine::createObject("held");
        // Switched off while the scene is being built, so it is already inactive when the scene's
        // objects are woken.
        holder->setActive(false);
        holder->addComponent<Recorder>();
    });
    runtime().start(0);
    stepFrames(2);
    EXPECT_TRUE(calls.empty());

    holder->setActive(true);
    // Waking happens inside setActive itself; no frame has to pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"held.awake", "held.onEnable"}));
    // This frame runs start, which lets the later switch-on show that start isn't repeated.
    stepFrames(1);
    holder->setActive(false);
    // Drops the calls of that frame and the onDisable, so the list shows only what the inactive
    // frames add.
    calls.clear();
    stepFrames(3);
    EXPECT_TRUE(calls.empty());
    holder->setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"held.onEnable"}));  // awake and start happen once
    calls.clear();
    stepFrames(1);
    // This is the seventh frame. The sixth ended at 0.1 s, five whole steps of 0.02 s, so only
    // 0.0167 s is in hand and no fixedUpdate comes before update. Another number of frames above
    // could change the first call.
    EXPECT_EQ(calls.front(), "held.update");
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndActivityFollowsParents) {
    Object* parent = nullptr;
    Object* child = nullptr;
    engine::SceneManager::addToBuild(0, "Main", [&](engine::Scene&) {
        parent = engine::createObject("parent");
        child = engine::createObject("child", parent);
        child->addComponent<Recorder>();
    });
    runtime().start(0);
    calls.clear();
    parent->setActive(false);
    // The child's own switch is left alone; only the combined state, which also depends on its
    // parents, turns false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"child.onDisable"}));
    EXPECT_EQ(engine::findObject("child"), nullptr);

    // Moving the child to an active parent brings it back.
    Object* other = engine::createObject("other");
    calls.clear();
    // Changing the parent works out the activity again and calls onEnable before it returns. The
    // child was awake before, so awake doesn't come a second time.
    child->setParent(other);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"child.onEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithDisableThenDestroy) {
    Object* victim = nullptr;
    engine::Ref<Object> ref;
    engine::SceneManager::addToBuild(0, "Main", [&](engine::Scene&) {
        // Made before the killer, so its update has already run when the killer's update destroys
        // it.
        victim = engine::createObject("victim");
        victim->addComponent<Recorder>();
        auto* killer = engine::createObject("killer")->addComponent<Recorder>();
        killer->onUpdate = [&, killer] {
            // Runs once, since in a later frame victim would point to an object that is gone.
            killer->onUpdate = nullptr;
            engine::destroy(victim);
        };
        ref = victim;
    });
    runtime().start(0);
    calls.clear();
    stepFrames(1);
    // victim still runs its late update and GUI in the frame it was destroyed.
    EXPECT_EQ(callsOf("victim"), (std::vector<std::string>{"victim.start", "victim.update", "victim.lateUpdate",
                                                           "victim.onGui", "victim.onDisable", "victim.onDestroy"}));
    // The reference notices that its object is gone and tests false; the plain pointer victim
    // can't, so it must not be used from here on.
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameHooksAndIdleKindsAreNeverCalled) {
    Recorder* recorder = nullptr;
    engine::SceneManager::addToBuild(0, "Main", [&](engine::Scene&) {
        auto* object = engine::createObject("a");
        recorder = object->addComponent<Recorder>();
        object->addComponent<Idle>();
    });
    runtime().start(0);
    stepFrames(1);
    calls.clear();
    recorder->setEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.onDisable"}));
    stepFrames(2);
    // Still the one onDisable from above: two frames added nothing, although the object itself
    // stayed active.
    EXPECT_EQ(calls.size(), 1u);
    // The set of frame hooks belongs to the type and has one bit for each overridden hook. Awake,
    // start and the enabling hooks aren't part of it.
    EXPECT_EQ(engine::frameHooksOf<Idle>(), 0u);
    EXPECT_EQ(engine::frameHooksOf<Recorder>(),
              unsigned(engine::kHookFixedUpdate | engine::kHookUpdate | engine::kHookLateUpdate | engine::kHookGui));
}

TEST_F(LifecycleTest, FindByNameTagAndKindSeeOnlyActiveObjects) {
    engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {
        // The inactive car has the same name, tag and component as the active one and is made
        // first, so a search that ignored activity could return it.
        auto* off = engine::createObject("car");
        off->setTag("Player");
        off->addComponent<Idle>();
        off->setActive(false);
        auto* on = engine::createObject("car");
        on->setTag("Player");
        on->addComponent<Idle>();
        engine::createObject("camera")->setTag("MainCamera");
    });
    runtime().start(0);
    Object* found = engine::findObject("car");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeInHierarchy());
    EXPECT_EQ(engine::findObjectWithTag("Player"), found);
    EXPECT_EQ(engine::findComponents<Idle>().size(), 1u);
    EXPECT_EQ(engine::findObject("nobody"), nullptr);
}

// A destruction hook that makes an object under a part of the tree already walked (here the parent):
// the new object goes with the tree, whether the tree is destroyed or its scene goes.
TEST_F(LifecycleTest, ObjectsMadeUnderADyingTreeByItsHooksGoWithIt) {
    struct Sparks : engine::Behaviour {
        // The button's parent is the panel, which is dying too. Only the spark carries a Recorder,
        // so the list holds nothing but its calls.
        void onDestroy() override { engine::createObject("spark", object().parent())->addComponent<Recorder>(); }
    };
    for (const bool bySceneChange : {false, true}) {
        SCOPED_TRACE(bySceneChange ? "scene change" : "destroy");
        engine::SceneManager::addToBuild(0, "Main", [](engine::Scene&) {
            Object* panel = engine::createObject("panel");
            engine::createObject("label", panel);
            engine::createObject("button", panel)->addComponent<Sparks>();
        });
        engine::SceneManager::addToBuild(1, "Next", [](engine::Scene&) {});
        runtime().start(0);
        calls.clear();
        if (bySceneChange) {
            engine::SceneManager::load(1);
        } else {
            engine::destroy(engine::findObject("panel"));
        }
        stepFrames(2);
        EXPECT_EQ(engine::findObject("spark"), nullptr);
        // The spark wakes at once inside the hook and is then taken down with the tree, so it
        // never gets a start or a frame hook.
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"spark.awake", "spark.onEnable", "spark.onDisable", "spark.onDestroy"}));
        // Gives the next round a new runtime, as it registers its scenes and calls start again.
        restartRuntime({});
    }
}

}  // namespace
