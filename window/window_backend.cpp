/*
 * Runs the game in an SDL window: open() builds the window, GL context, ImGui and renderers in
 * dependent order, then pollInput() and render() serve the frames. Input passes through a chain of
 * takers, with ImGui's tools and the device overlays ahead of the game's UI and engine::Input, and
 * what the player does is told to a listener on the way. Drawing goes from the scene to the UI,
 * the overlays and the tools. Both halves share Parts, whose area() defines the letterboxed region
 * that pointer positions and drawing are converted to and from.
 */
#include "window/window_backend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/picture.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "window/device_overlays.h"
#include "window/gamepad.h"
#include "window/gl_textures.h"
#include "window/graphics_probe.h"
#include "window/scene_renderer.h"
#include "window/ui_fonts.h"
#include "window/ui_renderer.h"

namespace window {

namespace {
using engine::Key;
using engine::Vec2;

// Keys without an engine counterpart give nullopt, and pollInput drops them. Both Return keys fold
// into Key::Return, so the game cannot tell them apart.
std::optional<Key> keyOf(SDL_Keycode code) {
    // Relies on Key::A and the letters after it being consecutive, as SDL's are: SDLK_c is 2 past
    // SDLK_a and becomes Key::A + 2. Reordering the letters in Key would break this silently.
    if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_F1: return Key::F1;
        default: return std::nullopt;
    }
}

// SDL's buttons 1 left, 2 middle, 3 right into the engine's 0 left, 1 right, 2 middle.
int buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // pointerDown and pointerUp return on a negative button before they index gameHolds with
        // it.
        default: return -1;
    }
}

// The kind stays at PlayerAction's default, Key.
PlayerAction keyAction(Key key, bool down) {
    PlayerAction action;
    action.key = key;
    action.down = down;
    return action;
}
PlayerAction buttonAction(PlayerAction::Kind kind, const engine::Button& button, bool down) {
    PlayerAction action;
    action.kind = kind;
    action.down = down;
    action.operation = button.operation();
    action.argument = button.argument();
    return action;
}
PlayerAction adAction(PlayerAction::Kind kind) {
    PlayerAction action;
    action.kind = kind;
    return action;
}

// Mouse travel to axis value: 30 pixels gathered in one poll become an axis of 3.0.
constexpr double kMouseAxisPerPixel = 0.1;
// The narrowest window shape (width over height) the game's layout is made for: the garage's and
// the driving panel's rows need about 1175 canvas units across. Narrower windows are letterboxed.
constexpr double kNarrowestShape = 1.5;
constexpr double kWheelAxisPerNotch = 0.1;

// Parts::key flips shown when the toggle goes down; render calls draw for the tools that are
// shown, between ImGui's NewFrame and Render.
struct Tool {
    Key toggle;
    std::function<void()> draw;
    bool shown = false;
};
}  // namespace

// Everything open() builds, held on the heap so that the gamepad hooks' raw pointer to it stays
// valid when ownership moves into the WindowBackend. The UI renderer and the overlays are
// constructed from the textures and fonts here, which is why they are destroyed first.
struct WindowBackend::Parts {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Each flag records that its ImGui backend started, so the destructor shuts down just those
    // when open() gives up halfway.
    bool imguiSdl = false, imguiGl = false;
    UiFonts fonts;
    std::unique_ptr<GlTextures> textures;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<DeviceOverlays> overlays;
    std::unique_ptr<Gamepad> gamepad;
    bool gamepads = false;  // the game-controller subsystem started
    std::vector<Tool> tools;
    // Path of the screenshot the next render() is to write; empty when none is wanted.
    std::string screenshot;
    std::function<void(const PlayerAction&)> listener;

    // Set while a minimise of this window holds the application covered, so that restoring undoes
    // that cover and no other.
    bool coveredByMinimise = false;
    std::array<bool, engine::Input::kMouseButtons> gameHolds{};  // the press went to the game
    // What the left button's press took, kept until its release. At most one of the two is set by
    // a press, and both are cleared in pointerUp.
    engine::Ref<engine::Button> pressedButton;
    engine::Ref<engine::Slider> draggedSlider;
    // Relative mouse travel since the last writeMouseAxes, in window pixels with y growing
    // downward.
    Vec2 motion{0.0};

