/*
 * Gives each test its own launch: SetUp makes the folders, and restartRuntime builds the runtime,
 * opens the store in the data folder and starts log capture and tracing. The step functions then
 * drive that runtime frame by frame until a clock or a condition says stop. The log, store and
 * trace listener are shared by the whole process, so TearDown closes the store and unhooks the
 * listener, which points into this fixture.
 */
#include "tests/support/headless_test.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "tests/support/test_files.h"

namespace testing_support {

namespace {
constexpr std::uint32_t kTestSeed = 12345;
}  // namespace

engine::RuntimeSettings HeadlessTest::testSettings() {
    engine::RuntimeSettings settings;
    settings.randomSeed = kTestSeed;
    return settings;
}

void HeadlessTest::SetUp() {
    root_.emplace("stunt-test");
    dataFolder_ = root_->path() / "data";
    assetFolder_ = root_->path() / "assets";
    std::filesystem::create_directories(dataFolder_);
    std::filesystem::create_directories(assetFolder_);
    freshLaunch();
}

void HeadlessTest::freshLaunch() { restartRuntime(testSettings()); }

void HeadlessTest::restartRuntime(engine::RuntimeSettings settings, std::unique_ptr<engine::Backend> backend) {
    // Destroys the old runtime before the new one is built; assigning alone would have both alive
    // during construction.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(settings, nullptr, std::move(backend));
    engine::Files::configure({.assetFolder = assetFolder_, .dataFolder = dataFolder_});
    const engine::Status opened = engine::Prefs::open(dataFolder_ / engine::kPrefsFileName);
    // On failure this leaves only this function, before capture and tracing are set up. When the
    // call came from SetUp, GoogleTest then skips the test body.
    ASSERT_TRUE(opened) << opened.error();
    engine::Log::clearCaptured();
    engine::Log::setCapturing(true);
    trace_.clear();
    engine::Trace::setListener([this](double seconds, std::string_view kind, std::string_view text) {
        trace_.push_back(engine::Trace::format(seconds, kind, text));
    });
}

bool HeadlessTest::killedAfterWriting(std::string_view key, const std::function<void()>& action) {
    // The child opens a connection of its own: one inherited across fork is not safe to use.
    engine::Prefs::close();
    const pid_t child = fork();
    if (child == 0) {
        if (!engine::Prefs::open(dataFolder_ / engine::kPrefsFileName)) _exit(2);
        // The "=" ends the key, so waiting for "coin" is not triggered by a write of "coins=5".
        const std::string written = std::string(key) + "=";
        engine::Trace::setListener([&written](double, std::string_view kind, std::string_view text) {
            if (kind == "store" && text.starts_with(written)) raise(SIGKILL);
        });
        action();
        // Leaves without running destructors or exit handlers copied from the parent, and keeps
        // the child from going on with the remaining tests. Status 0 means the key was never
        // written, so the parent returns false.
        _exit(0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    const engine::Status opened = engine::Prefs::open(dataFolder_ / engine::kPrefsFileName);
    EXPECT_TRUE(opened) << opened.error();
    return child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void HeadlessTest::TearDown() {
    // The runtime goes first, while the store and folders it may use still exist; the folder goes
    // last, after the store in it is closed.
    runtime_.reset();
    engine::Prefs::close();
    engine::Trace::setListener(nullptr);
    root_.reset();
}

void HeadlessTest::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->step();
}

void HeadlessTest::stepScaled(double seconds) {
    // The small allowance absorbs rounding: 3 s at 1/60 s a frame is 180 frames, and a sum of
    // 2.9999999999 must not cost a 181st.
    const double until = engine::Time::time() + seconds - 1e-9;
    // A cap in real time keeps a test at time scale 0 from spinning forever.
    const double cap = engine::Time::realtimeSinceStartup() + 3600.0;
    while (engine::Time::time() < until && engine::Time::realtimeSinceStartup() < cap) runtime_->step();
}

void HeadlessTest::stepReal(double seconds) {
    const double until = engine::Time::realtimeSinceStartup() + seconds - 1e-9;
    while (engine::Time::realtimeSinceStartup() < until) runtime_->step();
}

bool HeadlessTest::stepUntil(const std::function<bool()>& condition, double capSeconds) {
    const double cap = engine::Time::realtimeSinceStartup() + capSeconds;
    // Tested before the first step, so a condition that already holds costs no frame, and again
    // after the last step before the cap ends the wait.
    while (!condition()) {
        if (engine::Time::realtimeSinceStartup() >= cap) return false;
        runtime_->step();
    }
    return true;
}

const std::vector<std::string>& HeadlessTest::logLines() const { return engine::Log::captured(); }

bool HeadlessTest::logged(std::string_view line) const {
    const auto& lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace testing_support
