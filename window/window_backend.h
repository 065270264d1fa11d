// WindowBackend: the windowed way of running. An SDL2 window with an OpenGL 3.3 core context
// (entry points through libepoxy) in which each frame draws the main camera's view of the meshes,
// the UI model over it, and the device's screens over both (shown ads, native dialogs, e-mail and
// link toasts); input from the keyboard, the mouse and gamepads (window/gamepad.h) goes into
// engine::Input and to the UI.
//
// The runtime calls pollInput() and render() once per frame, also while the application is
// covered, so the screen that covers the game is drawn and answers the player. How much a frame
// spends on looks follows the graphics preset (engine/graphics_preset.h). Closing the window
// quits the application; minimising it covers the application until it is restored. Without a
// display, SDL's offscreen driver (SDL_VIDEODRIVER=offscreen, EGL with Mesa's software renderer)
// or an X server such as Xvfb serves the window alike. The video subsystem and the GL driver,
// once loaded, stay loaded until the process exits.
//
//     auto window = window::WindowBackend::open({});
//     if (!window) { std::fprintf(stderr, "%s\n", window.error().c_str()); return 1; }
//     (*window)->addTool(engine::Key::F1, [] { ImGui::Text("monitor"); });
//     engine::Runtime runtime({}, std::make_unique<engine::RealClock>(), std::move(*window));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/result.h"
#include "engine/runtime.h"
#include "window/scene_renderer.h"
#include "window/window_settings.h"

namespace window {

// One thing the player did in the window that reaches the game, for whoever records a session.
struct PlayerAction {
    enum class Kind {
        Key,      // a key went down or up
        Click,    // a click on a button (press and release on it)
        Hold,     // a finger (the pointer) went down on a button or let go of it
        AdClose,  // the full-screen ad's close button, or Escape over it
        AdClick,  // a click on the full-screen ad's card
        Axes,     // a gamepad moved the driving axes
    };
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Space;  // Key
    bool down = false;                     // Key, Hold
    std::string operation;                 // Click, Hold: the button's operation
    std::optional<int> argument;           // Click: the button's argument
    double horizontal = 0.0;               // Axes: "Horizontal", -1..1
    double vertical = 0.0;                 // Axes: "Vertical", -1..1
};

class WindowBackend : public engine::Backend {
public:
    // Opens the window and its GL context; fails (with SDL's or GL's reason) without a video
    // driver or an OpenGL 3.3 core context.
    static engine::Result<std::unique_ptr<WindowBackend>> open(const WindowSettings& settings);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void pollInput() override;
    // Shows or hides the tool of a toggle key, gives Escape to the device's screen on top, and
    // hands every other key to the game.
    void key(engine::Key key, bool down) override;
    void render() override;
    bool requestScreenshot(std::string path) override;

    // A tool window drawn with Dear ImGui over everything while shown; `toggle` shows and hides
    // it, also while the game is covered. Hidden tools cost nothing.
    void addTool(engine::Key toggle, std::function<void()> draw);

    // The preset each frame draws with follows engine::Graphics::preset(); a preset the GL driver
    // cannot draw (its shadow map does not build) keeps the one in use, with a log line.
    GraphicsPreset graphics() const;
    // Times this machine's drawing for a moment (window/graphics_probe.h) and says which preset suits it.
    GraphicsPreset measureGraphics();
    // Hears each action of the player as it happens (during pollInput), before the game acts on it.
    void setPlayerListener(std::function<void(const PlayerAction&)> listener);

    // What the last frame drew of the world.
    const SceneStats& sceneStats() const;

    struct Parts;  // SDL, GL and ImGui state (window_backend.cpp)

private:
    explicit WindowBackend(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace window
