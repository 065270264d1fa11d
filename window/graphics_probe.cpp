/*
 * Times one made-up scene from a fixed camera under one preset after another, richest first, and
 * stops at the first that is fast enough. Each trial builds its own frame and draws it once
 * untimed. It then counts finished frames until its time is up.
 */
#include "window/graphics_probe.h"

#include <epoxy/gl.h>

#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/lighting.h"
#include "engine/mesh.h"
#include "window/bare_frame.h"

namespace window {

namespace {
// A road of slabs with blocks on both sides, running away from the camera: some 40,000 triangles.
engine::Mesh probeLevel() {
    engine::Mesh level;
    const engine::Mesh block = engine::Mesh::cylinder(1.0, 4.0, 16, {0.6f, 0.6f, 0.62f, 1.0f});
    for (int row = 0; row < 200; ++row) {
        level.append(engine::Mesh::box({12.0, 0.8, 4.0}, {0.25f, 0.25f, 0.27f, 1.0f}), {0.0, -0.4, row * 4.0});
        for (const double side : {-1.0, 1.0}) level.append(block, {side * 10.0, 2.0, row * 4.0});
    }
    return level;
}

double framesPerSecond(GraphicsPreset preset, int width, int height, double seconds) {
    auto frame = BareFrame::build(graphicsOf(preset));
    // A preset whose frame cannot be built scores 0 and so misses any positive neededFps.
    if (!frame) return 0.0;
    frame->add(probeLevel(), glm::mat4(1.0f), {1, 1, 1, 1});
    const engine::Vec3 eye{0.0, 6.0, -12.0}, focus{0.0, 0.0, 15.0};
    const glm::dmat4 view = glm::lookAtLH(glm::dvec3(eye), glm::dvec3(focus), glm::dvec3(0, 1, 0));
    const glm::dmat4 projection = glm::perspectiveLH_NO(glm::radians(60.0), double(width) / height, 0.3, 1000.0);
    const glm::mat4 viewProjection(projection * view);
    const engine::Lighting lighting;
    using Clock = std::chrono::steady_clock;
    frame->draw(width, height, viewProjection, eye, focus, lighting);  // warms the driver's caches
    glFinish();
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds) {
        frame->draw(width, height, viewProjection, eye, focus, lighting);
        // Waits for the GPU; otherwise the clock would time little more than the queuing of
        // commands.
        glFinish();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Divides by the time really spent, as the last frame may overrun: at 0.1 s a frame and a
    // limit of 0.35 s, 4 frames end at 0.4 s and give 10.
    return frames / elapsed;
}
}  // namespace

engine::GraphicsPreset measureGraphics(int width, int height, const ProbeSettings& settings) {
    for (GraphicsPreset preset : {GraphicsPreset::High, GraphicsPreset::Medium})
        if (framesPerSecond(preset, width, height, settings.secondsPerPreset) >= settings.neededFps) return preset;
    // Low is the fallback and is not timed.
    return GraphicsPreset::Low;
}

}  // namespace window
