// The game's screens in the window, played with the mouse as a player would, each part found by
// its UI object's place on the screen: the level pages, stepping through the garage and orbiting
// its camera, the tip, driving with the on-screen gas pedal, and the steering wheel of its control
// mode (dragged and let go), checked by the pixels of known regions of screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/files.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "game/game_play.h"
#include "game/smooth_camera_orbit1.h"
#include "physics/mobile_input.h"
#include "scenes/build_list.h"
#include "tests/window/window_test.h"

namespace {

using window_testing::Rgb;

class GameScreensTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = dataFolder()});
    }

    // The centre of the named UI object on the screen, in window pixels from the top left.
    static SDL_Point centreOf(const char* name) {
        for (const engine::UiElement& element : engine::UiLayout::elements()) {
            if (element.object->name() != name) continue;
            const engine::Vec2 centre = (element.box.min + element.box.max) * 0.5;
            return {int(centre.x), int(engine::UiLayout::screenSize().y - centre.y)};
        }
        ADD_FAILURE() << name << " is not on the screen";
        return {0, 0};
    }
    // A mouse click on the named UI object.
    void click(const char* name) {
        const SDL_Point at = centreOf(name);
        WindowTest::click(at.x, at.y);
    }
    // Holds the mouse button down on the named UI object for this much scaled time.
    void hold(const char* name, double seconds) {
        const SDL_Point at = centreOf(name);
        press(at.x, at.y);
        stepScaled(seconds);
        release(at.x, at.y);
    }

    // The share (0..1) of the box's pixels (window pixels from the top left) that pass `test`.
    static double share(const engine::Texture& picture, SDL_Rect box, const std::function<bool(Rgb)>& test) {
        return double(count(picture, box.x, box.y, box.x + box.w, box.y + box.h, test)) / double(box.w * box.h);
    }
    // A box of the given size around the centre of the named UI object.
    static SDL_Rect around(const char* name, int w, int h) {
        const SDL_Point c = centreOf(name);
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
    static bool orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 180 && c.b < 70; }
    static bool green(Rgb c) { return c.g > 130 && c.r < 100 && c.b < 120; }
    static bool grey(Rgb c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 40 && c.r < 120; }
    static bool red(Rgb c) { return c.r > 150 && c.g < 70 && c.b < 70; }
    static bool yellow(Rgb c) { return c.r > 150 && c.g > 110 && c.b < 60; }
    static bool blue(Rgb c) { return c.b > 120 && c.b > c.r + 60; }
};

