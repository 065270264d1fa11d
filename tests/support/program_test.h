// ProgramTest: a fixture for tests that run a built executable as a user would. Each test has a
// scratch folder of its own, empty when the test begins and removed when it ends; the program's
// standard streams pass through files in it.
//
//     class ToolTest : public testing_support::ProgramTest {};
//     TEST_F(ToolTest, PrintsItsUsage) {
//         const testing_support::ProgramOutcome o = run(QRTCFG_PATH, {"--help"});
//         EXPECT_EQ(o.status, 0);
//     }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace testing_support {

// What one run of a program left behind.
struct ProgramOutcome {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& folder() const { return folder_->path(); }

    // Runs the program with the arguments, each passed as one word, and `input` on standard input.
    ProgramOutcome run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input = "") const;

    // How a windowed run gets its graphics preset: pinned to low, as the in-process window tests
    // draw, or as the game chooses it (the command line's, the kept one, or a first launch's measurement).
    enum class Graphics { PinnedLow, GameChooses };

    // Runs the game in a window on SDL's offscreen driver (EGL with Mesa's software renderer, no
    // display needed), with the environment every windowed run of a test shares (program_test.cpp
    // says why).
    ProgramOutcome runWindowed(const std::string& program, const std::vector<std::string>& args,
                               Graphics graphics = Graphics::PinnedLow) const;

private:
    // Runs the command line `environment` (assignments through env, or empty) + program + args.
    ProgramOutcome runCommand(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input, const std::string& environment) const;

    std::optional<ScratchFolder> folder_;
};

}  // namespace testing_support
