// The window's frame cost: the gameplay view of the heaviest level (its road and scenery, the car,
// the driving panel of UI over it) drawn by the window backend at 1280 x 720, against a bare GL loop
// that draws the same meshes with the same program and camera, without UI or overlays, in the same
// run: once every triangle of the level, once only the triangles the view draws. Every frame ends
// with glFinish, so the figures hold the renderer's whole work.
//
// Runs without a display (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise). The
// "fps" counter is frames per second; "triangles" what one frame drew.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/lighting.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/level_setup.h"
#include "game/progress.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "scenes/build_list.h"
#include "scenes/track_meshes.h"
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

void gameplayView(benchmark::State& state) {
    Game& g = game();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    for (auto _ : state) {
        g.window->render();
        glFinish();
    }
    const window::SceneStats& stats = g.window->sceneStats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(stats.trianglesDrawn);
    state.counters["culled"] = double(stats.meshesCulled + stats.partsCulled);
}

glm::mat4 modelOf(const engine::Transform& t) {
    const glm::dmat4 m = glm::translate(glm::dmat4(1.0), t.position()) * glm::mat4_cast(t.rotation()) *
                         glm::scale(glm::dmat4(1.0), t.lossyScale());
    return glm::mat4(m);
}

// The bare loop: the scene's meshes uploaded once and drawn with the scene program from the main
// camera, one draw call per mesh part. With `onlyInView`, only the parts the view's frustum meets
// (chosen once, before the timing: the camera stands still), which are the triangles the gameplay
// view draws; without, every triangle.
void bareLoop(benchmark::State& state, bool onlyInView) {
    Game& g = game();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    auto program = window::SceneProgram::build();
    if (!program) {
        state.SkipWithError(program.error().c_str());
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const glm::mat4 viewProjection = window::viewProjectionOf(*camera, 1280.0 / 720.0);
    const window::Frustum frustum = window::frustumOf(viewProjection);
    struct Drawn {
        window::GlMesh mesh;
        glm::mat4 model;
        float tint[4];
        std::vector<window::GlMeshPart> parts;
    };
    std::vector<Drawn> drawn;
    std::size_t triangles = 0;
    for (engine::MeshRenderer* renderer : engine::findComponents<engine::MeshRenderer>()) {
        if (!renderer->mesh || renderer->mesh->indices.empty()) continue;
        const engine::Color c = renderer->tint;
        Drawn d{window::GlMeshes::upload(*renderer->mesh), modelOf(renderer->transform()), {c.r, c.g, c.b, c.a}, {}};
        for (const window::GlMeshPart& part : d.mesh.parts)
            if (!onlyInView || window::inView(frustum, d.model, part.bounds)) {
                d.parts.push_back(part);
                triangles += std::size_t(part.indexCount / 3);
            }
        drawn.push_back(std::move(d));
    }
    const engine::Lighting& lighting = engine::Lighting::current();
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &width, &height);

    for (auto _ : state) {
        glViewport(0, 0, width, height);
        glClearColor(lighting.sky.r, lighting.sky.g, lighting.sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        program->begin(viewProjection, camera->transform().position(), lighting);
        for (const Drawn& d : drawn) {
            program->object(d.model, d.tint, 0, true);
            glBindVertexArray(d.mesh.vertexArray);
            for (const window::GlMeshPart& part : d.parts)
                glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)));
        }
        glBindVertexArray(0);
        SDL_GL_SwapWindow(sdlWindow);
        glFinish();
    }
    for (Drawn& d : drawn) window::GlMeshes::release(d.mesh);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(triangles);
}

void bareLoopEveryTriangle(benchmark::State& state) { bareLoop(state, false); }
void bareLoopTheViewsTriangles(benchmark::State& state) { bareLoop(state, true); }

BENCHMARK(bareLoopEveryTriangle)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(bareLoopTheViewsTriangles)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(gameplayView)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
