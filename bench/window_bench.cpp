// The window's frame cost: the gameplay view of the heaviest level (its road and scenery, the car,
// the sky, the sea, every effect's particles, the driving panel of UI over it) drawn by the window
// backend at 1280 x 720 with each graphics preset, against a bare GL loop (window/bare_frame.h)
// that draws the triangles the view draws with the same program, camera, shadow pass,
// multisampling and resolution, without anything else, in the same run. The "CPU" column is the
// time of all the process's threads (the GL driver's among them): what a frame would take on one
// core, a bound for how it fares on few. Every frame ends with glFinish, so the
// figures hold the renderer's whole work.
//
// Runs without a display (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise). The
// "fps" counter is frames per second; "triangles" what one frame drew.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/ratios.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "engine/lighting.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/level_setup.h"
#include "game/nos.h"
#include "game/progress.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "physics/rigidbody.h"
#include "scenes/build_list.h"
#include "scenes/speed_lines.h"
#include "scenes/track_meshes.h"
#include "window/bare_frame.h"
#include "window/gl_meshes.h"
#include "window/scene_renderer.h"
#include "window/window_backend.h"

namespace {

constexpr int kGameplayScene = 5;

// The level whose road and scenery have the most triangles.
int heaviestLevel() {
    int best = 0;
    std::size_t most = 0;
    for (int level = 0; level < game::kLevelCount; ++level) {
        const game::LevelSetup* setup = game::levelSetup(level);
        if (!setup) continue;
        const auto line = game::TrackLines::of(setup->levelObject);
        if (!line) continue;
        const scenes::TrackMeshes meshes = scenes::buildTrackMeshes(*line, scenes::trackLook(level));
        const std::size_t triangles = meshes.solid->triangleCount() + meshes.scenery->triangleCount();
        if (triangles > most) most = triangles, best = level;
    }
    return best;
}

// One window and one game for both benchmarks: the gameplay scene of the heaviest level, driving.
struct Game {
    std::unique_ptr<engine::Runtime> runtime;
    window::WindowBackend* window = nullptr;
    std::string error;

    Game() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto data = std::filesystem::temp_directory_path() / "stunt-window-bench";
        std::filesystem::create_directories(data);
        auto opened = window::WindowBackend::open({});
        if (!opened) {
            error = opened.error();
            return;
        }
        window = opened->get();
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{}, nullptr, std::move(*opened));
        engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = data});
        std::filesystem::remove(data / engine::kPrefsFileName);
        if (!engine::Prefs::open(data / engine::kPrefsFileName)) {
            error = "the store does not open";
            return;
        }
        scenes::addBuildList();
        engine::Prefs::setInt(game::keys::kLevelNumber, heaviestLevel());
        runtime->start(kGameplayScene);
        for (int i = 0; i < 3; ++i) runtime->step();
        if (!engine::Ui::press("ModleSelctionBtn") || !engine::Ui::press("game_start")) {
            error = "the garage does not hand the car to the player";
            return;
        }
        for (int i = 0; i < 3; ++i) runtime->step();
    }
};

Game& game() {
    static Game instance;
    return instance;
}

