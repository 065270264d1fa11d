// Input: pointer buttons and position, the wheel, keys and named axes, as of this frame.
//
// A backend (the window, or a headless script) writes the held state with the set* functions at
// any time; the runtime turns it into this frame's view at the start of each frame, so "down" and
// "up" hold for exactly the one frame in which a button or key changed.
//
//     if (engine::Input::keyDown(engine::Key::Escape)) onBack();
//     double steer = engine::Input::axis("Horizontal");
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

enum class Key {
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    LeftAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// The key's name as scripts write it ("A".."Z", "Up", "Escape", "F1", ...), and the key of a name
// (case-sensitive; none when unknown).
std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);

class Input {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    static bool key(Key key);
    static bool keyDown(Key key);
    static bool keyUp(Key key);
    static bool mouseButton(int button);
    static bool mouseButtonDown(int button);
    static bool mouseButtonUp(int button);
    // Pointer position in pixels from the bottom-left of the screen.
    static Vec2 mousePosition();
    // Wheel movement during this frame (y: positive away from the user).
    static Vec2 mouseScrollDelta();
    // A named axis as of this frame; 0 when unknown. "Horizontal" and "Vertical" (arrows, or A/D
    // and W/S: setKey writes them when one of these keys changes, so an axis a script or the
    // autopilot set holds until the player touches a key) are in [-1, 1]. "Mouse X" and "Mouse Y" are the pointer's
    // movement during the frame at 0.1 per pixel (y up); "Mouse ScrollWheel" is the wheel's, 0.1 per notch away from
    // the user. The backend sets them before each frame.
    static double axis(std::string_view name);

    // Backend side.
    static void setKey(Key key, bool held);
    static void setMouseButton(int button, bool held);
    static void setMousePosition(Vec2 position);
    static void addScroll(Vec2 delta);
    static void setAxis(std::string name, double value);
    // Called by the runtime at the start of each frame.
    static void beginFrame();
};

}  // namespace engine
