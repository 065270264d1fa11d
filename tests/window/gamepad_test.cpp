// A gamepad in the window (SDL's virtual game controller stands in for one): the triggers and the
// stick drive, its buttons are the keys and buttons they stand for, and the D-pad moves a visible
// focus between the buttons on screen that A clicks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scenes/ui_parts.h"
#include "tests/window/window_test.h"

namespace {

class GamepadTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        // The offscreen window never has the focus, and SDL holds back a pad's events from a window
        // in the background unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowTest::SetUp();
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        pad.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&pad);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        WindowTest::TearDown();
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, which, value);
        stepFrames(1);
    }
    // A press and a release, a frame each.
    void tap(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
        stepFrames(1);
        SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
        stepFrames(1);
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// The virtual pad's axes run over the whole -32768..32767; SDL reads a trigger's rest at the bottom.
constexpr Sint16 kReleased = -32768;

TEST_F(GamepadTest, TheTriggersAndTheStickDriveAndXIsTheHandbrake) {
    engine::SceneManager::addToBuild(0, "Road", [](engine::Scene&) {});
    runtime().start(0);
    stepFrames(2);
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Vertical", 1.0},       // full gas
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Vertical", 0.0},        // and full brake
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased, "Vertical", -1.0},  // brake alone reverses
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, kReleased, "Vertical", 0.0},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.0},  // full left
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0.0},     // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", (0.5 - 0.15) / 0.85},
    };
    for (const Case& c : cases) {
        axis(c.axis, c.value);
        EXPECT_NEAR(engine::Input::axis(c.name), c.expected, 1e-3) << c.name << " after " << c.value;
    }
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    stepFrames(1);
    EXPECT_TRUE(engine::Input::key(engine::Key::Space));
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_X, SDL_RELEASED);
    stepFrames(1);
    EXPECT_FALSE(engine::Input::key(engine::Key::Space));
}

// Three buttons in a row and a panel over the right one: the D-pad walks the two it can reach, A
// clicks the focused one, B is the back key, Y resets the car and Start pauses.
TEST_F(GamepadTest, TheDPadMovesAVisibleFocusAndAClicksIt) {
    std::vector<std::string> clicks;
    engine::SceneManager::addToBuild(0, "Menu", [&](engine::Scene&) {
        engine::Object* canvas = engine::createObject("Canvas");
        canvas->addComponent<engine::RectTransform>()->stretchToParent();
        const engine::Color blue{0.15f, 0.35f, 0.80f, 1.0f};
        for (const auto& [name, x] : {std::pair{"Left", -400}, {"Middle", 0}, {"Right", 400}})
            scenes::ui::button(name, canvas, {{double(x), 0}, {240, 120}}, "", blue)
                ->bind(std::string("On") + name, [&clicks, n = std::string(name)] { clicks.push_back(n); });
        scenes::ui::panel("Cover", canvas, {{400, 0}, {300, 200}}, {0.2f, 0.2f, 0.2f, 1.0f});
        engine::Button* back = scenes::ui::button("Back", canvas, {{0, 250}, {200, 80}}, "", blue);
        back->backButton = true;
        back->bind("OnBack", [&clicks] { clicks.push_back("Back"); });
        scenes::ui::button("Reset", canvas, {{-400, -250}, {200, 80}}, "", blue)->bind("Reset_car", [&clicks] {
            clicks.push_back("Reset");
        });
        scenes::ui::button("Pause", canvas, {{-400, 250}, {200, 80}}, "", blue)->bind("OnPause", [&clicks] {
            clicks.push_back("Pause");
        });
    });
    runtime().start(0);
    stepFrames(2);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(clicks.empty()) << "nothing is focused before the D-pad moves";

    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // from the middle of the screen: the middle button
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // the right one is under the panel: the focus stays
    const engine::Texture shot = screenshot("gamepad focus on the middle button");
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_B);
    tap(SDL_CONTROLLER_BUTTON_Y);
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Left", "Back", "Reset", "Pause"}));

    // The focused middle button (520..760 x 300..420 from the top-left) has a white frame around
    // it; the left one has none.
    auto white = [](window_testing::Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    EXPECT_GT(count(shot, 510, 290, 770, 298, white), 200) << "the frame's top edge";
    EXPECT_GT(count(shot, 510, 422, 770, 430, white), 200) << "the frame's bottom edge";
    EXPECT_EQ(count(shot, 110, 290, 370, 298, white), 0);
}

}  // namespace
