// The graphics preset of a windowed launch, as a player meets it: the first launch without
// --graphics measures the machine and keeps what it chose under "GraphicsPreset"; later launches
// keep to that choice without measuring again, and --graphics sets one run's preset without
// keeping it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "tests/support/program_test.h"

namespace {

constexpr std::string_view kMeasured = "\tlog\tgraphics: measured this machine, chose ";

// The presets the measurements of a trace chose, in order.
std::vector<std::string> measurements(const std::string& trace) {
    std::vector<std::string> chosen;
    for (auto at = trace.find(kMeasured); at != std::string::npos; at = trace.find(kMeasured, at + 1)) {
        const auto from = at + kMeasured.size();
        chosen.push_back(trace.substr(from, trace.find('\n', from) - from));
    }
    return chosen;
}

class FirstLaunchGraphicsTest : public testing_support::ProgramTest {
protected:
    std::filesystem::path data() const { return folder() / "data"; }

    // One short windowed launch on the test's data folder with `extra` arguments: its trace.
    std::string launch(const std::vector<std::string>& extra) const {
        std::vector<std::string> args{"--data", data().string(), "--offline", "--seconds", "0.3"};
        args.insert(args.end(), extra.begin(), extra.end());
        const testing_support::ProgramOutcome o = runWindowed(STUNT_PATH, args, Graphics::GameChooses);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out;
    }

    // What the store keeps under "GraphicsPreset" once the launch has ended.
    std::string kept() const {
        if (!engine::Prefs::open(data() / engine::kPrefsFileName)) return "(the store does not open)";
        const std::string preset = engine::Prefs::getString(engine::kGraphicsPresetKey);
        engine::Prefs::close();
        return preset;
    }
};

TEST_F(FirstLaunchGraphicsTest, TheFirstWindowedLaunchMeasuresAndLaterOnesKeepItsChoice) {
    // The command line's preset is that run's alone: nothing measured, nothing kept.
    EXPECT_TRUE(measurements(launch({"--graphics", "high"})).empty());
    EXPECT_EQ(kept(), "");

    const std::vector<std::string> first = measurements(launch({}));
    ASSERT_EQ(first.size(), 1u) << "the first launch without --graphics measures once";
    EXPECT_TRUE(engine::presetNamed(first[0])) << first[0];
    EXPECT_EQ(kept(), first[0]);

    EXPECT_TRUE(measurements(launch({})).empty()) << "a later launch does not measure again";
    EXPECT_EQ(kept(), first[0]);

    const std::string other = first[0] == "low" ? "high" : "low";
    EXPECT_TRUE(measurements(launch({"--graphics", other})).empty());
    EXPECT_EQ(kept(), first[0]) << "--graphics " << other << " does not overwrite the kept choice";
}

}  // namespace
