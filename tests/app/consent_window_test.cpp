// The consent screen as a player sees it in the window (SDL's offscreen driver): the unticked
// picture with its grey OK, the ticked one with its green OK and tick, and the privacy text in the
// text area, checked by pixels of the screenshot in the regions the layout gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/picture.h"
#include "engine/texture.h"
#include "tests/support/program_test.h"

namespace {

struct Rgb {
    int r, g, b;
};

class ConsentWindowTest : public testing_support::ProgramTest {
protected:
    // The last frame of a short windowed run from a fresh data folder.
    engine::Texture screenshot(const std::string& script) {
        const std::string file = (folder() / "shot.png").string();
        const std::filesystem::path scriptFile = folder() / "play.txt";
        std::ofstream(scriptFile) << script;
        const std::vector<std::string> args{
            "--offline",    "--seconds", "3",        "--data",           (folder() / "data").string(),
            "--screenshot", file,        "--script", scriptFile.string()};
        const testing_support::ProgramOutcome o = runWindowed(STUNT_PATH, args);
        EXPECT_EQ(o.status, 0) << o.err;
        const std::string bytes = testing_support::readFile(file);
        if (bytes.empty()) {
            ADD_FAILURE() << "no screenshot: " << o.err;
            return engine::Texture::blank(1, 1);
        }
        auto picture =
            engine::decodePicture(engine::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!picture) {
            ADD_FAILURE() << picture.error();
            return engine::Texture::blank(1, 1);
        }
        return **picture;
    }
    // The pixel at canvas units (x right, y up from the centre of the 1280 x 720 canvas).
    static Rgb at(const engine::Texture& shot, double x, double y) {
        const int px = int(double(shot.width) * (0.5 + x / 1280.0));
        const int py = int(double(shot.height) * (0.5 - y / 720.0));
        const std::uint8_t* p = shot.pixel(px, py);
        return {p[0], p[1], p[2]};
    }
    static bool green(Rgb c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 40; }
    static bool grey(Rgb c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 30 && c.r > 60 && c.r < 140; }
    static bool light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool dark(Rgb c) { return c.r < 40 && c.g < 50 && c.b < 70; }
    // Whether a band of rows around y, across the text area, holds letters: bright pixels of
    // antialiased glyphs.
    static bool lettersOnRow(const engine::Texture& shot, double y) {
        int bright = 0;
        for (double dy = -6; dy <= 6; dy += 1.0)
            for (double x = -540; x < 540; x += 1.0) bright += at(shot, x, y + dy).r > 150;
        return bright > 20;
    }
};

TEST_F(ConsentWindowTest, TheUntickedScreenShowsAnEmptyBoxAGreyOkAndThePrivacyText) {
    const engine::Texture shot = screenshot("");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_TRUE(light(at(shot, -500, -240))) << "the empty tick box";
    EXPECT_TRUE(grey(at(shot, 460 - 100, -240 + 30))) << "the OK button, not yet usable";
    EXPECT_TRUE(lettersOnRow(shot, 82)) << "the first line of the privacy text";
    EXPECT_TRUE(dark(at(shot, 0, -100))) << "the text area below the text";
    EXPECT_TRUE(lettersOnRow(shot, 300)) << "the title";
}

TEST_F(ConsentWindowTest, TheTickedScreenShowsTheTickAndAGreenOk) {
    const engine::Texture shot = screenshot("at 0.5 await On_tickbutton\n");
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(green(at(shot, 460 - 100, -240 + 30))) << "the OK button";
    int tick = 0;
    for (double x = -530; x < -470; x += 2) tick += green(at(shot, x, -240));
    EXPECT_GT(tick, 3) << "the tick crosses the box's middle row";
    EXPECT_TRUE(lettersOnRow(shot, 82));
}

}  // namespace