TEST_F(GameScreensTest, AFirstGameWithTheMouse) {
    scenes::addBuildList();
    runtime().start(4);
    stepFrames(2);
    const engine::Texture menu = screenshot("menu");
    ASSERT_EQ(menu.width, 1280);
    EXPECT_GT(share(menu, around("Play", 200, 40), orange), 0.9) << "the play button";
    EXPECT_GT(share(menu, {0, 120, 200, 200}, blue), 0.9) << "the backdrop";

    click("Play");
    const engine::Texture levels = screenshot("levels");
    EXPECT_GT(share(levels, around("Level1", 120, 40), green), 0.5) << "level 1 is open";
    EXPECT_GT(share(levels, around("Level2", 150, 20), grey), 0.7) << "level 2 is locked";
    click("Level1");
    ASSERT_TRUE(stepUntil([] { return engine::SceneManager::activeScene()->name() == "GamePlay"; }));
    stepFrames(2);
    const engine::Texture garage = screenshot("garage");
    EXPECT_GT(share(garage, {440, 300, 340, 180}, red), 0.2) << "model 0, red, stands in the middle";
    EXPECT_GT(share(garage, around("Select", 200, 20), orange), 0.8) << "it is owned: the drive button";

    // Dragging over the showroom (not over the panel) orbits the garage camera.
    auto* orbit = engine::findComponent<SmoothCameraOrbit1>();
    ASSERT_NE(orbit, nullptr);
    const double yaw = orbit->xDeg;
    press(300, 200);
    for (int frame = 0; frame < 3; ++frame) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.state = SDL_BUTTON_LMASK;
        motion.motion.x = 300 + 40 * (frame + 1);
        motion.motion.y = 200;
        motion.motion.xrel = 40;
        SDL_PushEvent(&motion);
        stepFrames(1);
    }
    release(420, 200);
    EXPECT_GT(std::abs(orbit->xDeg - yaw), 10.0) << "the drag turned the camera";
    EXPECT_FALSE(engine::findObject("RcPanel")) << "and pressed nothing";
    stepFrames(60);  // the camera settles

    click("Next");
    stepFrames(2);
    const engine::Texture garage1 = screenshot("garage1");
    EXPECT_GT(share(garage1, {440, 300, 340, 180}, yellow), 0.1) << "model 1, yellow, in its place";
    EXPECT_LT(share(garage1, {440, 300, 340, 180}, red), 0.02) << "and model 0 is gone";
    EXPECT_GT(share(garage1, around("LockImage", 200, 20), red), 0.5) << "it is locked";
    EXPECT_EQ(engine::Ui::textOf("CashRequired"), " 1500");
    click("Buy");  // 500 of 1500
    stepFrames(2);
    const engine::Texture lowCash = screenshot("not_enough_cash");
    const SDL_Rect message = around("LowCashText", 500, 60), lock = around("LockImage", 220, 70);
    EXPECT_FALSE(SDL_HasIntersection(&message, &lock)) << "NOT ENOUGH CASH clear of LOCKED";
    EXPECT_GT(share(lowCash, message, [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 90; }), 0.6)
        << "on its dark backing";
    EXPECT_GT(share(lowCash, message, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 0.08)
        << "in white letters";
    click("Previous");
    stepFrames(2);

    click("Select");
    const engine::Texture tip = screenshot("tip");
    EXPECT_GT(share(tip, around("Go", 200, 30), orange), 0.7) << "the tip's button";
    EXPECT_EQ(engine::Time::timeScale(), 0.02);
    EXPECT_LT(engine::Ui::textOf("Keys").size(), 20u) << "the tip is being typed out";
    click("TapToRead");  // a tap on the tip
    EXPECT_EQ(engine::Ui::textOf("Keys"),
              "Arrow keys or WASD to drive, Space to brake hard.\nOn a phone: the on-screen pedals and steering.")
        << "shows it whole";
    click("Go");
    stepFrames(2);
    auto* play = engine::findComponent<Game_Play>();
    ASSERT_NE(play, nullptr);
    engine::Object* car = play->CarModle[0].get();
    const engine::Vec3 start = car->transform().position();
    hold("Gas", 3.0);
    const engine::Texture driving = screenshot("driving");
    EXPECT_GT(share(driving, {540, 370, 200, 170}, red), 0.25) << "the chase camera keeps the car in the middle";
    EXPECT_GT(share(driving, {560, 610, 160, 90}, grey), 0.9) << "on the road";
    EXPECT_GT(share(driving, around("Gas", 100, 100), [](Rgb c) { return c.r < 90 && c.g < 120 && c.b < 160; }), 0.6)
        << "the pedal shows";
    EXPECT_GT(car->transform().position().x - start.x, 10.0) << "the gas pedal drives the car along +X";

    click("Settings");
    click("Pause");
    EXPECT_FALSE(engine::findObject("PausePanel")) << "the open settings keep the driving buttons from the player";
    click("Steering");
    stepFrames(2);
    const engine::Texture wheel = screenshot("wheel");
    EXPECT_FALSE(engine::findObject("Left")) << "the steering wheel replaces the steering buttons";
    EXPECT_GT(share(wheel, around("Wheel", 300, 6), [](Rgb c) { return c.b > 150 || c.r + c.g + c.b > 600; }), 0.4)
        << "the wheel's bar shows";

    // Dragging the wheel to the right steers right; let go, it turns back to straight.
    const SDL_Point centre = centreOf("Wheel");
    press(centre.x, centre.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = centre.x + 120;
    motion.motion.y = centre.y;
    SDL_PushEvent(&motion);
    stepFrames(2);
    const std::string wheelAxis(physics::MobileInput::kWheelAxis);
    EXPECT_GT(engine::Input::axis(wheelAxis), 0.5);
    release(centre.x + 120, centre.y);
    stepReal(0.5);
    EXPECT_EQ(engine::Input::axis(wheelAxis), 0.0);
}

}  // namespace
