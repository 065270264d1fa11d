#include "scenes/finish_content.h"

#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "game/fail_script.h"
#include "game/handle_tyre_grip.h"
#include "game/nos.h"
#include "game/parkingbar_script.h"
#include "game/player_controler.h"
#include "game/player_panels.h"
#include "game/ui_helpers.h"
#include "physics/collider.h"
#include "physics/vehicle.h"
#include "scenes/level_content.h"
#include "scenes/mesh_parts.h"
#include "scenes/native_parts.h"
#include "scenes/ui_parts.h"

namespace scenes {

namespace {

constexpr engine::Color kGold{1.0f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color kRed{0.85f, 0.12f, 0.10f, 1.0f};
constexpr engine::Color kSteel{0.70f, 0.72f, 0.78f, 1.0f};
constexpr engine::Color kChecker{0.95f, 0.95f, 0.95f, 1.0f};

// How far below the map the boundary's fall volume reaches sideways (metres from the origin).
constexpr double kMapReach = 12000.0;
constexpr double kBoundaryDepth = 20.0;
// Every car's tyre-grip downforce.
constexpr float kCarDownforce = 1500.0f;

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
    // The fail panel's native ad, beside it.
    nativePlacement("NativeFail", panel, {{460, 0}, {330, 420}}, NativeAdtype::Fail, Adplacementtype::Fail);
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
    ui::button("Replay", complete, {{0, -40}, {360, 80}}, "REPLAY", ui::kQuiet)->bind("OnCompleteRestart", [play] {
        play->OnCompleteRestart();
    });
    ui::button("Home", complete, {{0, -140}, {360, 80}}, "MENU", ui::kQuiet)->bind("OnHome", [play] {
        play->OnHome();
    });
    // The completion panel's native ad, beside it.
    nativePlacement("NativeSuccess", complete, {{470, 0}, {320, 440}}, NativeAdtype::Success, Adplacementtype::Success);
    complete->setActive(false);
    finish->CompletePanel = complete;

    engine::Object* rate = ui::panel("RateusPanel", canvas, {{0, 0}, {620, 400}}, ui::kPanel);
    ui::text("Title", rate, {{0, 130}, {560, 60}}, "ENJOYING THE RIDE?", 44, kGold);
    ui::text("Ask", rate, {{0, 55}, {560, 60}}, "Rate us five stars!", 32);
    ui::button("RateNow", rate, {{0, -40}, {360, 80}}, "RATE NOW")->bind("rate_now", [finish] { finish->rate_now(); });
    ui::button("RateLater", rate, {{0, -140}, {360, 80}}, "LATER", ui::kQuiet)->bind("rate_later", [finish] {
        finish->rate_later();
    });
    rate->setActive(false);
    finish->RateusPanel = rate;

    // The parking bar of the driving controls, reset when a body leaves the finish. Nothing in the
    // game fills it, so it stays off screen rather than show an empty bar over every drive.
    if (play->RcPanel) {
        finish->PBar = bar("PBar", play->RcPanel.get(), {{0, 320}, {300, 20}}, 1.0);
        finish->PBar->object().setActive(false);
    }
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
            flag.append(engine::Mesh::box({0.05, 0.5, 0.5},
                                          (row + column) % 2 ? kChecker : engine::Color{0.05f, 0.05f, 0.05f, 1.0f}),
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

}  // namespace

void buildFinishContent(Game_Play* play, engine::Object* canvas) {
    const FailParts fail = buildFailPanels(play, canvas);
    buildFinish(play, canvas);
    for (const auto& car : play->CarModle)
        if (car) equipCar(car.get(), play, fail);
    buildShowroomSign(play);
    // The controls tip types itself out when it first shows.
    if (engine::Object* keys = play->TipPanel ? play->TipPanel->findChild("Keys") : nullptr)
        keys->addComponent<UITextTypeWriterF>();
    if (engine::Object* boundary = play->boundery.get()) {
        auto* volume = boundary->addComponent<physics::BoxCollider>();
        // Below the boundary's height only: the levels' own fall volumes end above it.
        volume->size = {2.0 * kMapReach, kBoundaryDepth, 2.0 * kMapReach};
        volume->center = {0.0, -kBoundaryDepth * 0.5, 0.0};
        volume->setTrigger(true);
        auto* fall = boundary->addComponent<FailScript>();
        fall->FailPanel = fail.panel;
        fall->FailText = fail.message;
        fall->rcpanel = play->RcPanel;
        fall->rccam = play->rccam;
    }
    const LevelContentRefs refs{fail.panel, fail.message, play->RcPanel, play->rccam};
    for (int level = 0; level < int(play->levels.size()); ++level)
        if (const auto& object = play->levels[std::size_t(level)]) addLevelContent(object.get(), level, refs);
}

}  // namespace scenes
