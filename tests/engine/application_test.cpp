// The application around the frame loop: covering (another screen in front), main-thread posts
// and real timers, which keep running while the game is covered or its time stands still.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/background.h"
#include "engine/main_thread.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using testing_support::HeadlessTest;

class Counter : public engine::Behaviour {
public:
    int updates = 0;
    std::vector<bool> pauses;
    std::function<void(bool)> onPause;
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override {
        pauses.push_back(paused);
        if (onPause) onPause(paused);
    }
};

class ApplicationTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        counter = engine::createObject("counter")->addComponent<Counter>();
        stepFrames(1);
    }
    Counter* counter = nullptr;
};

TEST_F(ApplicationTest, ACoveredApplicationRunsNoGameFramesButItsTimersGoOn) {
    int fired = 0;
    engine::Application::setListenerVolume(0.8f);
    engine::Application::cover();
    engine::Application::cover();  // nested covers count
    EXPECT_EQ(counter->pauses, std::vector<bool>{true});
    EXPECT_EQ(engine::Application::listenerVolume(), 0.0f);
    engine::RealTimer::after(0.5, [&] { ++fired; });
    const int updates = counter->updates;
    const auto frames = engine::Time::frameCount();
    stepReal(1.0);
    EXPECT_EQ(counter->updates, updates);
    EXPECT_EQ(engine::Time::frameCount(), frames);
    EXPECT_EQ(fired, 1);

    engine::Application::uncover();
    EXPECT_EQ(counter->pauses, std::vector<bool>{true});
    engine::Application::uncover();
    EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(engine::Application::listenerVolume(), 0.8f);
    stepFrames(1);
    EXPECT_EQ(counter->updates, updates + 1);
}

TEST_F(ApplicationTest, PauseHooksMayAddComponentsToTheirObject) {
    counter->onPause = [this](bool) {
        // Enough to make the object's component list grow while the pause is delivered.
        for (int i = 0; i < 8; ++i) counter->object().addComponent<engine::Behaviour>();
    };
    engine::Application::cover();
    engine::Application::uncover();
    EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
}

// A pause hook that closes the covering screen at once: every behaviour ends up hearing the state
// the application is really in, the ones after it included.
TEST_F(ApplicationTest, UncoveringFromAPauseHookLeavesEveryBehaviourUnpaused) {
    auto* later = engine::createObject("later")->addComponent<Counter>();
    counter->onPause = [](bool paused) {
        if (paused) engine::Application::uncover();
    };
    engine::Application::cover();
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
    ASSERT_FALSE(later->pauses.empty());
    EXPECT_FALSE(later->pauses.back());
}

TEST_F(ApplicationTest, PostsAndTimersRunInALaterFrameInTheirOrder) {
    std::vector<std::string> order;
    engine::Time::setTimeScale(0.0);  // real timers do not follow the game's time
    engine::RealTimer::after(0.2, [&] { order.push_back("later timer"); });
    engine::RealTimer::after(0.0, [&] {
        order.push_back("timer");
        engine::RealTimer::after(0.0, [&] { order.push_back("timer set by a timer"); });
    });
    const auto cancelled = engine::RealTimer::after(0.1, [&] { order.push_back("cancelled"); });
    engine::RealTimer::cancel(cancelled);
    std::thread([&] { engine::MainThread::post([&] { order.push_back("post"); }); }).join();
    EXPECT_TRUE(order.empty());
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"post", "timer"}));
    stepReal(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"post", "timer", "timer set by a timer", "later timer"}));
}

TEST_F(ApplicationTest, ATimerCancelledByAnEarlierTimerOfTheSameFrameDoesNotRun) {
    std::vector<std::string> fired;
    engine::RealTimer::Id second = 0;
    engine::RealTimer::after(0.1, [&] {
        fired.push_back("first");
        engine::RealTimer::cancel(second);
    });
    second = engine::RealTimer::after(0.1, [&] { fired.push_back("second"); });
    stepReal(0.5);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(ApplicationTest, BackgroundWorkFinishesBeforeTheNextHeadlessFrame) {
    bool finished = false;
    engine::Background::submit([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); },
                               [&] { finished = true; });
    EXPECT_FALSE(finished);
    // The virtual clock waits for the worker, so the result arrives in the very next frame.
    stepFrames(1);
    EXPECT_TRUE(finished);
}

TEST_F(ApplicationTest, AStalledFrameCountsAsTheLongestFrameOnTheRealClockToo) {
    // Every 1/60 s frame of the virtual clock is a stall when the game sees at most 1/120 s.
    engine::RuntimeSettings settings = testSettings();
    settings.maxDeltaTime = 1.0 / 120.0;
    restartRuntime(settings);
    int fired = 0;
    engine::RealTimer::after(0.25, [&] { ++fired; });
    stepFrames(20);  // 1/3 s on the clock, 1/6 s seen
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 20.0 / 120.0, 1e-9);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), engine::Time::unscaledTime(), 1e-9);
    EXPECT_EQ(fired, 0);
    stepFrames(11);
    EXPECT_EQ(fired, 1);
}

}  // namespace
