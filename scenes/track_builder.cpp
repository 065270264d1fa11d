#include "scenes/track_builder.h"

#include <array>
#include <optional>

#include "engine/behaviour.h"
#include "engine/mesh.h"
#include "engine/process_state.h"
#include "engine/sea.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "physics/collider.h"
#include "scenes/track_meshes.h"

namespace scenes {

namespace {

// The asphalt's and the concrete's speckle (engine::MeshRenderer::grain).
constexpr float kRoadGrain = 0.8f;

// Per level object, made on first use in a launch; empty meshes when the track cannot be read.
std::array<std::optional<TrackMeshes>, game::kLevelCount>& meshCache() {
    static std::array<std::optional<TrackMeshes>, game::kLevelCount> cache;
    return cache;
}
const bool registered = engine::ProcessState::add([] { meshCache() = {}; });

const TrackMeshes& meshesOf(int level) {
    auto& slot = meshCache()[std::size_t(level)];
    if (!slot) {
        if (auto line = game::TrackLines::of(level)) {
            slot = buildTrackMeshes(*line, trackLook(level));
        } else {
            slot = TrackMeshes{std::make_shared<const engine::Mesh>(), std::make_shared<const engine::Mesh>()};
        }
    }
    return *slot;
}

// Fills its level object with the track's pieces the first time the object is switched on.
class TrackPieces : public engine::Behaviour {
public:
    explicit TrackPieces(int level) : level_(level) {}

    void awake() override {
        const TrackMeshes& meshes = meshesOf(level_);
        engine::Object& level = object();
        engine::buildTogether([&] {
            engine::Object* road = engine::createObject("Road", &level);
            auto* surface = road->addComponent<engine::MeshRenderer>();
            surface->mesh = meshes.solid;
            surface->grain = kRoadGrain;
            // The static collider the car drives on and against.
            road->addComponent<physics::MeshCollider>()->mesh = meshes.solid;
            engine::Object* scenery = engine::createObject("Scenery", &level);
            scenery->addComponent<engine::MeshRenderer>()->mesh = meshes.scenery;
            if (const auto line = game::TrackLines::of(level_)) {
                engine::Object* sea = engine::createObject("Sea", &level);
                sea->transform().setPosition({0.0, seaLevelOf(*line), 0.0});
                sea->addComponent<engine::Sea>()->color = trackLook(level_).water;
            }
        });
    }

private:
    int level_;
};

}  // namespace

std::string levelObjectName(int level) { return "Level" + std::to_string(level); }

engine::Object* buildLevel(int level, engine::Object* parent) {
    engine::Object* object = engine::createObject(levelObjectName(level), parent);
    object->addComponent<TrackPieces>(level);
    object->setActive(false);
    return object;
}

}  // namespace scenes