// Every effect on: the car's pools filled as a hard drift, a landing and a splash would fill them,
// each particle at the size its effect gives it halfway through its life (scenes/car_effects.cpp),
// strewn over the 12 m behind the car and around it; and its speed lines as a boost at full speed
// draws them.
void fillEffects() {
    struct Fill {
        const char* pool;
        double size;  // metres
        bool mark;    // lies on the road
    };
    constexpr Fill kFills[] = {
        {"TyreSmoke", 1.6, false}, {"SkidMarks", 0.3, true}, {"Sparks", 0.15, false}, {"Spray", 1.2, false}};
    engine::Object* car = engine::findObjectWithTag("Player");
    if (!car) return;
    const engine::Vec3 at = car->transform().position();
    for (const Fill& fill : kFills) {
        engine::Object* holder = car->findChild(fill.pool);
        auto* pool = holder ? holder->getComponent<engine::Particles>() : nullptr;
        if (!pool) continue;
        for (std::size_t i = 0; i < pool->capacity; ++i) {
            engine::Particle p;
            p.position = at + engine::Vec3(pool->spread() * 6.0 - 3.0, pool->spread() * 2.0, -pool->spread() * 12.0);
            p.life = 1e9;  // the runtime stands still while the frames are timed
            p.size = {fill.size, fill.size};
            p.color = {0.8f, 0.8f, 0.8f, 0.5f};
            if (fill.mark) p.normal = {0.0, 1.0, 0.0}, p.along = {0.0, 0.0, 1.0}, p.length = 0.4;
            pool->emit(p);
        }
    }
    // The speed lines of a boost at full speed, placed by their own behaviour round the view.
    auto* lines = car->getComponent<scenes::SpeedLines>();
    auto* body = car->getComponent<physics::Rigidbody>();
    if (!lines || !body) return;
    const engine::Vec3 standing = body->velocity();
    body->setVelocity(car->transform().forward() * lines->settings.fullSpeed);
    nos::NOS = true;
    for (int frame = 0; frame < 30; ++frame) lines->update();  // half a second's frames fill the pool
    nos::NOS = false;
    body->setVelocity(standing);
}

engine::GraphicsPreset presetOf(const benchmark::State& state) { return engine::GraphicsPreset(state.range(0)); }

void gameplayView(benchmark::State& state) {
    Game& g = game();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    engine::Graphics::setPreset(presetOf(state));
    fillEffects();
    g.window->render();  // takes the preset
    for (auto _ : state) {
        g.window->render();
        glFinish();
    }
    const window::SceneStats& stats = g.window->sceneStats();
    state.SetLabel(engine::nameOf(presetOf(state)));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(stats.trianglesDrawn);
    state.counters["shadow_triangles"] = double(stats.shadowTriangles);
    state.counters["particles"] = double(stats.particlesDrawn);
    state.counters["culled"] = double(stats.meshesCulled + stats.partsCulled);
}

glm::mat4 modelOf(const engine::Transform& t) {
    const glm::dmat4 m = glm::translate(glm::dmat4(1.0), t.position()) * glm::mat4_cast(t.rotation()) *
                         glm::scale(glm::dmat4(1.0), t.lossyScale());
    return glm::mat4(m);
}

// The bare loop (window/bare_frame.h): the triangles the gameplay view draws (the parts its
// frustum meets within the fog's end, chosen once before the timing: the camera stands still) with the same shadow
// pass and multisampling of the preset, one draw call per part, nothing else.
void bareLoop(benchmark::State& state) {
    Game& g = game();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    auto frame = window::BareFrame::build(window::graphicsOf(presetOf(state)));
    if (!frame) {
        state.SkipWithError(frame.error().c_str());
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const glm::mat4 viewProjection = window::viewProjectionOf(*camera, 1280.0 / 720.0);
    const engine::Lighting lighting = window::lightingOf(window::graphicsOf(presetOf(state)));
    const engine::Transform& eye = camera->transform();
    const window::BareFrame::View view{window::frustumOf(viewProjection), glm::vec3(eye.position()),
                                       window::reachOf(lighting)};
    for (engine::MeshRenderer* renderer : engine::findComponents<engine::MeshRenderer>())
        if (renderer->mesh) frame->add(*renderer->mesh, modelOf(renderer->transform()), renderer->tint, &view);
    const engine::Vec3 focus = eye.position() + eye.forward() * (window::graphicsOf(presetOf(state)).shadowReach * 0.6);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
    for (auto _ : state) {
        frame->draw(width, height, viewProjection, eye.position(), focus, lighting);
        SDL_GL_SwapWindow(sdlWindow);
        glFinish();
    }
    state.SetLabel(engine::nameOf(presetOf(state)));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(frame->triangles());
}

// Arguments: the preset (0 low, 1 medium, 2 high); each preset's view against its bare loop.
const bool kCompared = bench::compare("gameplayView", "bareLoop");
void eachPreset(benchmark::internal::Benchmark* b) {
    b->DenseRange(0, 2)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
}
BENCHMARK(bareLoop)->Apply(eachPreset);
BENCHMARK(gameplayView)->Apply(eachPreset);

}  // namespace
