// HeadlessTest: a test fixture that makes each test a fresh launch of the program.
//
// Before each test: process state reset, empty temporary persistent data and asset folders, the
// store opened in the data folder, random numbers seeded, the platform log captured, and a headless runtime on a
// virtual clock of 1/60 s per frame. Tests then build scenes and step frames:
//
//     TEST_F(BootTest, MovesOnAfterThreeSeconds) {
//         engine::SceneManager::addToBuild(0, "Boot", buildBoot);
//         runtime().start(0);
//         stepScaled(3.0);
//         EXPECT_TRUE(logged("No Ad File Found"));
//     }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "tests/support/test_files.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& assetFolder() const { return assetFolder_; }

    void stepFrames(int frames);
    // Steps until this much scaled (game) time or real time has passed.
    void stepScaled(double seconds);
    void stepReal(double seconds);
    // Steps until the condition holds or `capSeconds` of real time pass; returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, double capSeconds = 60.0);

    const std::vector<std::string>& logLines() const;
    bool logged(std::string_view line) const;
    // Trace lines ("<seconds>\t<kind>\t<text>") since the test began.
    const std::vector<std::string>& traceLines() const { return trace_; }

    // The runtime settings of every test (seeded random numbers).
    static engine::RuntimeSettings testSettings();
    // Replaces the runtime (for tests that need other settings or a backend that draws, such as
    // the window); process state is reset again. The clock stays virtual.
    void restartRuntime(engine::RuntimeSettings settings, std::unique_ptr<engine::Backend> backend = nullptr);
    // Starts over as a new launch within the test: process state reset, the same folders and
    // store, the runtime as SetUp made it.
    void freshLaunch();

    // Runs `action` in a child process that is killed (SIGKILL) right after its first write of
    // `key` to the store, as a power cut there would; true when the kill came. The store is then
    // open again in this process, as the next launch finds it.
    bool killedAfterWriting(std::string_view key, const std::function<void()>& action);

private:
    std::optional<ScratchFolder> root_;
    std::filesystem::path dataFolder_;
    std::filesystem::path assetFolder_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<std::string> trace_;
};

}  // namespace testing_support