    // Also runs when open() fails partway, so each step has to cope with members that were not yet
    // set.
    ~Parts() {
        // GL objects go while their context is current.
        overlays.reset();
        ui.reset();
        scene.reset();
        textures.reset();
        if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
        // The backends have to shut down while the ImGui context still exists, so DestroyContext
        // comes after both.
        if (imguiSdl) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        gamepad.reset();
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL counts subsystem starts. This gives back the one made in open(); the one made in
        // holdVideoAndGl remains, so video keeps running after the window is gone.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The part of the window the game draws in, in window pixels from the top-left: all of it, or
    // in a window narrower than kNarrowestShape a band across its middle of that shape, with black
    // bars above and below, so the layout never runs into itself.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Area area() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A 1280x720 window allows a height of 853 and is used whole. A 1200x1000 window allows
        // 800, so the area is 800 high and starts at y = 100, with a 100-pixel bar above and
        // below.
        const int tallest = int(std::floor(double(w) / kNarrowestShape));
        if (h <= tallest) return {0, 0, w, h};
        return {0, (h - tallest) / 2, w, tallest};
    }
    Vec2 areaSize() const {
        const Area a = area();
        return {a.width, a.height};
    }
    // SDL's window pixels from the top-left into the game area's, still from the top-left.
    SDL_Point inArea(int x, int y) const {
        // A point in a bar falls outside the area: with a bar of 100 pixels, y = 50 becomes -50.
        // Nothing is clamped here.
        const Area a = area();
        return {x - a.x, y - a.y};
    }
    // Game-area pixels from the top-left into the layout's from the bottom-left.
    Vec2 fromTop(SDL_Point at) const { return {double(at.x), double(area().height) - double(at.y)}; }

    // Who took a key: a tool's toggle, the device's screen on top (Escape), or the game.
    enum class KeyTaker { Tool, Overlay, Game };
    // Takers are tried in the order of the enum, and the first one that wants the key ends the
    // search. `ad` is passed on to the overlays, which report through it what happened to an ad;
    // it is null when the caller has no use for that.
    KeyTaker key(Key key, bool down, DeviceOverlays::AdAction* ad);
    // A key of the window's keyboard: as key(), and told to the listener.
    void playerKey(Key key, bool down);
    void report(const PlayerAction& action) const;
    void pointerDown(int button, SDL_Point at);
    void pointerUp(int button, SDL_Point at);
    void dragSlider(int x);
    void writeMouseAxes();
    void saveScreenshot(int width, int height);
};

WindowBackend::Parts::KeyTaker WindowBackend::Parts::key(Key key, bool down, DeviceOverlays::AdAction* ad) {
    // A tool's toggle key is the tool's, down and up.
    for (Tool& tool : tools)
        if (tool.toggle == key) {
            // Only the press toggles, but the release is swallowed too, so the game does not see a
            // key go up that it never saw go down.
            if (down) tool.shown = !tool.shown;
            return KeyTaker::Tool;
        }
    // The back key goes to the device's screen on top first.
    if (down && key == Key::Escape && overlays->back(ad)) return KeyTaker::Overlay;
    engine::Input::setKey(key, down);
    return KeyTaker::Game;
}

void WindowBackend::Parts::playerKey(Key key, bool down) {
    DeviceOverlays::AdAction ad = DeviceOverlays::AdAction::None;
    // When an overlay takes Escape the key itself is not reported; the listener hears AdClose
    // instead if that closed an ad.
    const KeyTaker taker = this->key(key, down, &ad);
    if (taker == KeyTaker::Game) report(keyAction(key, down));
    if (ad == DeviceOverlays::AdAction::Close) report(adAction(PlayerAction::Kind::AdClose));
}

void WindowBackend::Parts::report(const PlayerAction& action) const {
    if (listener) listener(action);
}

// Keys that arrive through the Backend interface take the same route as the keyboard's but are not
// reported to the listener.
void WindowBackend::key(engine::Key key, bool down) { parts_->key(key, down, nullptr); }

