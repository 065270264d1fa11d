// The 3D view: a long mesh seen from one end is drawn where it is in view and only there, under a
// sky that fades into the haze at the horizon.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera.h"
#include "engine/graphics_preset.h"
#include "engine/lighting.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "tests/window/window_test.h"

namespace {

using window_testing::near;
using window_testing::Rgb;

class SceneRendererTest : public window_testing::WindowTest {};

TEST_F(SceneRendererTest, ALongRoadIsDrawnLitUnderTheSkyAndOnlyItsPartsInViewCost) {
    // A 4 km road along +Z from the camera's feet, made of 1 m slabs: one mesh of 4,000 quads.
    constexpr double kLength = 4000.0, kSlab = 1.0;
    engine::SceneManager::addToBuild(0, "Road", [&](engine::Scene&) {
        auto road = std::make_shared<engine::Mesh>();
        const engine::Mesh slab = engine::Mesh::plane({12.0, kSlab}, {0.8f, 0.1f, 0.1f, 1.0f});
        for (double z = kSlab / 2; z < kLength; z += kSlab) road->append(slab, {0.0, 0.0, z});
        engine::createObject("Road")->addComponent<engine::MeshRenderer>()->mesh = road;
        engine::Object* eye = engine::createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->transform().setPosition({0.0, 3.0, -6.0});
        eye->transform().setEulerAngles({10.0, 0.0, 0.0});  // looking along the road, a little down
        eye->addComponent<engine::Camera>()->farClip = 500.0;
    });
    runtime().start(0);
    stepFrames(1);
    const engine::Texture shot = screenshot("road");

    // Overhead the sky is a deeper blue than the haze it fades into at the horizon (y 250).
    const engine::Color haze = engine::Lighting::current().fogColor;
    const Rgb top = average(shot, 0, 0, 1280, 40), low = average(shot, 0, 200, 1280, 240);
    EXPECT_GT(top.b - top.r, low.b - low.r + 10);
    // The road narrows from the bottom of the view to the far plane, lit red; beside it, below the
    // horizon, only the haze (nothing else is there).
    const Rgb road = average(shot, 600, 420, 680, 520);
    EXPECT_GT(road.r, 120);
    EXPECT_LT(road.g, 60);
    EXPECT_TRUE(near(average(shot, 0, 380, 40, 480), Rgb{int(haze.r * 255), int(haze.g * 255), int(haze.b * 255)}, 3));

    // 500 m of the 4 km are within the far plane: most of the road's parts are never drawn.
    const window::SceneStats& stats = window().sceneStats();
    EXPECT_EQ(stats.meshesDrawn, 1u);
    EXPECT_GT(stats.partsCulled, 0u);
    EXPECT_GT(stats.trianglesDrawn, 0u);
    EXPECT_LT(stats.trianglesDrawn, std::size_t(2 * kLength / kSlab) / 4);
}

}  // namespace

TEST_F(SceneRendererTest, FarThingsFadeIntoTheSkyBehindThemAndPastTheFogNothingIsDrawn) {
    // The 4 km road again under a fog that ends 120 m out, and a tall red block standing just
    // short of the fog's end, its face across the view above the horizon. Medium draws the fog
    // where the lighting puts it (low draws it nearer).
    engine::Graphics::setPreset(engine::GraphicsPreset::Medium);
    constexpr double kLength = 4000.0, kSlab = 1.0;
    engine::SceneManager::addToBuild(0, "Fog", [&](engine::Scene&) {
        engine::Lighting& light = engine::Lighting::current();
        light.fogStart = 20.0;
        light.fogEnd = 120.0;
        auto road = std::make_shared<engine::Mesh>();
        const engine::Mesh slab = engine::Mesh::plane({12.0, kSlab}, {0.3f, 0.3f, 0.3f, 1.0f});
        for (double z = kSlab / 2; z < kLength; z += kSlab) road->append(slab, {0.0, 0.0, z});
        engine::createObject("Road")->addComponent<engine::MeshRenderer>()->mesh = road;
        engine::Object* block = engine::createObject("Block");
        block->transform().setPosition({0.0, 30.0, 114.0});
        block->addComponent<engine::MeshRenderer>()->mesh =
            std::make_shared<engine::Mesh>(engine::Mesh::box({40.0, 60.0, 2.0}, {0.8f, 0.1f, 0.1f, 1.0f}));
        engine::Object* eye = engine::createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->transform().setPosition({0.0, 3.0, -6.0});
        eye->transform().setEulerAngles({10.0, 0.0, 0.0});
        eye->addComponent<engine::Camera>()->farClip = 500.0;
    });
    runtime().start(0);
    stepFrames(1);
    const engine::Texture shot = screenshot("fog_end");

    // Above the horizon (y 250) the block, nearly lost in the fog, has the colour of the sky beside
    // it, a little bluer than the haze at the horizon: no grey shape stands against the sky.
    const Rgb block = average(shot, 600, 200, 680, 220), sky = average(shot, 60, 200, 140, 220);
    EXPECT_TRUE(near(block, sky, 6)) << int(block.r) << "," << int(block.g) << "," << int(block.b) << " against "
                                     << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
    // Only the road's parts short of the fog's end are drawn, of the 500 m the far plane allows.
    EXPECT_LT(window().sceneStats().trianglesDrawn, std::size_t(2 * 200 + 12));
}
