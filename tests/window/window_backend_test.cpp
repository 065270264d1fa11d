// The window as the operating system treats it: minimised it covers the game, restored it
// uncovers it, closing it quits as the menu's quit button does, and resized it scales the UI
// with it, clicks included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scenes/ui_parts.h"
#include "tests/window/window_test.h"

namespace {

class CountsFrames : public engine::Behaviour {
public:
    void update() override { ++frames; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    int frames = 0;
    std::vector<bool> pauses;
};

class WindowBackendTest : public window_testing::WindowTest {};

TEST_F(WindowBackendTest, MinimisedTheGameIsCoveredUntilRestoredAndClosingQuits) {
    CountsFrames* game = nullptr;
    engine::SceneManager::addToBuild(
        0, "Game", [&](engine::Scene&) { game = engine::createObject("Game")->addComponent<CountsFrames>(); });
    runtime().start(0);
    stepFrames(2);
    ASSERT_TRUE(game);

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(engine::Application::isCovered());
    const int frames = game->frames;
    stepFrames(5);
    EXPECT_EQ(game->frames, frames) << "no game frames while minimised";
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // twice is still one cover
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(engine::Application::isCovered());
    stepFrames(2);
    EXPECT_GT(game->frames, frames);
    EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));

    EXPECT_FALSE(engine::Application::quitRequested());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(engine::Application::quitRequested());
}

// A script (or any code) that sets the driving axes keeps them while the player touches no key.
TEST_F(WindowBackendTest, AnAxisSetByCodeHoldsUntilAKeyChanges) {
    engine::SceneManager::addToBuild(0, "Game", [](engine::Scene&) {});
    runtime().start(0);
    stepFrames(1);
    engine::Input::setAxis("Vertical", 1.0);
    engine::Input::setAxis("Horizontal", -0.5);
    stepFrames(3);
    EXPECT_EQ(engine::Input::axis("Vertical"), 1.0);
    EXPECT_EQ(engine::Input::axis("Horizontal"), -0.5);
}

// What a recording hears: the keys that reach the game (not a tool's toggle), and a click on a
// button as the finger going down on it, letting go and the click; the arrows write the driving axes.
TEST_F(WindowBackendTest, ThePlayersKeysAndClicksAreToldAsTheyReachTheGame) {
    engine::SceneManager::addToBuild(0, "Menu", [](engine::Scene&) {
        engine::Object* canvas = engine::createObject("Canvas");
        canvas->addComponent<engine::RectTransform>()->stretchToParent();
        scenes::ui::button("Level", canvas, {{0, 0}, {400, 160}}, "3")->bind("LevelSelection", 3, [] {});
    });
    std::vector<std::string> heard;
    window().addTool(engine::Key::F1, [] {});
    window().setPlayerListener([&heard](const window::PlayerAction& a) {
        using Kind = window::PlayerAction::Kind;
        const std::string argument = a.argument ? " " + std::to_string(*a.argument) : "";
        if (a.kind == Kind::Key)
            heard.push_back("key " + std::string(engine::keyName(a.key)) + (a.down ? " down" : " up"));
        if (a.kind == Kind::Click) heard.push_back("click " + a.operation + argument);
        if (a.kind == Kind::Hold) heard.push_back("hold " + a.operation + (a.down ? " down" : " up"));
    });
    runtime().start(0);
    stepFrames(1);
    pressKey(SDLK_F1);
    pressKey(SDLK_UP);
    click(640, 360);
    EXPECT_EQ(heard, (std::vector<std::string>{"key Up down", "key Up up", "hold LevelSelection down",
                                               "hold LevelSelection up", "click LevelSelection 3"}));

    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&down);
    stepFrames(1);
    EXPECT_EQ(engine::Input::axis("Horizontal"), -1.0);
    EXPECT_EQ(engine::Input::axis("Vertical"), 0.0);
}

// The reference canvas of 1280 x 720 scaled to a window of half the size: a centred button and one
// held to the top-right corner keep their places and sizes on the screen, and a click lands.
TEST_F(WindowBackendTest, AResizedWindowScalesTheUiAndItsClicks) {
    int clicks = 0;
    engine::SceneManager::addToBuild(0, "Menu", [&](engine::Scene&) {
        engine::Object* canvas = engine::createObject("Canvas");
        canvas->addComponent<engine::RectTransform>()->stretchToParent();
        const engine::Color orange{0.95f, 0.55f, 0.10f, 1.0f};
        scenes::ui::button("Play", canvas, {{0, 0}, {400, 160}}, "", orange)->bind("OnPlay", [&] { ++clicks; });
        scenes::ui::button("Corner", canvas, {{-100, -50}, {200, 100}, scenes::ui::kTopRight}, "", orange);
    });
    runtime().start(0);
    stepFrames(1);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 360);
    stepFrames(2);
    const engine::Texture shot = screenshot("resized");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    const auto orange = [&](int x, int y) {
        const window_testing::Rgb c = pixel(shot, x, y);
        return c.r > 200 && c.g > 110 && c.g < 170 && c.b < 60;
    };
    // Play: 200 x 80 around the middle; the corner button: 100 x 50 at the top-right.
    EXPECT_TRUE(orange(320, 180) && orange(225, 145) && orange(415, 215));
    EXPECT_FALSE(orange(215, 180) || orange(425, 180) || orange(320, 135));
    EXPECT_TRUE(orange(635, 5) && orange(545, 45));
    EXPECT_FALSE(orange(535, 25) || orange(600, 55));
    click(400, 200);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