// Offers a press to ImGui's tools, the overlays, the UI and the game, in that order. While the
// application is covered it goes no further than the overlays.
void WindowBackend::Parts::pointerDown(int button, SDL_Point at) {
    if (button < 0 || ImGui::GetIO().WantCaptureMouse) return;
    DeviceOverlays::AdAction ad = DeviceOverlays::AdAction::None;
    // The overlays take area pixels from the top-left, unlike UiLayout::hit below, which needs
    // fromTop's bottom-left position.
    const bool overlaid = overlays->press({double(at.x), double(at.y)}, &ad);
    if (ad == DeviceOverlays::AdAction::Close) report(adAction(PlayerAction::Kind::AdClose));
    if (ad == DeviceOverlays::AdAction::Click) report(adAction(PlayerAction::Kind::AdClick));
    if (overlaid || engine::Application::isCovered()) return;
    if (const auto hit = engine::UiLayout::hit(fromTop(at))) {
        // The UI takes the press; the game never hears of it.
        if (button != 0) return;
        // A press on a slider moves its value to the pointer at once, without waiting for motion.
        // A slider that is not interactable is passed over, and the press goes to the hit's button
        // if there is one.
        if (hit->slider && hit->slider->interactable) {
            draggedSlider = hit->slider;
            hit->slider->setHeld(true);
            dragSlider(at.x);
        } else if (hit->button) {
            // Held until released, wherever the pointer goes (a pedal stays down while dragged off).
            pressedButton = hit->button;
            // Reported before the button changes state, so a recording has the action ahead of its
            // effects; the release and the click keep the same order.
            report(buttonAction(PlayerAction::Kind::Hold, *hit->button, true));
            hit->button->setHeld(true);
        }
        return;
    }
    // Remembered so that pointerUp gives Input the matching release.
    gameHolds[std::size_t(button)] = true;
    engine::Input::setMouseButton(button, true);
}

void WindowBackend::Parts::pointerUp(int button, SDL_Point at) {
    if (button < 0) return;
    // The release follows its press, not the pointer's current place: Input gets it even if a tool
    // or an overlay is now under the pointer, and does not get it when the UI took the press.
    if (gameHolds[std::size_t(button)]) {
        gameHolds[std::size_t(button)] = false;
        engine::Input::setMouseButton(button, false);
    }
    if (button != 0) return;
    if (engine::Slider* slider = draggedSlider.get()) slider->setHeld(false);
    draggedSlider = nullptr;
    engine::Button* pressed = pressedButton.get();
    pressedButton = nullptr;
    if (!pressed) return;
    // The hold ends before the covered check and the hit test, so a button held when an ad appears
    // does not stay down. Only the click depends on what follows.
    report(buttonAction(PlayerAction::Kind::Hold, *pressed, false));
    pressed->setHeld(false);
    if (engine::Application::isCovered()) return;
    // A click is a press and a release on the same button.
    if (const auto hit = engine::UiLayout::hit(fromTop(at)); hit && hit->button == pressed) {
        report(buttonAction(PlayerAction::Kind::Click, *pressed, false));
        pressed->click();
    }
}

void WindowBackend::Parts::dragSlider(int x) {
    engine::Slider* slider = draggedSlider.get();
    if (!slider) return;
    // Looks the slider's box up in the current layout, so a drag stays right after a resize. With
    // a box starting at x = 200 and 400 wide, a pointer at 300 gives 0.25, or 2.5 on a range of 0
    // to 10; at 700 it is clamped to the maximum. A box without width gives the minimum, and a
    // slider absent from the layout keeps its value.
    for (const engine::UiElement& element : engine::UiLayout::elements()) {
        if (element.object != &slider->object()) continue;
        const double width = element.box.size().x;
        const double at = width > 0 ? (double(x) - element.box.min.x) / width : 0.0;
        slider->setValue(slider->minValue + std::clamp(at, 0.0, 1.0) * (slider->maxValue - slider->minValue));
        return;
    }
}

void WindowBackend::Parts::writeMouseAxes() {
    using engine::Input;
    // Written on each poll, also without motion, so the axes fall back to zero when the mouse
    // rests.
    Input::setAxis("Mouse X", motion.x * kMouseAxisPerPixel);
    // Negated because SDL's y grows downward, while the axis is positive for upward motion.
    Input::setAxis("Mouse Y", -motion.y * kMouseAxisPerPixel);
    motion = Vec2(0.0);
}

