// The game executable, run headless as a user would: offline, and against the demo
// configuration server it starts itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class StuntRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("stunt-run-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // The trace the game prints for these arguments.
    std::string run(const std::string& arguments) const {
        const std::string command = std::string("'") + STUNT_PATH + "' --headless --data '" + data.string() + "' " +
                                    arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    // Seconds of the first trace line that ends with "\t<kind>\t<text>".
    static std::optional<double> timeOf(const std::string& trace, const std::string& kindAndText) {
        const std::string tail = "\t" + kindAndText + "\n";
        const auto at = trace.find(tail);
        if (at == std::string::npos) return std::nullopt;
        const auto lineStart = trace.rfind('\n', at);
        return std::stod(trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    }

    fs::path data;
};

TEST_F(StuntRunTest, OfflineTheBootHandsOverAfterAboutThreeSeconds) {
    const std::string trace = run("--offline --seconds 5");
    EXPECT_TRUE(timeOf(trace, "log\tQRT SDK::Internet not Available. Dont Expect any ads.")) << trace;
    const auto menu = timeOf(trace, "scene\tload 4 GUI single");
    ASSERT_TRUE(menu) << trace;
    EXPECT_NEAR(*menu, 3.0, 0.2);
}

TEST_F(StuntRunTest, WithTheDemoServerTheWholeChainRunsAndTheMenuFollowsTheBootTimer) {
    const std::string trace = run("--seconds 30");
    for (const char* line : {"log\tlocaladscomplete", "log\tNET (((((((((((((((((((((((((    = True",
                             "log\tAcount type complete", "log\tGlobalxml type complete", "log\tG"})
        EXPECT_TRUE(timeOf(trace, line)) << line << "\n" << trace;
    const auto menu = timeOf(trace, "scene\tload 4 GUI single");
    ASSERT_TRUE(menu) << trace;
    EXPECT_NEAR(*menu, 26.0, 0.2);
}

TEST_F(StuntRunTest, ABadCommandLineIsRefusedWithItsUsage) {
    const std::string trace = run("--seconds soon");
    EXPECT_NE(trace.find("--seconds needs a number of seconds"), std::string::npos) << trace;
}

}  // namespace
