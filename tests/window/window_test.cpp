#include "tests/window/window_test.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "boot/ads_consent_first_controller.h"
#include "engine/files.h"
#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "platform/sandbox/ad_screen.h"
#include "scenes/build_list.h"
#include "window/device_overlays.h"

// The sanitizer build's leak check stays off in this binary, as in a windowed game run of the
// tests (tests/support/program_test.cpp says why): at exit it stops every thread from a tracer
// thread, and with the GL driver's render threads alive that tracer was seen to crash now and then
// ("Tracer caught signal 11") after every test of the process had passed. The headless tests check
// the game code for leaks. Environment options (ASAN_OPTIONS) still take precedence.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace window_testing {

void WindowTest::SetUp() {
    HeadlessTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa's software renderer on as many threads as a windowed game run of the tests
    // (tests/support/program_test.cpp), whatever the machine's core count.
    setenv("LP_NUM_THREADS", "2", 0);
    auto opened = window::WindowBackend::open(windowSettings());
    ASSERT_TRUE(opened) << opened.error();
    window_ = opened->get();
    restartRuntime(testSettings(), std::move(*opened));
    // Every window test draws the low preset (no shadows, no multisampling: software GL under the
    // sanitizers stays quick on two cores), whatever a first launch would measure; the tests of the
    // looks themselves draw medium.
    engine::Graphics::setPreset(engine::GraphicsPreset::Low);
}

engine::Texture WindowTest::screenshot(const std::string& name) {
    return drawn(name, [this] { stepFrames(1); });
}

engine::Texture WindowTest::redrawn(const std::string& name) {
    return drawn(name, [this] { window_->render(); });
}

engine::Texture WindowTest::drawn(const std::string& name, const std::function<void()>& draw) {
    const std::filesystem::path file = dataFolder().parent_path() / (name + ".png");
    EXPECT_TRUE(window_->requestScreenshot(file.string()));
    draw();
    std::ifstream in(file, std::ios::binary);
    const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::decodePicture(bytes);
    if (!picture) {
        ADD_FAILURE() << "no screenshot " << file << ": " << picture.error();
        return engine::Texture::blank(1, 1);
    }
    if (const char* keep = std::getenv("STUNT_SCREENSHOT_FOLDER"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return **picture;
}

Rgb WindowTest::pixel(const engine::Texture& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2]};
}

Rgb WindowTest::average(const engine::Texture& picture, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    // The ends x1 and y1 are excluded, so 0..2 by 0..2 sums 4 pixels. Each mean is cut to a whole
    // number, and an empty box yields black.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Rgb p = pixel(picture, x, y);
            r += p.r, g += p.g, b += p.b;
        }
    return n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{};
}

int WindowTest::count(const engine::Texture& picture, int x0, int y0, int x1, int y1,
                      const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(pixel(picture, x, y));
    return n;
}

namespace {
// SDL copies the event into its queue, so a local one may be passed.
void push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event leftButton(Uint32 type, int x, int y) {
    SDL_Event button{};
    button.type = type;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.x = x;
    button.button.y = y;
    return button;
}
}  // namespace

void WindowTest::click(int x, int y) {
    press(x, y);
    release(x, y);
}

void WindowTest::press(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    push(motion);
    push(leftButton(SDL_MOUSEBUTTONDOWN, x, y));
    stepFrames(1);
}

void WindowTest::release(int x, int y) {
    push(leftButton(SDL_MOUSEBUTTONUP, x, y));
    stepFrames(1);
}

void WindowTest::pressKey(int sdlKeycode) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = sdlKeycode;
    push(key);
    stepFrames(1);
    // The key code stays set from the press, so both events name the same key, and the frame
    // between them lets the game see it held.
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    push(key);
    stepFrames(1);
}

void WindowTest::windowEvent(int sdlWindowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = Uint8(sdlWindowEvent);
    push(event);
    stepFrames(1);
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void GameInWindowTest::SetUp() {
    WindowTest::SetUp();
    engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = dataFolder()});
    platform::sandbox::AdScreen::setViewer({platform::sandbox::ViewerAction::None, 0.0});
    scenes::addBuildList();
    engine::Prefs::setInt(AdsConsentFirstController::kConsentKey, 1);
    engine::Prefs::setInt("WellcomeReward", 1);
    engine::Prefs::setInt("RatePanal", 1);
}

bool GameInWindowTest::sceneIs(const char* name) {
    const engine::Scene* scene = engine::SceneManager::activeScene();
    return scene && scene->name() == name;
}

// A failed ASSERT returns from this function alone; the calling test carries on unless it checks
// for the failure.
void GameInWindowTest::bootToTheMenu() {
    runtime().start(0);
    ASSERT_TRUE(stepUntil([] { return sceneIs("GUI"); }, 60.0));
    stepFrames(2);
    if (engine::findObject("DailyRewardPanel")) click(790, 470);  // CLOSE
    ASSERT_FALSE(engine::findObject("DailyRewardPanel"));
}

void GameInWindowTest::closeAd() {
    // On 1280 x 720 the scale is 1: the close box is 972..1036 by 124..188, so the click lands at
    // (1004, 156).
    const window::AdCardGeometry g = window::adCardGeometry({1280, 720});
    click(int((g.close.min.x + g.close.max.x) / 2), int((g.close.min.y + g.close.max.y) / 2));
    stepFrames(2);
}

}  // namespace window_testing