void WindowBackend::Parts::saveScreenshot(int width, int height) {
    const std::string path = std::move(screenshot);
    // A moved-from string may hold anything, so it is cleared explicitly; otherwise render() could
    // save again on the next frame.
    screenshot.clear();
    engine::Texture picture = engine::Texture::blank(width, height);
    // Four-byte pixels make each row a multiple of 4, so this alignment adds no padding and the
    // rows land tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    // GL's rows run bottom-up; a picture's top-down. The window is opaque.
    std::vector<std::uint8_t> row(picture.stride());
    // Swaps rows from the outside in. With 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays
    // where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::memcpy(row.data(), picture.pixel(0, y), row.size());
        std::memcpy(picture.pixel(0, y), picture.pixel(0, height - 1 - y), row.size());
        std::memcpy(picture.pixel(0, height - 1 - y), row.data(), row.size());
    }
    // Alpha is every fourth byte, starting at index 3; whatever blending left there is
    // overwritten.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    const auto png = engine::encodePng(picture);
    if (!png) {
        engine::Log::write("screenshot " + path + " not written: " + png.error());
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    if (!out) engine::Log::write("screenshot " + path + " not written: the file cannot be written");
}

namespace {
// The video subsystem and the GL library are loaded once per process and stay until it exits.
// Unloaded with the window, the GL driver (Mesa) leaves allocations behind that leak checkers (the
// sanitizer build's) count as the program's; a window opened later reuses the loaded driver.
bool holdVideoAndGl(std::string& error) {
    static const std::string held = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            std::string reason = std::string("no OpenGL library: ") + SDL_GetError();
            // Gives back the video start made just above, as nothing will be held.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return reason;
        }
        return std::string();
    }();
    error = held;
    return held.empty();
}
}  // namespace

// Each early return destroys `parts`, whose destructor takes down what has been built so far. The
// order matters: attributes, window, context, ImGui, and then the renderers that draw with them.
engine::Result<std::unique_ptr<WindowBackend>> WindowBackend::open(const WindowSettings& settings) {
    auto parts = std::make_unique<Parts>();
    parts->settings = settings;
    if (std::string error; !holdVideoAndGl(error)) return engine::fail(error);
    // A second start on top of the held one, owned by this window and ended in ~Parts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return engine::fail(std::string("no video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units; render()
    // converts between the two.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    parts->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!parts->window) return engine::fail(std::string("no window: ") + SDL_GetError());
    parts->context = SDL_GL_CreateContext(parts->window);
    if (!parts->context) return engine::fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(parts->window, parts->context);
    SDL_GL_SetSwapInterval(0);  // the real clock paces the frames

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // tool windows open where they always do
    ImGui::StyleColorsDark();
    if (!parts->fonts.load(settings.fontFile))
        engine::Log::write("window: font " + settings.fontFile + " not found; texts use the built-in font");
    parts->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(parts->window, parts->context);
    parts->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!parts->imguiSdl || !parts->imguiGl) return engine::fail("Dear ImGui does not start on this OpenGL context");

    auto scene = SceneRenderer::create(graphicsOf(engine::Graphics::preset()));
    if (!scene) return engine::fail(scene.error());
    parts->scene = std::move(*scene);
    parts->textures = std::make_unique<GlTextures>();
    parts->ui = std::make_unique<UiRenderer>(*parts->textures, parts->fonts);
    parts->overlays = std::make_unique<DeviceOverlays>(parts->settings, parts->fonts);
    // Without gamepads the window plays on with the keyboard and the mouse.
    parts->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!parts->gamepads) engine::Log::write(std::string("window: no gamepads: ") + SDL_GetError());
    // The hooks keep this raw pointer. It stays good because Parts does not move and owns the
    // gamepad that holds the hooks.
    Parts* p = parts.get();
    parts->gamepad = std::make_unique<Gamepad>(
        Gamepad::Hooks{.key = [p](Key key, bool down) { p->playerKey(key, down); },
                       .click =
                           [p](engine::Button& button) {
                               p->report(buttonAction(PlayerAction::Kind::Click, button, false));
                               button.click();
                           },
                       .axes =
                           [p](double horizontal, double vertical) {
                               PlayerAction action;
                               action.kind = PlayerAction::Kind::Axes;
                               action.horizontal = horizontal;
                               action.vertical = vertical;
                               p->report(action);
                               engine::Input::setAxis("Horizontal", horizontal);
                               engine::Input::setAxis("Vertical", vertical);
                           }});
    // Gives the layout a real size before the first poll or frame asks for it.
    engine::UiLayout::setScreenSize(parts->areaSize());
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(parts)));
}

