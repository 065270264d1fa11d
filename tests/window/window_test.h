// WindowTest: a fresh launch whose runtime draws into a real window (SDL's offscreen driver, so no
// display is needed) on the virtual clock. Tests build scenes, step frames, take screenshots and
// check them by the pixels of known regions, and play the player with SDL events.
//
//     TEST_F(WindowTest, ...) {
//         stepFrames(2);
//         engine::Texture shot = screenshot("menu");
//         EXPECT_NEAR(pixel(shot, 640, 360).r, 255, 8);
//     }
#pragma once

#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/input.h"
#include "engine/texture.h"
#include "tests/support/headless_test.h"
#include "window/window_backend.h"

namespace window_testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class WindowTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;

    // The window the test opens: the player's default unless a test needs another size.
    virtual window::WindowSettings windowSettings() const { return {}; }
    window::WindowBackend& window() { return *window_; }
    // Draws one more frame and returns it as a picture (also kept as <name>.png in
    // $STUNT_SCREENSHOT_FOLDER, when set, for a person to look at).
    engine::Texture screenshot(const std::string& name);
    // Draws the moment of the last frame again, the runtime standing still, and returns it as
    // screenshot() does: one moment drawn two ways (an effect hidden, another preset) to compare.
    engine::Texture redrawn(const std::string& name);
    // The pixel at (x, y) from the top-left.
    static Rgb pixel(const engine::Texture& picture, int x, int y);
    // The average colour of a box, from the top-left.
    static Rgb average(const engine::Texture& picture, int x0, int y0, int x1, int y1);
    // How many pixels of the box (x0..x1, y0..y1 from the top-left, ends excluded) pass `test`.
    static int count(const engine::Texture& picture, int x0, int y0, int x1, int y1,
                     const std::function<bool(Rgb)>& test);

    // The player: a left click at window pixels from the top-left (press and release in separate
    // frames), the left button pressed or released alone, a key pressed and released, a window
    // event.
    void click(int x, int y);
    void press(int x, int y);
    void release(int x, int y);
    void pressKey(int sdlKeycode);
    void windowEvent(int sdlWindowEvent);

private:
    // Asks for a screenshot, has `draw` draw a frame, and reads the picture it wrote.
    engine::Texture drawn(const std::string& name, const std::function<void()>& draw);

    window::WindowBackend* window_ = nullptr;
};

// GameInWindowTest: the whole game in the window, as a player who gave consent and saw the welcome
// and rate panels on an earlier launch. The scripted ad viewer stands aside: the test closes ads as
// the player does.
class GameInWindowTest : public WindowTest {
protected:
    void SetUp() override;

    static bool sceneIs(const char* name);
    // The boot, then the menu (the boot hands over after its offline timer), with the daily bonus
    // panel closed where the configuration shows it.
    void bootToTheMenu();
    // Closes the full-screen ad on screen with its close disc.
    void closeAd();
};

// Whether two colours differ by at most `tolerance` in every channel.
bool near(Rgb a, Rgb b, int tolerance);

}  // namespace window_testing
