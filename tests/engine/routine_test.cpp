// Routines: waits in scaled and real time, frames, conditions, child routines, stopping; and the
// GCC 12 coroutine rules kept as regressions (run under the sanitizers at -O0).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Routine;
using testing_support::HeadlessTest;

// Each routine reports what it did by appending to events, so a test compares the whole vector and
// checks content, order and count at once. The routines run on this component and write through
// this.
class Host : public engine::Behaviour {
public:
    std::vector<std::string> events;

    Routine waitScaled(double seconds) {
        co_await engine::WaitSeconds{seconds};
        events.push_back("scaled");
    }
    Routine waitReal(double seconds) {
        co_await engine::WaitRealSeconds{seconds};
        events.push_back("real");
    }
    Routine frames() {
        events.push_back("frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::NextFrame{};
        events.push_back("frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::EndOfFrame{};
        events.push_back("end " + std::to_string(engine::Time::frameCount()));
    }
    Routine child(std::string name) {
        co_await engine::NextFrame{};
        events.push_back("child " + name);
    }
    Routine parent() {
        events.push_back("parent begins");
        // The child runs to its end before the parent goes on. Each child waits for one frame, so
        // "parent ends" needs at least two frames after the start.
        co_await child("one");
        co_await child("two");
        events.push_back("parent ends");
    }
    Routine forever() {
        // Has no end of its own. It adds one tick per resumed frame, so the size of events tells
        // in how many frames the routine still ran.
        for (;;) {
            co_await engine::NextFrame{};
            events.push_back("tick");
        }
    }
    Routine deactivateSelf() {
        co_await engine::NextFrame{};
        object().setActive(false);
        events.push_back("after deactivate");  // runs on to the next wait, as stopping is deferred
        co_await engine::NextFrame{};
        events.push_back("never");
    }
    // The condition gives up by switching the object off, which stops the routine while it is asked.
    Routine waitOrGiveUp(int checks) {
        // The condition is a named local, so it lives in the routine's own frame for as long as
        // the wait lasts. The lambda is mutable because asked keeps its count from one check to
        // the next.
        engine::WaitUntil until{[this, checks, asked = 0]() mutable {
            // With checks = 2 the first call makes asked 1 and answers false; the second makes it
            // 2, switches the object off and answers true. The stop must win over that true, or
            // "never" would be recorded.
            if (++asked < checks) return false;
            object().setActive(false);
            return true;
        }};
        co_await until;
        events.push_back("never");
    }
};

class RoutineTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The builder only runs when scene 0 is loaded, so host stays null until start(0) below.
        // Registering has to come before starting.
        engine::SceneManager::addToBuild(
            0, "Main", [this](engine::Scene&) { host = engine::createObject("host")->addComponent<Host>(); });
        runtime().start(0);
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitGoesOn) {
    // Set before both routines start, so no scaled time passes for either of them until the scale
    // is put back.
    engine::Time::setTimeScale(0.0);
    host->startRoutine(host->waitScaled(0.5));
    host->startRoutine(host->waitReal(0.5));
    // One real second is twice the 0.5 s wait, yet the scaled wait must not have moved.
    stepReal(1.0);
    EXPECT_EQ(host->events, std::vector<std::string>{"real"});
    engine::Time::setTimeScale(1.0);
    stepScaled(0.5);
    EXPECT_EQ(host->events, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, ScaledWaitEndsOnTheFirstFrameAtOrPastItsTime) {
    host->startRoutine(host->waitScaled(0.1));
    stepFrames(5);  // 0.1 s is 6 frames of 1/60 s
    // Five frames make 5/60 = 0.083 s, still short of 0.1 s; the sixth brings the time to 0.1 s.
    EXPECT_TRUE(host->events.empty());
    stepFrames(1);
    EXPECT_EQ(host->events, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    // Brings the frame count to 1, which the routine then records during startRoutine itself,
    // before its first wait.
    stepFrames(1);
    host->startRoutine(host->frames());
    stepFrames(2);
    // NextFrame resumes in frame 2, and EndOfFrame awaited there ends in that same frame, so both
    // entries carry the number 2.
    EXPECT_EQ(host->events, (std::vector<std::string>{"frame 1", "frame 2", "end 2"}));
}

TEST_F(RoutineTest, ChildRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    host->startRoutine(host->parent());
    stepFrames(3);
    EXPECT_EQ(host->events, (std::vector<std::string>{"parent begins", "child one", "child two", "parent ends"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsRoutinesButDisablingDoesNot) {
    // Starting runs the routine only up to its first wait; the first tick comes with the next
    // frame.
    host->startRoutine(host->forever());
    stepFrames(1);
    host->setEnabled(false);
    stepFrames(1);
    // One tick from the enabled frame and one from the disabled frame: a disabled component keeps
    // its routines.
    EXPECT_EQ(host->events.size(), 2u);
    host->object().setActive(false);
    stepFrames(2);
    EXPECT_EQ(host->events.size(), 2u);
    host->object().setActive(true);
    stepFrames(2);
    EXPECT_EQ(host->events.size(), 2u);  // not restarted by switching on again

    const engine::RoutineId id = host->startRoutine(host->forever());
    // 0 is what startRoutine returns when nothing was started, so a running routine must have
    // another id.
    EXPECT_NE(id, 0u);
    stepFrames(1);
    host->stopRoutine(id);
    stepFrames(2);
    // The two earlier ticks plus one from the frame before stopRoutine; the two frames after it
    // add nothing.
    EXPECT_EQ(host->events.size(), 3u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    host->startRoutine(host->deactivateSelf());
    stepFrames(3);
    EXPECT_EQ(host->events, std::vector<std::string>{"after deactivate"});
}

TEST_F(RoutineTest, ConditionThatDeactivatesItsOwnObjectStopsTheRoutine) {
    host->startRoutine(host->waitOrGiveUp(2));
    stepFrames(4);
    EXPECT_TRUE(host->events.empty());
    EXPECT_FALSE(host->object().activeSelf());
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectDoesNotStart) {
    host->object().setActive(false);
    // The refusal shows in two ways: the id 0 for the caller and a log message that names the
    // object.
    EXPECT_EQ(host->startRoutine(host->forever()), 0u);
    EXPECT_TRUE(logged("Coroutine couldn't be started because the game object 'host' is inactive!"));
}

TEST_F(RoutineTest, AwaitsAnythingThatKnowsWhetherItIsDone) {
    struct Job {
        bool done = false;
        bool isDone() const { return done; }
    };
    auto job = std::make_shared<Job>();
    struct Waiter {
        // The shared pointer is taken by value, so the routine holds its own share of the job
        // while it waits. The events pointer is not owning: the host must outlive the routine.
        static Routine run(std::shared_ptr<Job> job, std::vector<std::string>* events) {
            // Job has no tie to the engine's types; a shared pointer to something with isDone() is
            // enough to be awaited.
            co_await job;
            events->push_back("job done");
        }
    };
    host->startRoutine(Waiter::run(job, &host->events));
    stepFrames(3);
    EXPECT_TRUE(host->events.empty());
    // The flag is looked at again as frames go by, so the routine goes on in the next frame
    // without being told.
    job->done = true;
    stepFrames(1);
    EXPECT_EQ(host->events, std::vector<std::string>{"job done"});
}

// GCC 12 rule: a condition with captures is built in its own statement, then awaited
// (awaiting a temporary one destroys its captures twice, which ASan reports).
TEST_F(RoutineTest, RegressionConditionBuiltBeforeTheAwait) {
    struct Waiter {
        static Routine run(std::shared_ptr<int> counter, std::vector<std::string>* events) {
            engine::WaitUntil reached{[counter] { return *counter >= 3; }};
            co_await reached;
            events->push_back("reached " + std::to_string(*counter));
        }
    };
    auto counter = std::make_shared<int>(0);
    host->startRoutine(Waiter::run(counter, &host->events));
    for (int i = 0; i < 5; ++i) {
        // Raised before the frame is stepped: in the third pass the counter is 3 when the
        // condition is asked, so the text says 3. Resuming a frame late would give "reached 4".
        ++*counter;
        stepFrames(1);
    }
    EXPECT_EQ(host->events, std::vector<std::string>{"reached 3"});
}

// GCC 12 rule: routine parameters are taken by value, so the caller's argument may go away.
TEST_F(RoutineTest, RegressionParametersOutliveTheCaller) {
    {
        // The string dies at the end of this block, while the child is still waiting for its
        // frame. A routine that kept a reference would read freed memory on resuming.
        std::string name = std::string(40, 'x') + " long enough to live on the heap";
        host->startRoutine(host->child(name));
    }
    stepFrames(1);
    // An assertion that ends the test, because events[0] below must not be read from an empty
    // vector.
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0], "child " + std::string(40, 'x') + " long enough to live on the heap");
}

// GCC 12 rule: no symmetric transfer. A child that finishes at once resumes its parent by
// returning from await_suspend, so many routines finishing at once leave no frames behind.
Routine finishAtOnce(int depth, int* leaves) {
    // Only the innermost call counts, so each chain adds one leaf however deep it is: depth 50
    // makes 51 routines and one leaf.
    if (depth == 0) {
        ++*leaves;
        co_return;
    }
    co_await finishAtOnce(depth - 1, leaves);
}

TEST_F(RoutineTest, RegressionDeepChainFinishingAtOnce) {
    int leaves = 0;
    for (int i = 0; i < 2000; ++i) host->startRoutine(finishAtOnce(50, &leaves));
    // No frame has been stepped, so the leaves were reached inside startRoutine. That is 2000
    // chains of 51 routines, 102000 in all.
    EXPECT_EQ(leaves, 2000);
    // One chain of 1001 nested routines, to test depth rather than number.
    host->startRoutine(finishAtOnce(1000, &leaves));
    EXPECT_EQ(leaves, 2001);
}

}  // namespace