WindowBackend::WindowBackend(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Parts to delete
// it.
WindowBackend::~WindowBackend() = default;

void WindowBackend::setPlayerListener(std::function<void(const PlayerAction&)> listener) {
    parts_->listener = std::move(listener);
}

void WindowBackend::addTool(engine::Key toggle, std::function<void()> draw) {
    parts_->tools.push_back({toggle, std::move(draw)});
}

const SceneStats& WindowBackend::sceneStats() const { return parts_->scene->stats(); }

// Only returns the suggestion; the preset in use does not change until someone sets it on
// engine::Graphics. The qualified call picks the free function, where the bare name would call
// this method again. The clear wipes what the measuring drew.
GraphicsPreset WindowBackend::measureGraphics() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(parts_->window, &width, &height);
    const GraphicsPreset chosen = window::measureGraphics(width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return chosen;
}

GraphicsPreset WindowBackend::graphics() const { return parts_->scene->graphics().preset; }

// True means the request was noted, not that a file was written: saving happens at the end of the
// next render(), and failures there go to the log. A second request before that frame replaces the
// first.
bool WindowBackend::requestScreenshot(std::string path) {
    parts_->screenshot = std::move(path);
    return true;
}

// Drains SDL's queue, then publishes the mouse axes once for the whole batch.
void WindowBackend::pollInput() {
    Parts& p = *parts_;
    engine::UiLayout::setScreenSize(p.areaSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT: engine::Application::quit(); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine::Application::quit();
                // The flag keeps a repeated minimise event from covering twice, so that a single
                // uncover on restore is enough.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !p.coveredByMinimise) {
                    p.coveredByMinimise = true;
                    engine::Application::cover();
                }
                if ((event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                    p.coveredByMinimise) {
                    p.coveredByMinimise = false;
                    engine::Application::uncover();
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine::UiLayout::setScreenSize(p.areaSize());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The keyboard's auto-repeat is dropped, so a held key counts as one press.
                // Releases pass even while a text field has the keyboard, so a key pressed before
                // the field took over does not stay down in the game.
                const auto key = keyOf(event.key.keysym.sym);
                const bool down = event.type == SDL_KEYDOWN;
                // A key that goes down while a tool's text field has the keyboard is the tool's.
                if (key && event.key.repeat == 0 && !(down && ImGui::GetIO().WantCaptureKeyboard))
                    p.playerKey(*key, down);
                break;
            }
            case SDL_MOUSEMOTION:
                engine::Input::setMousePosition(p.fromTop(p.inArea(event.motion.x, event.motion.y)));
                // Added up, since one poll may bring several motion events: moves of 3 and 4
                // pixels count as 7.
                p.motion += Vec2(event.motion.xrel, event.motion.yrel);
                p.dragSlider(p.inArea(event.motion.x, event.motion.y).x);
                break;
            case SDL_MOUSEBUTTONDOWN:
                p.pointerDown(buttonOf(event.button.button), p.inArea(event.button.x, event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                p.pointerUp(buttonOf(event.button.button), p.inArea(event.button.x, event.button.y));
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // While the application is covered, B is the one gamepad button whose press gets
                // through. Releases, axes and devices coming or going still do, so the gamepad's
                // state keeps up and held buttons can be let go.
                if (!engine::Application::isCovered() || event.type != SDL_CONTROLLERBUTTONDOWN ||
                    event.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                    p.gamepad->handle(event);
                break;
            case SDL_MOUSEWHEEL:
                if (!ImGui::GetIO().WantCaptureMouse) engine::Input::addScroll({event.wheel.x, event.wheel.y});
                engine::Input::setAxis("Mouse ScrollWheel", event.wheel.y * kWheelAxisPerNotch);
                break;
            default: break;
        }
    }
    p.writeMouseAxes();
}

void WindowBackend::render() {
    Parts& p = *parts_;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(p.window, &width, &height);
    const Parts::Area area = p.area();
    const Vec2 screen = p.areaSize();
    engine::UiLayout::setScreenSize(screen);

    // If the wanted preset fails, the engine's setting is put back to the one in use; otherwise
    // each frame would try again and log again.
    if (const GraphicsPreset wanted = engine::Graphics::preset(); wanted != p.scene->graphics().preset) {
        if (const engine::Status set = p.scene->setGraphics(graphicsOf(wanted)); !set) {
            engine::Log::write(std::string("window: the ") + engine::nameOf(wanted) +
                               " graphics do not draw here: " + set.error());
            engine::Graphics::setPreset(p.scene->graphics().preset);
        }
    }
    // The bars of a letterboxed window are black; the scene fills the game area (in the drawable's
    // pixels, from the bottom-left).
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(p.window, &windowWidth, &windowHeight);
    // The area is in window units with y from the top, GL's in drawable pixels from the bottom.
    // For a 1200x1000 window with a 2400-pixel-wide drawable the factor is 2: the area at y = 100,
    // 800 high, becomes sceneY = (1000 - 100 - 800) * 2 = 200 and a scene of 2400x1600.
    const double toDrawable = windowWidth > 0 ? double(width) / double(windowWidth) : 1.0;
    const int sceneX = int(area.x * toDrawable), sceneY = int((windowHeight - area.y - area.height) * toDrawable);
    const int sceneWidth = int(area.width * toDrawable), sceneHeight = int(area.height * toDrawable);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scissor also limits glClear, so nothing drawn or cleared for the scene can reach the
    // bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(sceneX, sceneY, sceneWidth, sceneHeight);
    p.scene->draw(sceneWidth, sceneHeight, *p.textures, sceneX, sceneY);
    glDisable(GL_SCISSOR_TEST);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    PointerState pointer;
    pointer.pressed = p.pressedButton.get();
    pointer.focused = p.gamepad->focused();
    // Nothing is shown as hovered while the game is covered or a modal screen is up, since a press
    // would not reach the UI then.
    if (!engine::Application::isCovered() && !DeviceOverlays::modal()) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        if (const auto hit = engine::UiLayout::hit(p.fromTop(p.inArea(x, y)))) pointer.hovered = hit->button;
    }
    // The UI and the overlays draw in game-area pixels, then move into the area; the tools below
    // keep to the whole window.
    list.PushClipRect({0.0f, 0.0f}, {float(screen.x), float(screen.y)});
    p.ui->draw(list, engine::UiLayout::elements(), screen.y, pointer);
    p.overlays->draw(list, screen);
    list.PopClipRect();
    const ImVec2 offset(float(area.x), float(area.y));
    // Vertices and clip rectangles have to shift together, or the moved UI would be cut at its old
    // place. With a bar of 100 pixels, a vertex at y = 0 moves to 100. The list is the background
    // one and holds what was drawn so far, so this must come after the UI and the overlays.
    for (ImDrawVert& vertex : list.VtxBuffer) vertex.pos = {vertex.pos.x + offset.x, vertex.pos.y + offset.y};
    for (ImDrawCmd& command : list.CmdBuffer)
        command.ClipRect = {command.ClipRect.x + offset.x, command.ClipRect.y + offset.y, command.ClipRect.z + offset.x,
                            command.ClipRect.w + offset.y};
    for (Tool& tool : p.tools)
        if (tool.shown) tool.draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // Taken after everything is drawn but before the swap, because the back buffer's contents are
    // undefined afterwards. It uses the full drawable size, so bars and open tools are in the
    // picture.
    if (!p.screenshot.empty()) p.saveScreenshot(width, height);
    SDL_GL_SwapWindow(p.window);
    p.textures->sweep();
    p.scene->meshes().sweep();
}

}  // namespace window
