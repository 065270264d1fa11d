// A level as a player sees it: the window (SDL's offscreen driver) a few seconds into level 0
// under the autopilot, read back from the run's screenshot. The chase camera keeps the car in
// the middle of the picture, the road below it, the sky above the horizon and the sea beside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/picture.h"
#include "tests/support/program_test.h"

namespace {

class LevelWindowTest : public testing_support::ProgramTest {};

struct Rgb {
    int r, g, b;
};

TEST_F(LevelWindowTest, TheRoadTheCarTheSkyAndTheSeaShow) {
    const std::filesystem::path shot = folder() / "level0.png";
    // The menu opens at 3 s offline, the garage 10 s after the level is picked: at 20 s the car
    // drives the level's first straight (later on a slow machine, whose frames fall behind).
    const auto o = runWindowed(STUNT_PATH, {"--offline", "--data", (folder() / "data").string(), "--autopilot", "0",
                                            "--seconds", "20", "--screenshot", shot.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto picture = engine::decodePicture(bytes);
    ASSERT_TRUE(picture) << picture.error();
    const engine::Texture& p = **picture;
    // Places on the 1280 x 720 reference picture, scaled to the window.
    auto at = [&](double x, double y) {
        const std::size_t i =
            (std::size_t(y / 720 * p.height) * std::size_t(p.width) + std::size_t(x / 1280 * p.width)) * 4;
        return Rgb{p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
    };
    const Rgb sky = at(640, 140), sea = at(200, 330), road = at(640, 620);
    EXPECT_GT(sky.b, sky.r + 40) << "sky";
    EXPECT_GT(sea.b, sea.r + 80) << "sea";
    EXPECT_LT(sea.b, sky.b) << "the sea is darker than the sky";
    EXPECT_LT(std::abs(road.r - road.b), 25) << "road grey";
    EXPECT_LT(road.r, 120) << "road dark";
    // The chase camera keeps the car near the middle of the picture: model 0 is red.
    int red = 0;
    for (double y = 330; y < 480; y += 2)
        for (double x = 480; x < 800; x += 2) {
            const Rgb c = at(x, y);
            red += c.r > c.g + 80 && c.r > c.b + 80;
        }
    EXPECT_GT(red, 100) << "model 0 is red";
}

}  // namespace
