// The first launch's measurement (window/graphics_probe.h) in a real window: its choice follows
// how fast the machine draws the bare frame against the frame rate a preset needs.
#include <gtest/gtest.h>

#include "engine/graphics_preset.h"
#include "tests/window/window_test.h"
#include "window/graphics_probe.h"

namespace {

class GraphicsProbeTest : public window_testing::WindowTest {};

TEST_F(GraphicsProbeTest, TheChoiceFollowsTheMeasuredSpeed) {
    const struct {
        const char* name;
        double neededFps;
        engine::GraphicsPreset chosen;
    } cases[] = {
        // No machine draws a frame in a nanosecond: the plainest preset.
        {"impossible", 1e9, engine::GraphicsPreset::Low},
        // One frame in a thousand seconds: any frame drawn at all is fast enough for the richest.
        {"trivial", 1e-3, engine::GraphicsPreset::High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const window::ProbeSettings settings{.secondsPerPreset = 0.05, .neededFps = c.neededFps};
        EXPECT_EQ(window::measureGraphics(640, 360, settings), c.chosen);
    }
}

}  // namespace
