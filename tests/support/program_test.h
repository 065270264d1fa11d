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

private:
    std::optional<ScratchFolder> folder_;
};

}  // namespace testing_support
