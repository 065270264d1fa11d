/*
 * Keeps key and button state in two layers: what the backend last wrote, and the view the getters
 * read. The setters touch only the written layer until beginFrame publishes it, and the down and
 * up getters compare the published state with the one before it. Wheel movement adds up between
 * frames and is published in the same step. Pointer position and axes have no second layer, so a
 * write to them shows at once.
 */
#include "engine/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <iterator>
#include <map>

#include "engine/check.h"
#include "engine/process_state.h"

namespace engine {

namespace {
constexpr int kKeys = int(Key::Count);

struct Buttons {
    std::bitset<kKeys> keys;
    std::bitset<Input::kMouseButtons> mouse;
};

struct InputState {
    Buttons written;  // as the backend last set it
    Buttons now;      // this frame
    Buttons before;   // last frame
    Vec2 mousePosition{0.0};
    Vec2 scrollWritten{0.0};
    Vec2 scroll{0.0};
    // The transparent comparator lets axis() search with a string_view without building a string.
    std::map<std::string, double, std::less<>> axes;
};

InputState& state() {
    static InputState s;
    return s;
}

const bool registered = ProcessState::add([] { state() = InputState{}; });

std::size_t index(Key key) {
    // Count is the size of the bitsets, so using it as an index would reach one past their end.
    STUNT_CHECK(key != Key::Count);
    return std::size_t(key);
}
std::size_t buttonIndex(int button) {
    STUNT_CHECK(button >= 0 && button < Input::kMouseButtons);
    return std::size_t(button);
}
}  // namespace

namespace {
// A name's position is its key's enum value: keyName indexes by it and keyNamed casts it back. The
// assert below compares counts only, so a new key needs its name at the matching position.
constexpr std::string_view kKeyNames[] = {
    "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift", "LeftControl", "LeftAlt", "Up", "Down",
    "Left",   "Right", "F1",     "A",         "B",   "C",         "D",           "E",       "F",  "G",
    "H",      "I",     "J",      "K",         "L",   "M",         "N",           "O",       "P",  "Q",
    "R",      "S",     "T",      "U",         "V",   "W",         "X",           "Y",       "Z"};
static_assert(std::size(kKeyNames) == std::size_t(Key::Count), "one name per key, in the order of Key");
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[index(key)]; }

std::optional<Key> keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return Key(i);
    return std::nullopt;
}

bool Input::key(Key key) { return state().now.keys[index(key)]; }
bool Input::keyDown(Key key) { return state().now.keys[index(key)] && !state().before.keys[index(key)]; }
bool Input::keyUp(Key key) { return !state().now.keys[index(key)] && state().before.keys[index(key)]; }
bool Input::mouseButton(int b) { return state().now.mouse[buttonIndex(b)]; }
bool Input::mouseButtonDown(int b) {
    return state().now.mouse[buttonIndex(b)] && !state().before.mouse[buttonIndex(b)];
}
bool Input::mouseButtonUp(int b) { return !state().now.mouse[buttonIndex(b)] && state().before.mouse[buttonIndex(b)]; }
Vec2 Input::mousePosition() { return state().mousePosition; }
Vec2 Input::mouseScrollDelta() { return state().scroll; }

double Input::axis(std::string_view name) {
    const auto& axes = state().axes;
    const auto found = axes.find(name);
    return found == axes.end() ? 0.0 : found->second;
}

void Input::setKey(Key key, bool held) {
    auto& keys = state().written.keys;
    keys[index(key)] = held;
    // Two keys for one direction count once: Left with A gives -1, while Left with D gives 1 - 1 =
    // 0.
    auto heldEither = [&keys](Key a, Key b) { return keys[index(a)] || keys[index(b)] ? 1.0 : 0.0; };
    switch (key) {
        case Key::Left:
        case Key::Right:
        case Key::A:
        case Key::D:
        case Key::Up:
        case Key::Down:
        case Key::W:
        case Key::S:
            // Any of the eight keys rewrites both axes, so pressing W also replaces a "Horizontal"
            // value set through setAxis.
            setAxis("Horizontal", heldEither(Key::Right, Key::D) - heldEither(Key::Left, Key::A));
            setAxis("Vertical", heldEither(Key::Up, Key::W) - heldEither(Key::Down, Key::S));
            return;
        default: return;
    }
}
void Input::setMouseButton(int b, bool held) { state().written.mouse[buttonIndex(b)] = held; }
void Input::setMousePosition(Vec2 position) { state().mousePosition = position; }
void Input::addScroll(Vec2 delta) { state().scrollWritten += delta; }
void Input::setAxis(std::string name, double value) { state().axes[std::move(name)] = value; }

void Input::beginFrame() {
    auto& s = state();
    // The old view must be saved before it is overwritten; in the other order both would be equal
    // and no key would ever read as down or up.
    s.before = s.now;
    s.now = s.written;
    s.scroll = s.scrollWritten;
    // Cleared so that each movement counts in one frame only.
    s.scrollWritten = Vec2(0.0);
}

}  // namespace engine
