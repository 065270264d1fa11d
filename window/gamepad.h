// Gamepad: the player's game controllers (any pad SDL's game-controller mappings know), for driving
// and for the menus.
//
//   right trigger / left trigger   gas / brake and reverse ("Vertical", the right minus the left)
//   left stick, across             steering ("Horizontal")
//   X                              handbrake (as Space)
//   Y                              reset the car (the "Reset_car" button)
//   Back (Select)                  change the camera (the "cameraReverse" button)
//   Start                          pause, and resume from the pause panel
//   B                              back (as Escape: the panel on top's back button, or the ad's close)
//   D-pad, A                       move the focus between the buttons on screen, click the focused one
//
// The stick and the triggers write the axes when they move, so keys, a script or the autopilot
// hold them otherwise. Keys go through the window's key path, clicks through the button that a
// finger would reach (engine::Ui::reachableButton), so recordings and the UI treat them alike.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string_view>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace window {

class Gamepad {
public:
    struct Hooks {
        std::function<void(engine::Key key, bool down)> key;           // a key of the keyboard's path
        std::function<void(engine::Button& button)> click;             // a click on a button
        std::function<void(double horizontal, double vertical)> axes;  // the driving axes moved
    };
    explicit Gamepad(Hooks hooks) : hooks_(std::move(hooks)) {}
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes the controller events (devices coming and going, axes, buttons); ignores the rest.
    void handle(const SDL_Event& event);
    // The button the D-pad moved to, while it is on screen and clickable; null otherwise.
    engine::Button* focused() const;

    static constexpr double kDeadZone = 0.15;  // of the stick's travel, read as centred

private:
    void button(Uint8 button, bool down);
    void moveFocus(engine::Vec2 direction);
    void tapOperation(std::string_view operation);

    Hooks hooks_;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    double steer_ = 0.0, gas_ = 0.0, brake_ = 0.0;
    engine::Ref<engine::Button> focus_;
};

}  // namespace window
