// Scheduled calls: delays and periods in scaled time, cancelling, running while the object is
// off, ending when it is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using testing_support::HeadlessTest;

// Runs a hook of the test's when it is switched off or destroyed.
class Dying : public engine::Behaviour {
public:
    // It must be set before the object is switched off or destroyed, as calling an empty
    // std::function throws.
    std::function<void(Dying&)> hook;
    void onDisable() override { hook(*this); }
    void onDestroy() override { hook(*this); }
};

class ScheduledCallTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Main", [this](engine::Scene&) {
            host = engine::createObject("host")->addComponent<engine::Behaviour>();
        });
        runtime().start(0);
    }
    engine::Behaviour* host = nullptr;
    int fired = 0;
};

TEST_F(ScheduledCallTest, FiresOnceAfterItsDelayInScaledTime) {
    host->invoke("loadnextscene", 1.0, [this] { ++fired; });
    EXPECT_TRUE(host->isInvoking("loadnextscene"));
    engine::Time::setTimeScale(0.0);
    // Two real seconds at time scale zero leave the delay of 1.0 untouched. The steps of 0.95 and
    // 0.1 then end on either side of it, at 0.95 and 1.05, which avoids a check right on the
    // boundary.
    stepReal(2.0);
    EXPECT_EQ(fired, 0);
    engine::Time::setTimeScale(1.0);
    stepScaled(0.95);
    EXPECT_EQ(fired, 0);
    stepScaled(0.1);
    EXPECT_EQ(fired, 1);
    stepScaled(2.0);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->isInvoking("loadnextscene"));
}

TEST_F(ScheduledCallTest, RepeatsWithItsPeriodUntilCancelled) {
    host->invokeRepeating("tick", 0.5, 0.25, [this] { ++fired; });
    stepScaled(1.0);  // 0.5, 0.75, 1.0
    // The third call is due exactly at 1.0, so a call whose time has just been reached must count
    // as due.
    EXPECT_EQ(fired, 3);
    host->cancelInvoke("tick");
    stepScaled(1.0);
    EXPECT_EQ(fired, 3);
}

TEST_F(ScheduledCallTest, FiresWhileTheObjectIsOffAndNotAfterItIsDestroyed) {
    host->invoke("a", 0.5, [this] { ++fired; });
    host->invoke("b", 1.5, [this] { ++fired; });
    host->object().setActive(false);
    stepScaled(1.0);
    // Only "a" was due by 1.0. "b" is still pending when the object is destroyed, and the next
    // step reaches 2.0, past its 1.5.
    EXPECT_EQ(fired, 1);
    engine::destroy(&host->object());
    stepScaled(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(ScheduledCallTest, CancelByNameLeavesOthersAndCancelAllStopsEverything) {
    // Each call adds its own power of ten, so the sum tells which ones ran: 110 means "b" and "c"
    // but not "a".
    host->invoke("a", 0.1, [this] { fired += 1; });
    host->invoke("b", 0.1, [this] { fired += 10; });
    host->invoke("c", 0.1, [this] { fired += 100; });
    host->cancelInvoke("a");
    stepScaled(0.2);
    EXPECT_EQ(fired, 110);
    host->invoke("d", 0.1, [this] { fired += 1000; });
    host->cancelInvoke();
    EXPECT_FALSE(host->isInvoking());
    stepScaled(0.2);
    EXPECT_EQ(fired, 110);
}

// The calls die with the object, which is freed right after its hooks: they must never run.
TEST_F(ScheduledCallTest, CallsScheduledByTheDisableAndDestroyHooksOfADyingObjectNeverRun) {
    auto* dying = engine::createObject("dying")->addComponent<Dying>();
    std::vector<std::string> ran;
    dying->hook = [&ran](Dying& self) {
        // If one of these calls did run, self would refer to an object already freed, which the
        // sanitizers would report.
        self.invoke("once", 0.0, [&ran, &self] { ran.push_back(self.object().name()); });
        self.invokeRepeating("again", 0.0, 0.1, [&ran, &self] { ran.push_back(self.object().name()); });
    };
    engine::destroy(&dying->object());
    // Five frames of 1/60 s are about 0.083 s, enough for both zero delays to fall due if the
    // calls were still scheduled.
    stepFrames(5);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
