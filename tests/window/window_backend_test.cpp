// The window as the operating system treats it: minimised it covers the game, restored it
// uncovers it, and closing it quits as the menu's quit button does.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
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
    engine::SceneManager::addToBuild(0, "Game", [&](engine::Scene&) {
        game = engine::createObject("Game")->addComponent<CountsFrames>();
    });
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

}  // namespace
