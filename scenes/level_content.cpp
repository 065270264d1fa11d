#include "scenes/level_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/animation.h"
#include "engine/mesh.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "game/fail_script.h"
#include "game/nos.h"
#include "game/track_lines.h"
#include "game/water_creatures.h"
#include "physics/collider.h"
#include "scenes/mesh_parts.h"

namespace scenes {

namespace {

constexpr engine::Color kSteel{0.70f, 0.72f, 0.78f, 1.0f};
constexpr engine::Color kBoost{0.15f, 0.65f, 1.0f, 1.0f};
constexpr engine::Color kWarningYellow{0.98f, 0.78f, 0.05f, 1.0f};
constexpr engine::Color kWarningBlack{0.08f, 0.08f, 0.08f, 1.0f};
constexpr double kBoostSignPixels = 64.0;  // the sign's picture, square; 3 m across
constexpr engine::Color kFish{0.95f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kShark{0.45f, 0.50f, 0.58f, 1.0f};
constexpr engine::Color kTurtle{0.25f, 0.55f, 0.25f, 1.0f};
constexpr engine::Color kWave{0.35f, 0.60f, 0.85f, 1.0f};  // a lighter sea

// The water's creatures keep this far beside the road's edge (metres).
constexpr double kCreatureDistance = 45.0;
// Fall volumes under the road reach this far beside it, and are cut into boxes this long.
constexpr double kFallMargin = 30.0;
// Each box is aligned to the world axes, so a shorter chunk follows bends and slopes more closely
// at the price of more colliders.
constexpr double kFallChunk = 10.0;
constexpr double kFallThickness = 4.0;
// A fall box never comes within this of any road point above or below it.
constexpr double kRoadClearance = 3.0;

// A strip of steel spikes on a base of black and yellow warning stripes, across `span` metres.
engine::Mesh spikeStrip(double span) {
    engine::Mesh strip;
    constexpr int kStripes = 10;
    for (int i = 0; i < kStripes; ++i)
        strip.append(engine::Mesh::box({span / kStripes, 0.1, 2.6}, i % 2 ? kWarningBlack : kWarningYellow),
                     {-span * 0.5 + span * (i + 0.5) / kStripes, -0.45, 0.0});
    const int across = std::max(int(span / 0.7), 3);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < across; ++i)
            strip.append(engine::Mesh::cone(0.16, 0.7, 6, kSteel),
                         {-span * 0.5 + span * (i + 0.5 + 0.33 * row) / (across + 1), -0.05, -0.8 + 0.8 * row});
    return strip;
}

// The boost pickup's sign: a glowing disc with three chevrons pointing ahead (up the picture).
std::shared_ptr<engine::Texture> boostSign() {
    const int n = int(kBoostSignPixels);
    auto texture = std::make_shared<engine::Texture>(engine::Texture::blank(n, n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n * 2.0 - 1.0, v = (y + 0.5) / n * 2.0 - 1.0;  // v down
            const double r = std::sqrt(u * u + v * v);
            // Chevrons: bands of v - |u|, three of them stacked up the disc.
            const double band = std::fmod(v - std::abs(u) * 0.9 + 3.0, 0.6);
            const bool chevron = r < 0.78 && std::abs(u) < 0.6 && band < 0.22;
            const double glow = std::clamp((1.0 - r) * 2.2, 0.0, 1.0);
            engine::Color c = chevron ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : kBoost;
            const double alpha = r < 0.82 ? 1.0 : glow * 1.2;
            if (!chevron && r < 0.82) c = {kBoost.r * 0.8f + 0.2f * float(1.0 - r), kBoost.g, kBoost.b, 1.0f};
            std::uint8_t* p = &texture->pixels[(std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = std::uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = std::uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = std::uint8_t(std::clamp(alpha, 0.0, 1.0) * 255);
        }
    return texture;
}

class LevelContent : public engine::Behaviour {
public:
    LevelContent(int levelObject, LevelContentRefs refs) : level_(levelObject), refs_(std::move(refs)) {}

    void awake() override {
        // A level number without a driving line gets no content, and nothing is built.
        const auto line = game::TrackLines::of(level_);
        if (!line) return;
        engine::buildTogether([&] {
            for (const game::TrackMarker& marker : line->track().markers) place(*line, marker);
        });
    }

private:
    // The level's one fall volume: every fall line adds its boxes to it, so a car that falls where
    // two stretches overlap fails the level once.
    engine::Object* fallVolume() {
        // Made on first use, so a track without fall markers gets no FailScript here, and later
        // markers add their boxes to the same object.
        if (fall_) return fall_.get();
        engine::Object* volume = engine::createObject("Fall", &object());
        auto* fall = volume->addComponent<FailScript>();
        fall->FailPanel = refs_.FailPanel;
        fall->FailText = refs_.FailText;
        fall->rcpanel = refs_.rcpanel;
        fall->rccam = refs_.rccam;
        fall_ = volume;
        return volume;
    }

    // Finds the start of the marker's segment. A segment number past the last one means the end of
    // the track: with 12 segments, 0 to 11 give their first points and 12 gives the last point of
    // segment 11. The result refers into the line, which must outlive it.
    const game::LinePoint& pointOf(const game::DrivingLine& line, const game::TrackMarker& marker) const {
        const int index = marker.segment < line.segmentCount() ? line.firstPointOf(marker.segment)
                                                               : line.lastPointOf(line.segmentCount() - 1);
        return line.points()[std::size_t(index)];
    }

    // Makes a trigger turned to the road's heading, so size reads as across, up and along. The
    // object stands 0.5 above the road and the box's centre is lift higher: Spawn, 8 high with a
    // lift of 2.5, reaches from 1 below the road to 7 above it. The slight depth below keeps a car
    // on the surface well inside.
    engine::Object* across(const char* name, const game::LinePoint& at, engine::Vec3 size, double lift) {
        engine::Object* object = engine::createObject(name, &this->object());
        object->transform().setPosition(at.position + engine::Vec3(0.0, 0.5, 0.0));
        object->transform().setEulerAngles({0.0, at.yaw, 0.0});
        auto* box = object->addComponent<physics::BoxCollider>();
        box->size = size;
        box->center = {0.0, lift, 0.0};
        box->setTrigger(true);
        return object;
    }

    void place(const game::DrivingLine& line, const game::TrackMarker& marker) {
        const game::LinePoint& at = pointOf(line, marker);
        const double width = line.track().width;
        const engine::Vec3 right = glm::normalize(glm::cross(engine::Vec3(0.0, 1.0, 0.0), game::headingVector(at.yaw)));
        switch (marker.kind) {
            case game::MarkerKind::Spawn: across("Spawn", at, {width + 8.0, 8.0, 2.0}, 2.5)->setTag("Spawn"); break;
            case game::MarkerKind::StuntStart:
                across("StuntStart", at, {width + 8.0, 10.0, 2.0}, 3.0)->setTag("start_stunt");
                break;
            case game::MarkerKind::StuntEnd:
                // Tall: a car that flies high over the landing still passes through it.
                across("StuntEnd", line.at(at.distance + marker.ahead), {width + 16.0, 40.0, 3.0}, 15.0)
                    ->setTag("End_stunt");
                break;
            case game::MarkerKind::Spikes: {
                engine::Object* spikes = across("Spikes", at, {width * 0.5 - 2.5, 1.5, 3.0}, 0.25);
                spikes->transform().setPosition(spikes->transform().position() +
                                                right * (marker.side * (width * 0.25 + 1.25)));
                spikes->setTag("Sspikes");
                const double span = width * 0.5 - 2.5;
                spikes->addComponent<engine::MeshRenderer>()->mesh = sharedMesh(spikeStrip(span));
                spikes->addComponent<engine::Animator>()->motions["up"] =
                    engine::Motion{{0.0, 0.15, 0.0}, {}, 0.0, 0.8, false};
                spikes->getComponent<engine::Animator>()->setBool("up", true);
                break;
            }
            case game::MarkerKind::Boost: {
                engine::Object* pickup = across("Boost", at, {3.0, 3.0, 3.0}, 1.0);
                pickup->transform().setPosition(pickup->transform().position() + right * (marker.side * width * 0.3) +
                                                engine::Vec3(0.0, 1.0, 0.0));
                auto* picture = pickup->addComponent<engine::SpriteRenderer>();
                picture->sprite = engine::Sprite::whole(boostSign(), {0.5, 0.5}, kBoostSignPixels / 3.0);
                pickup->addComponent<nos>()->Max = marker.fieldOfView;
                break;
            }
            case game::MarkerKind::Fall: placeFall(line, marker, at); break;
            case game::MarkerKind::Creatures: {
                const double water = line.track().water.value_or(at.position.y - 6.0);
                const engine::Vec3 spot = at.position + right * (marker.side * (width * 0.5 + kCreatureDistance));
                placeCreatures({spot.x, water, spot.z}, at.yaw);
                break;
            }
        }
    }

    // The water's animals and hazards around `spot` (on the water's surface).
    void placeCreatures(engine::Vec3 spot, double yaw) {
        engine::Object* root = engine::createObject("Creatures", &object());
        root->transform().setPosition(spot);
        root->transform().setEulerAngles({0.0, yaw, 0.0});
        const auto creature = [root](const char* name, engine::Vec3 at, engine::Mesh look) {
            engine::Object* object = meshObject(name, root, std::move(look), at);
            return object;
        };

        // A fish that chases the car: a physical collider, pushed by nothing but its own swim.
        engine::Object* fish = creature("Fish", {-6.0, -0.5, 0.0}, engine::Mesh::box({0.8, 0.6, 2.2}, kFish));
        fish->addComponent<physics::SphereCollider>()->radius = 0.7;
        fish->addComponent<Moving_obj_AI>()->moving_Obj = fish;

        // A biting creature: a legacy animation with its two clips.
        engine::Object* shark = creature("Shark", {6.0, -0.3, 4.0}, engine::Mesh::box({1.2, 1.0, 3.5}, kShark));
        auto* clips = shark->addComponent<engine::LegacyAnimation>();
        clips->clips = {"biteLow", "swim"};
        clips->motions["biteLow"] = engine::Motion{{0.0, 0.3, 0.0}, {-20.0, 0.0, 0.0}, 0.0, 0.5, true};
        clips->motions["swim"] = engine::Motion{{0.4, 0.0, 0.0}, {0.0, 15.0, 0.0}, 0.0, 1.5, false};
        clips->play("swim");
        auto* bite = shark->addComponent<physics::SphereCollider>();
        bite->radius = 2.5;
        bite->setTrigger(true);
        shark->addComponent<AnimationAI>()->anim = clips;

        // A switching creature that walks a square, stopped while the wave's crest is ahead of it.
        engine::Object* path = engine::createObject("Path", root);
        const double corner = 8.0;
        for (const engine::Vec3 p : {engine::Vec3(corner, 0.0, corner), engine::Vec3(-corner, 0.0, corner),
                                     engine::Vec3(-corner, 0.0, -corner), engine::Vec3(corner, 0.0, -corner)})
            engine::createObject("Waypoint", path)->transform().setLocalPosition(p);
        engine::Object* turtle =
            creature("Turtle", {corner, 0.0, -corner}, engine::Mesh::box({1.6, 0.5, 1.6}, kTurtle));
        auto* switcher = turtle->addComponent<engine::Animator>();
        switcher->motions["SwitchAnim"] = engine::Motion{{0.0, 0.5, 0.0}, {0.0, 180.0, 0.0}, 0.0, 0.5, true};
        auto* touch = turtle->addComponent<physics::SphereCollider>();
        touch->radius = 1.5;
        touch->setTrigger(true);
        turtle->addComponent<Animation_control>()->anim = switcher;
        auto* walker = turtle->addComponent<CharterScript>();
        walker->pathsGiven = path;
        walker->speed = 2.0;
        walker->frontoffSets = {0.0, 0.3, 0.0};

        // A wave that comes and goes, drifting back while it is up; its crest stops the walker.
        engine::Object* waves = engine::createObject("Waves", root);
        waves->transform().setLocalPosition({0.0, 0.0, corner});
        engine::Object* wave = engine::createObject("Wave", waves);
        engine::Object* crest =
            meshObject(CharterScript::kStopper, wave, engine::Mesh::box({20.0, 0.8, 1.5}, kWave), {0.0, 0.2, 0.0});
        crest->addComponent<physics::BoxCollider>()->size = {20.0, 0.8, 1.5};
        wave->setActive(false);
        waves->addComponent<WaveActiveAi>()->wave = wave;

        // A school of ten fish around the spot (the flock places each fish's root at a world point
        // near the origin; the fish's body hangs below it, here).
        auto* flock = engine::createObject("FishFlock", root)->addComponent<Fish_Flock>();
        auto parent = engine::Ref<engine::Object>(root);
        flock->fish_prefeb = [parent, spot] {
            engine::Object* one = engine::createObject("FlockFish", parent.get());
            meshObject("Body", one, engine::Mesh::box({0.3, 0.25, 0.7}, kFish), spot + engine::Vec3(0.0, -1.0, -14.0));
            return one;
        };
    }

    // World-aligned boxes under a stretch of the road, none near any road.
    void placeFall(const game::DrivingLine& line, const game::TrackMarker& marker, const game::LinePoint& at) {
        engine::Object* volume = fallVolume();
        // Measured from the road's centre: a road 12 wide gives 6 + 30 = 36 to each side.
        const double reach = line.track().width * 0.5 + kFallMargin;
        const auto& points = line.points();
        for (double from = at.distance; from < at.distance + marker.length; from += kFallChunk) {
            // The last chunk is cut to the marker's end: a length of 25 gives boxes of 10, 10 and
            // 5.
            const double to = std::min(from + kFallChunk, at.distance + marker.length);
            // Started inside out, so the first sample replaces both corners.
            engine::Vec3 low(1e9), high(-1e9);
            // The road's stretch widened sideways, never along the road, so the road just before
            // and after (a ramp above a landing) stays out of it.
            for (double d = from; d <= to + 1e-9; d += 1.0) {
                // Sampled once a metre. The 1e-9 in the loop's test keeps rounding from dropping
                // the sample at the chunk's end.
                const game::LinePoint p = line.at(d);
                const engine::Vec3 side = glm::cross(engine::Vec3(0.0, 1.0, 0.0), game::headingVector(p.yaw)) * reach;
                for (const engine::Vec3 q : {p.position + side, p.position - side}) {
                    low = glm::min(low, q);
                    high = glm::max(high, q);
                }
            }
            // Measured from the lowest road point of the chunk, so the box also stays under a
            // slope's low end. A road falling from 20 to 18 with a depth of 5 gives a top of 13
            // and a bottom of 9.
            const double top = low.y - marker.depth;
            const engine::Vec3 minimum{low.x, top - kFallThickness, low.z};
            const engine::Vec3 maximum{high.x, top, high.z};
            // Tests the points of the whole line, not just this stretch, because the track can
            // pass under itself. A box from 9 to 13 is dropped whole if a road point within its
            // outline lies between 6 and 16. The marker's depth must therefore be at least
            // kRoadClearance, or the stretch's own road would rule out its boxes.
            const bool nearRoad = std::any_of(points.begin(), points.end(), [&](const game::LinePoint& p) {
                return p.position.x > minimum.x && p.position.x < maximum.x && p.position.z > minimum.z &&
                       p.position.z < maximum.z && p.position.y > minimum.y - kRoadClearance &&
                       p.position.y < maximum.y + kRoadClearance;
            });
            if (nearRoad) continue;
            auto* box = volume->addComponent<physics::BoxCollider>();
            box->size = maximum - minimum;
            // The collider's centre is in the volume's own space but is given a world position, so
            // this relies on the level object and "Fall" standing at the origin, neither turned
            // nor scaled.
            box->center = (maximum + minimum) * 0.5;
            box->setTrigger(true);
        }
    }

    int level_;
    LevelContentRefs refs_;
    engine::Ref<engine::Object> fall_;
};

}  // namespace

// The level must not be null; the caller tests it. levelObject is its index in Game_Play's levels
// and the number the driving line is looked up by. The refs are taken by value, so each level
// keeps its own copy.
void addLevelContent(engine::Object* level, int levelObject, LevelContentRefs refs) {
    level->addComponent<LevelContent>(levelObject, std::move(refs));
}

}  // namespace scenes
