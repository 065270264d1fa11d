#include "scenes/finish_content.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "game/fail_script.h"
#include "game/handle_tyre_grip.h"
#include "game/nos.h"
#include "game/parkingbar_script.h"
#include "game/player_controler.h"
#include "game/player_panels.h"
#include "game/track_lines.h"
#include "game/ui_helpers.h"
#include "game/water_creatures.h"
#include "physics/collider.h"
#include "physics/vehicle.h"
#include "scenes/ui_parts.h"

namespace scenes {

namespace {

constexpr engine::Color kGold{1.0f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color kRed{0.85f, 0.12f, 0.10f, 1.0f};
constexpr engine::Color kSteel{0.70f, 0.72f, 0.78f, 1.0f};
constexpr engine::Color kChecker{0.95f, 0.95f, 0.95f, 1.0f};
constexpr engine::Color kBoost{0.15f, 0.65f, 1.0f, 1.0f};
constexpr engine::Color kFish{0.95f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kShark{0.45f, 0.50f, 0.58f, 1.0f};
constexpr engine::Color kTurtle{0.25f, 0.55f, 0.25f, 1.0f};
constexpr engine::Color kWave{0.85f, 0.95f, 1.0f, 0.9f};

// The water's creatures keep this far beside the road's edge (metres).
constexpr double kCreatureDistance = 45.0;

// How far below the map the boundary's fall volume reaches sideways (metres from the origin).
constexpr double kMapReach = 12000.0;
// Fall volumes under the road reach this far beside it, and are cut into boxes this long.
constexpr double kFallMargin = 30.0;
constexpr double kFallChunk = 10.0;
constexpr double kFallThickness = 4.0;
// A fall box never comes within this of any road point above or below it.
constexpr double kRoadClearance = 3.0;
// Every car's tyre-grip downforce.
constexpr float kCarDownforce = 1500.0f;

std::shared_ptr<const engine::Mesh> mesh(engine::Mesh m) { return std::make_shared<const engine::Mesh>(std::move(m)); }

engine::Object* meshObject(const char* name, engine::Object* parent, engine::Mesh m, engine::Vec3 at) {
    engine::Object* object = engine::createObject(name, parent);
    object->transform().setLocalPosition(at);
    object->addComponent<engine::MeshRenderer>()->mesh = mesh(std::move(m));
    return object;
}

engine::Slider* bar(const char* name, engine::Object* parent, ui::Box box, double maximum) {
    engine::Object* object = engine::createObject(name, parent);
    ui::place(object, box);
    auto* slider = object->addComponent<engine::Slider>();
    slider->minValue = 0.0;
    slider->maxValue = maximum;
    slider->interactable = false;
    return slider;
}

// ---- Panels

struct FailParts {
    engine::Object* panel = nullptr;
    engine::Object* message = nullptr;
};

FailParts buildFailPanels(Game_Play* play, engine::Object* canvas) {
    FailParts parts;
    engine::Text* message = ui::text("FailText", canvas, {{0, 200}, {900, 80}}, "LEVEL FAILED", 60, kRed);
    message->object().addComponent<UITextTypeWriterF>();
    message->object().setActive(false);
    parts.message = &message->object();

    engine::Object* panel = ui::panel("FailPanel", canvas, {{0, -40}, {560, 380}}, ui::kPanel);
    ui::text("Title", panel, {{0, 130}, {500, 60}}, "YOU CRASHED", 48);
    ui::button("Restart", panel, {{0, 20}, {340, 80}}, "TRY AGAIN")->bind("OnRestart", [play] { play->OnRestart(); });
    ui::button("Home", panel, {{0, -90}, {340, 80}}, "MENU", ui::kQuiet)->bind("OnHome", [play] { play->OnHome(); });
    panel->setActive(false);
    parts.panel = panel;
    return parts;
}

void buildFinishPanels(Game_Play* play, engine::Object* canvas, ParkingbarScript* finish) {
    engine::Object* points = ui::panel("PointsPanel", canvas, {{0, 0}, {760, 460}}, ui::kPanel);
    ui::text("Title", points, {{0, 180}, {700, 60}}, "LEVEL COMPLETE", 48, kGold);
    const auto row = [points](const char* label, double y, double maximum, engine::Text*& text) {
        ui::text(label, points, {{-260, y}, {200, 50}}, label, 32);
        engine::Slider* slider = bar((std::string(label) + "Bar").c_str(), points, {{20, y}, {340, 36}}, maximum);
        text = ui::text((std::string(label) + "Text").c_str(), points, {{280, y}, {140, 50}}, "+0", 34, kGold);
        return slider;
    };
    engine::Text* timeText = nullptr;
    engine::Text* stuntsText = nullptr;
    engine::Text* bonusText = nullptr;
    finish->TimeSlider = row("TIME", 90, 100.0, timeText);
    finish->StuntsSlider = row("STUNTS", 20, 149.0, stuntsText);
    finish->BonusSlider = row("BONUS", -50, 49.0, bonusText);
    finish->TTimeText = timeText;
    finish->SStuntsText = stuntsText;
    finish->BBonusText = bonusText;
    ui::text("EarnedLabel", points, {{-120, -150}, {300, 60}}, "CASH EARNED", 36);
    finish->cashEarned = ui::text("CashEarned", points, {{170, -150}, {220, 60}}, "", 44, kGold);
    points->setActive(false);
    finish->PointsPanel = points;

    engine::Object* complete = ui::panel("CompletePanel", canvas, {{0, 0}, {600, 440}}, ui::kPanel);
    ui::text("Title", complete, {{0, 160}, {540, 60}}, "WELL DRIVEN!", 50, kGold);
    ui::button("Next", complete, {{0, 60}, {360, 80}}, "NEXT LEVEL")->bind("OnNext", [play] { play->OnNext(); });
    ui::button("Replay", complete, {{0, -40}, {360, 80}}, "REPLAY", ui::kQuiet)
        ->bind("OnCompleteRestart", [play] { play->OnCompleteRestart(); });
    ui::button("Home", complete, {{0, -140}, {360, 80}}, "MENU", ui::kQuiet)->bind("OnHome", [play] { play->OnHome(); });
    complete->setActive(false);
    finish->CompletePanel = complete;

    engine::Object* rate = ui::panel("RateusPanel", canvas, {{0, 0}, {620, 400}}, ui::kPanel);
    ui::text("Title", rate, {{0, 130}, {560, 60}}, "ENJOYING THE RIDE?", 44, kGold);
    ui::text("Ask", rate, {{0, 55}, {560, 60}}, "Rate us five stars!", 32);
    ui::button("RateNow", rate, {{0, -40}, {360, 80}}, "RATE NOW")->bind("rate_now", [finish] { finish->rate_now(); });
    ui::button("RateLater", rate, {{0, -140}, {360, 80}}, "LATER", ui::kQuiet)
        ->bind("rate_later", [finish] { finish->rate_later(); });
    rate->setActive(false);
    finish->RateusPanel = rate;

    // The parking bar of the driving controls, reset when a body leaves the finish.
    if (play->RcPanel) finish->PBar = bar("PBar", play->RcPanel.get(), {{0, 320}, {300, 20}}, 1.0);
}

// ---- The finish at the end point: the volume, the barrier, the arch, the flag, the camera

void buildFinish(Game_Play* play, engine::Object* canvas) {
    engine::Object* end = play->Endpoint.get();
    if (!end) return;
    end->transform().setPosition(kUnplacedEndPoint);
    auto* volume = end->addComponent<physics::BoxCollider>();
    volume->size = {16.0, 8.0, 8.0};
    volume->center = {0.0, 2.0, 0.0};
    volume->setTrigger(true);
    auto* finish = end->addComponent<ParkingbarScript>();
    finish->rccam = play->rccam;
    finish->rcpanel = play->RcPanel;

    finish->ParkingBar = meshObject("ParkingBar", end, engine::Mesh::box({13.0, 0.25, 0.25}, kRed), {0.0, 1.6, -5.0});
    engine::Object* arch = engine::createObject("FinishArch", end);
    for (const double side : {-1.0, 1.0})
        meshObject("Post", arch, engine::Mesh::box({0.5, 7.0, 0.5}, kSteel), {side * 7.5, 3.0, 0.0});
    meshObject("Banner", arch, engine::Mesh::box({15.5, 1.2, 0.3}, kGold), {0.0, 6.5, 0.0});
    auto* animator = arch->addComponent<engine::Animator>();
    animator->motions["cal"] = engine::Motion{{0.0, 0.3, 0.0}, {0.0, 0.0, 0.0}, 0.0, 1.6, false};
    animator->motions["Paint"] = engine::Motion{{0.0, 0.0, 0.0}, {0.0, 0.0, 3.0}, 0.0, 1.0, true};
    animator->setBool("cal", true);
    finish->anim = animator;
    engine::Mesh flag = engine::Mesh::box({0.15, 5.0, 0.15}, kSteel);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            flag.append(engine::Mesh::box({0.05, 0.5, 0.5}, (row + column) % 2 ? kChecker : engine::Color{0.05f, 0.05f, 0.05f, 1.0f}),
                        {0.0, 2.0 + 0.5 * row, 0.35 + 0.5 * column});
    engine::Object* shashka = meshObject("Shashka", end, std::move(flag), {8.5, 0.0, 3.0});
    shashka->setActive(false);
    finish->shashka = shashka;
    // In front of the arriving car, looking back at it.
    engine::Object* camera = engine::createObject("FinalCam", end);
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->transform().setLocalPosition({7.0, 4.5, -14.0});
    camera->transform().lookAt(end->transform().position() + engine::Vec3(0.0, 1.0, 0.0));
    camera->setActive(false);
    finish->finalCam = camera;
    buildFinishPanels(play, canvas, finish);
}

// ---- What each car carries

void equipCar(engine::Object* car, Game_Play* play, const FailParts& fail) {
    auto* panels = car->getComponent<Player_Panels>();
    if (panels) {
        panels->FailPanel = fail.panel;
        panels->FailText = fail.message;
        panels->rcpanel = play->RcPanel;
    }
    auto* stunt = car->addComponent<Player_Controler>();
    stunt->Player_Car_Camera = play->rccam;
    const auto viewpoint = [car](const char* name, engine::Vec3 at) {
        engine::Object* point = engine::createObject(name, car);
        point->transform().setLocalPosition(at);
        point->transform().lookAt(car->transform().position());
        return point;
    };
    stunt->stunt_point_One = viewpoint("StuntPointOne", {9.0, 3.0, 9.0});
    stunt->Stunt_Point_Two = viewpoint("StuntPointTwo", {-10.0, 2.0, 0.0});
    stunt->Stunt_Point_Three = viewpoint("StuntPointThree", {0.0, 9.0, -14.0});
    // A light downforce: the full 55000 pins the car down so hard in its first 0.3 s of air that
    // it lands short of every gap.
    car->addComponent<HandleTyreGrip>()->downforce = kCarDownforce;
    // The car's boost flames light up when the car first shows.
    if (auto* vehicle = car->getComponent<physics::VehicleController>(); vehicle && vehicle->boostEffect)
        vehicle->boostEffect->setTag("booost");
    car->addComponent<newone>();
}

// The showroom's sign, high over the start, goes with the garage camera when driving begins;
// CarSelectPositions keeps it at the showroom's height. (The car models stand on the road at the
// level's start, not on a showroom floor at 35, so they do not carry it.)
void buildShowroomSign(Game_Play* play) {
    if (!play->carscam) return;
    engine::Mesh sign = engine::Mesh::box({14.0, 3.0, 0.4}, kGold);
    sign.append(engine::Mesh::box({13.0, 2.2, 0.1}, engine::Color{0.08f, 0.10f, 0.16f, 1.0f}), {0.0, 0.0, -0.22});
    engine::Object* object = meshObject("ShowroomSign", play->carscam.get(), std::move(sign), engine::Vec3(0.0));
    object->transform().setPosition({0.0, CarSelectPositions::kHeight, 30.0});
    object->addComponent<CarSelectPositions>();
}

// ---- A level's trigger content, from its track description

class LevelContent : public engine::Behaviour {
public:
    LevelContent(int levelObject, Game_Play* play, FailParts fail) : level_(levelObject), play_(play), fail_(fail) {}

    void awake() override {
        const auto line = game::TrackLines::of(level_);
        if (!line) return;
        engine::buildTogether([&] {
            for (const game::TrackMarker& marker : line->track().markers) place(*line, marker);
        });
    }

private:
    const game::LinePoint& pointOf(const game::DrivingLine& line, const game::TrackMarker& marker) const {
        const int index = marker.segment < line.segmentCount() ? line.firstPointOf(marker.segment)
                                                               : line.lastPointOf(line.segmentCount() - 1);
        return line.points()[std::size_t(index)];
    }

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
        case game::MarkerKind::Spawn:
            across("Spawn", at, {width + 8.0, 8.0, 2.0}, 2.5)->setTag("Spawn");
            break;
        case game::MarkerKind::StuntStart:
            across("StuntStart", at, {width + 8.0, 10.0, 2.0}, 3.0)->setTag("start_stunt");
            break;
        case game::MarkerKind::StuntEnd:
            // Tall: a car that flies high over the landing still passes through it.
            across("StuntEnd", at, {width + 16.0, 40.0, 3.0}, 15.0)->setTag("End_stunt");
            break;
        case game::MarkerKind::Spikes: {
            engine::Object* spikes = across("Spikes", at, {width * 0.5 - 2.5, 1.5, 3.0}, 0.25);
            spikes->transform().setPosition(spikes->transform().position() + right * (marker.side * (width * 0.25 + 1.25)));
            spikes->setTag("Sspikes");
            engine::Mesh teeth;
            const double span = width * 0.5 - 2.5;
            for (int i = 0; i < 9; ++i)
                teeth.append(engine::Mesh::box({0.18, 0.5, 0.18}, kSteel), {-span * 0.5 + span * (i + 0.5) / 9.0, -0.25, 0.0});
            teeth.append(engine::Mesh::box({span, 0.08, 2.6}, kRed), {0.0, -0.46, 0.0});
            spikes->addComponent<engine::MeshRenderer>()->mesh = mesh(std::move(teeth));
            spikes->addComponent<engine::Animator>()->motions["up"] = engine::Motion{{0.0, 0.15, 0.0}, {}, 0.0, 0.8, false};
            spikes->getComponent<engine::Animator>()->setBool("up", true);
            break;
        }
        case game::MarkerKind::Boost: {
            engine::Object* pickup = across("Boost", at, {3.0, 3.0, 3.0}, 1.0);
            pickup->transform().setPosition(pickup->transform().position() + right * (marker.side * width * 0.3) +
                                            engine::Vec3(0.0, 1.0, 0.0));
            auto* picture = pickup->addComponent<engine::SpriteRenderer>();
            auto texture = std::make_shared<engine::Texture>(engine::Texture::blank(16, 16));
            for (std::size_t p = 0; p < texture->pixels.size(); p += 4) {
                texture->pixels[p] = std::uint8_t(kBoost.r * 255);
                texture->pixels[p + 1] = std::uint8_t(kBoost.g * 255);
                texture->pixels[p + 2] = std::uint8_t(kBoost.b * 255);
                texture->pixels[p + 3] = 255;
            }
            picture->sprite = engine::Sprite::whole(std::move(texture), {0.5, 0.5}, 8.0);
            pickup->addComponent<nos>()->Max = marker.fieldOfView;
            break;
        }
        case game::MarkerKind::Fall:
            placeFall(line, marker, at);
            break;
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
        engine::Object* turtle = creature("Turtle", {corner, 0.0, -corner}, engine::Mesh::box({1.6, 0.5, 1.6}, kTurtle));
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
        engine::Object* crest = meshObject(CharterScript::kStopper, wave, engine::Mesh::box({20.0, 0.8, 1.5}, kWave), {0.0, 0.2, 0.0});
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

    // One fall volume: world-aligned boxes under each stretch of the road, none near any road.
    void placeFall(const game::DrivingLine& line, const game::TrackMarker& marker, const game::LinePoint& at) {
        engine::Object* volume = engine::createObject("Fall", &object());
        const double reach = line.track().width * 0.5 + kFallMargin;
        const auto& points = line.points();
        for (double from = at.distance; from < at.distance + marker.length; from += kFallChunk) {
            const double to = std::min(from + kFallChunk, at.distance + marker.length);
            engine::Vec3 low(1e9), high(-1e9);
            // The road's stretch widened sideways, never along the road, so the road just before
            // and after (a ramp above a landing) stays out of it.
            for (double d = from; d <= to + 1e-9; d += 1.0) {
                const game::LinePoint p = line.at(d);
                const engine::Vec3 side = glm::cross(engine::Vec3(0.0, 1.0, 0.0), game::headingVector(p.yaw)) * reach;
                for (const engine::Vec3 q : {p.position + side, p.position - side}) {
                    low = glm::min(low, q);
                    high = glm::max(high, q);
                }
            }
            const double top = low.y - marker.depth;
            const engine::Vec3 minimum{low.x, top - kFallThickness, low.z};
            const engine::Vec3 maximum{high.x, top, high.z};
            const bool nearRoad = std::any_of(points.begin(), points.end(), [&](const game::LinePoint& p) {
                return p.position.x > minimum.x && p.position.x < maximum.x && p.position.z > minimum.z &&
                       p.position.z < maximum.z && p.position.y > minimum.y - kRoadClearance &&
                       p.position.y < maximum.y + kRoadClearance;
            });
            if (nearRoad) continue;
            auto* box = volume->addComponent<physics::BoxCollider>();
            box->size = maximum - minimum;
            box->center = (maximum + minimum) * 0.5;
            box->setTrigger(true);
        }
        auto* fall = volume->addComponent<FailScript>();
        fall->FailPanel = fail_.panel;
        fall->FailText = fail_.message;
        fall->rcpanel = play_->RcPanel;
        fall->rccam = play_->rccam;
    }

    int level_;
    Game_Play* play_;
    FailParts fail_;
};

}  // namespace

void buildFinishContent(Game_Play* play, engine::Object* canvas) {
    const FailParts fail = buildFailPanels(play, canvas);
    buildFinish(play, canvas);
    for (const auto& car : play->CarModle)
        if (car) equipCar(car.get(), play, fail);
    buildShowroomSign(play);
    if (engine::Object* boundary = play->boundery.get()) {
        auto* volume = boundary->addComponent<physics::BoxCollider>();
        volume->size = {2.0 * kMapReach, 20.0, 2.0 * kMapReach};
        volume->setTrigger(true);
        auto* fall = boundary->addComponent<FailScript>();
        fall->FailPanel = fail.panel;
        fall->FailText = fail.message;
        fall->rcpanel = play->RcPanel;
        fall->rccam = play->rccam;
    }
    for (int level = 0; level < int(play->levels.size()); ++level)
        if (const auto& object = play->levels[std::size_t(level)])
            object->addComponent<LevelContent>(level, play, fail);
}

}  // namespace scenes
