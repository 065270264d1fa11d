#include "tests/window/window_test.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "engine/files.h"
#include "engine/picture.h"

namespace window_testing {

void WindowTest::SetUp() {
    HeadlessTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto opened = window::WindowBackend::open({});
    ASSERT_TRUE(opened) << opened.error();
    window_ = opened->get();
    restartRuntime(testSettings(), std::move(*opened));
}

engine::Texture WindowTest::screenshot(const std::string& name) {
    const std::filesystem::path file = dataFolder().parent_path() / (name + ".png");
    EXPECT_TRUE(window_->requestScreenshot(file.string()));
    stepFrames(1);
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
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Rgb p = pixel(picture, x, y);
            r += p.r, g += p.g, b += p.b;
        }
    return n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{};
}

namespace {
void push(SDL_Event event) { SDL_PushEvent(&event); }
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
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = SDL_PRESSED;
    button.button.x = x;
    button.button.y = y;
    push(button);
    stepFrames(1);
}

void WindowTest::release(int x, int y) {
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = SDL_RELEASED;
    button.button.x = x;
    button.button.y = y;
    push(button);
    stepFrames(1);
}

void WindowTest::pressKey(int sdlKeycode) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = sdlKeycode;
    push(key);
    stepFrames(1);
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

}  // namespace window_testing
