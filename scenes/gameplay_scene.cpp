#include "scenes/gameplay_scene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "game/camera_shake.h"
#include "game/car_models.h"
#include "game/driving_hud.h"
#include "game/game_play.h"
#include "game/smooth_camera_orbit1.h"
#include "game/sounds.h"
#include "game/steering_wheel.h"
#include "game/track.h"
#include "game/ui_helpers.h"
#include "hosts/gameplay_prefab.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_utils.h"
#include "physics/cameras.h"
#include "physics/mobile_input.h"
#include "promo/mini_add_icon.h"
#include "scenes/car_builder.h"
#include "scenes/finish_content.h"
#include "scenes/native_parts.h"
#include "scenes/sound_parts.h"
#include "scenes/track_builder.h"
#include "scenes/ui_parts.h"

namespace scenes {

namespace {
// The garage camera's place: behind the car's left rear, looking down at it.
constexpr engine::Vec3 kGarageCameraOffset{-5.0, 2.2, -3.5};
constexpr double kGarageCameraDistance = 6.5;
// The faces of the on-screen driving controls: dark, so their white labels read over the sky
// and the kerbs alike, and the road shows through.
constexpr engine::Color kPedal{0.08f, 0.10f, 0.16f, 0.45f};
// The height of the bottom row of driving controls above the screen's bottom edge (their centres,
// canvas units): clear of the smart banner the gameplay screen shows there.
constexpr double kControlsRow = 160.0;
// Canvas units at the bottom of the screen the gameplay screen's smart banner may take.
constexpr double kBannerClearance = 60.0;
// The backing of texts that stand over the view, so they read over sky and road alike.
constexpr engine::Color kBacking{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kProgressTrack{1.0f, 1.0f, 1.0f, 0.25f};
constexpr engine::Color kCalloutGold{1.0f, 0.82f, 0.25f, 1.0f};

// Shows the control mode in use whenever the settings open: its button in the bright face, the
// other two quiet.
class ControlModeFaces : public engine::Behaviour {
public:
    // Pairs a control mode with the face of its button. The image is tested before it is coloured,
    // so an entry without one is passed over.
    struct Face {
        physics::MobileInputMode mode;
        engine::Ref<engine::Image> image;
    };
    std::vector<Face> faces;

    // Each face compares its own mode with the current one, so with one entry per mode a single
    // button is bright. With no faces set the loop does nothing, so it does no harm if this runs
    // before the list is filled.
    void onEnable() override {
        for (const Face& face : faces)
            if (face.image) face.image->color = face.mode == physics::MobileInput::mode() ? ui::kButton : ui::kQuiet;
    }
};

// The garage's card of the car shown: its name and bars of its speed, acceleration and grip
// against the other models'. Names and bars are laid out once; each frame only the shown car's
// name is opaque and the bars' lengths follow it, so choosing a car changes no text.
class GarageCard : public engine::Behaviour {
public:
    static constexpr int kStats = 3;
    engine::Ref<Game_Play> play;
    std::vector<engine::Ref<engine::Text>> names;                  // one per model
    std::array<engine::Ref<engine::RectTransform>, kStats> fills;  // speed, acceleration, grip
    double fullLength = 200.0;                                     // canvas units of a full bar

    // A model's figure of stat `stat`: top speed, force per mass, tyre grip.
    static double figure(int model, int stat) {
        const game::CarHandling& h = game::carModel(model).handling;
        return stat == 0 ? h.topSpeed : stat == 1 ? h.engineForce / h.mass : h.grip;
    }

    // Between 0.3 (the garage's lowest figure) and 1 (its highest).
    static double share(int model, int stat) {
        double low = figure(0, stat), high = low;
        for (int m = 1; m < game::kCarModelCount; ++m) {
            low = std::min(low, figure(m, stat));
            high = std::max(high, figure(m, stat));
        }
        return high > low ? 0.3 + 0.7 * (figure(model, stat) - low) / (high - low) : 1.0;
    }

    void update() override {
        if (!play) return;
        const int shown = std::clamp(play->ModleNum, 0, game::kCarModelCount - 1);
        for (int m = 0; m < int(names.size()); ++m)
            if (names[std::size_t(m)]) names[std::size_t(m)]->color.a = m == shown ? 1.0f : 0.0f;
        for (int stat = 0; stat < kStats; ++stat) {
            engine::RectTransform* fill = fills[std::size_t(stat)].get();
            if (!fill) continue;
            fill->size.x = fullLength * share(shown, stat);
            fill->anchoredPosition.x = fill->size.x * 0.5;
        }
    }
};

void buildGarageCard(Game_Play* play, engine::Object* garage) {
    engine::Object* card = ui::panel("CarCard", garage, {{-220, 380}, {380, 190}, ui::kTopRight}, ui::kPanel);
    auto* look = card->addComponent<GarageCard>();
    look->play = engine::Ref<Game_Play>(play);
    for (int m = 0; m < game::kCarModelCount; ++m) {
        engine::Text* name = ui::text("CarName", card, {{0, 62}, {360, 50}}, game::carModel(m).name, 38);
        name->color.a = 0.0f;
        look->names.emplace_back(name);
    }
    const char* labels[GarageCard::kStats] = {"SPEED", "ACCEL", "GRIP"};
    for (int stat = 0; stat < GarageCard::kStats; ++stat) {
        const double y = 10.0 - 38.0 * stat;
        engine::Text* label = ui::text("StatName", card, {{-120, y}, {120, 30}}, labels[stat], 20);
        label->alignment = engine::TextAnchor::MiddleLeft;
        engine::Object* bar = ui::panel("StatBar", card, {{60, y}, {look->fullLength, 16}}, {1, 1, 1, 0.15f});
        engine::Object* fill = ui::panel("StatFill", bar, {{0, 0}, {look->fullLength, 16}, ui::kLeft}, ui::kButton);
        look->fills[std::size_t(stat)] =
            engine::Ref<engine::RectTransform>(fill->getComponent<engine::RectTransform>());
    }
}

std::string graphicsLabel() {
    std::string name = engine::nameOf(engine::Graphics::preset());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return "GRAPHICS: " + name;
}

// Under the controls card: the graphics preset, stepped low, medium, high and round again on each
// press, kept for later launches.
void buildGraphicsButton(engine::Object* settings) {
    engine::Button* button = ui::button("Graphics", settings, {{0, -275}, {360, 60}}, graphicsLabel(), ui::kQuiet);
    engine::Ref<engine::Text> label = button->object().findChild("Label")->getComponent<engine::Text>();
    button->bind("SetGraphics", [label] {
        const engine::GraphicsPreset next = engine::Graphics::next(engine::Graphics::preset());
        engine::Graphics::setPreset(next);
        engine::Prefs::setString(engine::kGraphicsPresetKey, engine::nameOf(next));
        if (label) label->text = graphicsLabel();
    });
}

// The rotation that looks from `from` to `to`.
engine::Quat lookingAt(engine::Vec3 from, engine::Vec3 to) {
    // The two points must differ: equal points give a zero vector, which cannot be normalized, and
    // the angles become NaN.
    const engine::Vec3 d = glm::normalize(to - from);
    // Pitch is positive looking down, hence the minus sign, and yaw runs from +Z towards +X. For
    // the garage camera the way to the car is (5, -2.2, 3.5), which gives a pitch of about 19.8
    // and a yaw of about 55 degrees; looking along +X gives 90, the same as kStartYaw. Roll stays
    // 0.
    return engine::quatFromEuler({glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0});
}

// Makes a camera without a parent, so the position and the aim are world values. It is active on
// return; a caller that wants it dark at first switches it off itself, as is done for the car
// camera.
engine::Object* camera(const char* name, engine::Vec3 position, engine::Vec3 lookAt) {
    engine::Object* object = engine::createObject(name);
    object->setTag("MainCamera");
    object->addComponent<engine::Camera>();
    object->transform().setPosition(position);
    object->transform().setRotation(lookingAt(position, lookAt));
    return object;
}

void buildGarage(Game_Play* play, engine::Object* canvas) {
    engine::Object* garage = ui::panel("CarSelectionPanel", canvas, {}, {0, 0, 0, 0.35f});
    // Above the strip at the bottom where the gameplay screen's banner shows.
    ui::alongBottom(garage, 170, kBannerClearance + 85);
    ui::button("Previous", garage, {{100, 0}, {140, 100}, ui::kLeft}, "<")->bind("PreviousModleBtn", [play] {
        play->PreviousModleBtn();
    });
    ui::button("Next", garage, {{-100, 0}, {140, 100}, ui::kRight}, ">")->bind("NextModleBtn", [play] {
        play->NextModleBtn();
    });
    engine::Button* buy = ui::button("Buy", garage, {{0, 10}, {300, 90}}, "BUY");
    buy->bind("buyCars", [play] { play->buyCars(); });
    play->CashRequired = ui::text("CashRequired", &buy->object(), {{0, -60}, {300, 40}}, "", 30);
    buy->object().setActive(false);
    play->buybtn = &buy->object();
    engine::Button* select = ui::button("Select", garage, {{0, 10}, {300, 90}}, "DRIVE");
    select->bind("ModleSelctionBtn", [play] { play->ModleSelctionBtn(); });
    play->Selectbtn = &select->object();
    engine::Button* unlock = ui::button("UnlockCars", garage, {{270, 10}, {220, 70}}, "UNLOCK ALL CARS", ui::kQuiet);
    unlock->bind("UnlockCar", [play] { play->UnlockCar(); });
    play->unlockcarbtn = &unlock->object();
    ui::text("CashLabel", garage, {{-310, 45}, {200, 30}}, "CASH", 24);
    play->cash = ui::text("Cash", garage, {{-310, 0}, {200, 60}}, "", 40);

    // Above the car, one under the other: the lock of a car not owned and, for a few seconds after
    // a purchase, its outcome on a backing of its own.
    engine::Object* lock = ui::panel("LockImage", canvas, {{0, -70}, {220, 70}, ui::kTop}, {0.7f, 0.1f, 0.1f, 0.85f});
    ui::text("Locked", lock, {{0, 0}, {220, 70}}, "LOCKED", 36);
    lock->setActive(false);
    play->LockImage = lock;
    const auto message = [canvas](const char* name, const char* words) {
        engine::Object* backing = ui::panel(name, canvas, {{0, -160}, {520, 70}, ui::kTop}, {0.0f, 0.0f, 0.0f, 0.7f});
        ui::text("Text", backing, {{0, 0}, {500, 60}}, words, 44);
        backing->setActive(false);
        return backing;
    };
    play->PurchasedText = message("PurchasedText", "PURCHASED!");
    play->LowCashText = message("LowCashText", "NOT ENOUGH CASH");
    play->CarSelectionPanel = garage;
    // The cross-promotion icon above the garage bar's right end.
    promo::addMiniAdIcon(garage, {1, 1}, {-40, 170});
    buildGarageCard(play, garage);
}

// The driving panel's read-outs, along the top between the buttons and clear of the car and of the
// banner at the bottom: the level's progress bar, the speedometer under it, and the jump callout.
void buildHud(Game_Play* play, engine::Object* controls) {
    engine::Object* hudObject = engine::createObject("Hud", controls);
    hudObject->addComponent<engine::RectTransform>()->stretchToParent();
    auto* hud = hudObject->addComponent<DrivingHud>();
    hud->play = play;
    engine::Object* bar = ui::panel("Progress", hudObject, {{0, -40}, {560, 40}, ui::kTop}, kBacking);
    ui::panel("Track", bar, {{0, 0}, {540, 20}}, kProgressTrack);
    hud->progress = ui::panel("Fill", bar, {{0, 0}, {540, 20}}, ui::kButton)->getComponent<engine::Image>();
    hud->progress->fillAmount = 0.0;
    engine::Object* meter = ui::panel("Speedometer", hudObject, {{0, -100}, {220, 64}, ui::kTop}, kBacking);
    hud->speed = ui::text("Speed", meter, {{0, 0}, {210, 60}}, "0 km/h", 40);
    engine::Object* callout = ui::panel("Callout", hudObject, {{0, 150}, {440, 130}}, kBacking);
    hud->airTime = ui::text("AirTime", callout, {{0, 22}, {420, 70}}, "", 60, kCalloutGold);
    hud->landing = ui::text("Landing", callout, {{0, -36}, {420, 40}}, "", 30);
    hud->callout = callout;
    if (play->rccam) hud->shake = play->rccam->getComponent<CameraShake>();
}

void buildDriving(Game_Play* play, engine::Object* canvas) {
    engine::Object* controls = engine::createObject("RcPanel", canvas);
    controls->addComponent<engine::RectTransform>()->stretchToParent();
    // Escape (a phone's back key) pauses, resumes from the pause panel and closes the settings.
    engine::Button* pauseButton = ui::button("Pause", controls, {{60, -60}, {90, 90}, ui::kTopLeft}, "II", ui::kQuiet);
    pauseButton->bind("OnPause", [play] { play->OnPause(); });
    pauseButton->backButton = true;
    engine::Button* reset =
        ui::button("ResetCar", controls, {{-75, -60}, {120, 90}, ui::kTopRight}, "RESET", ui::kQuiet);
    reset->bind("Reset_car", [play] { play->Reset_car(); });
    // How many resets are left, on a backing under the button: "2 LEFT".
    engine::Object* left = ui::panel("ResetsLeft", &reset->object(), {{0, -70}, {120, 40}}, kBacking);
    play->restart_chance = ui::text("RestartChance", left, {{-30, 0}, {40, 40}}, "", 28);
    ui::text("LeftLabel", left, {{18, 0}, {70, 40}}, "LEFT", 24);
    ui::button("CameraReverse", controls, {{-200, -60}, {90, 90}, ui::kTopRight}, "CAM", ui::kQuiet)
        ->bind("cameraReverse", [play] { play->cameraReverse(); });
    // The control mode is chosen while driving: the settings hold the game and give it back.
    ui::button("Settings", controls, {{205, -60}, {180, 90}, ui::kTopLeft}, "CONTROLS", ui::kQuiet)
        ->bind("Controls_Setting", [play] { play->Controls_Setting(); });
    // The pedals and steering the car reads while a finger holds them (physics::MobileInput).
    const auto pedal = [controls](const char* name, std::string_view operation, ui::Box box, const char* label) {
        ui::button(name, controls, box, label, kPedal)->bind(std::string(operation), [] {});
    };
    // Steering as the chosen control mode has it (physics::MobileControls shows one of the three).
    auto* modes = controls->addComponent<physics::MobileControls>();
    engine::Object* buttons = engine::createObject("SteeringButtons", controls);
    buttons->addComponent<engine::RectTransform>()->stretchToParent();
    ui::button("Left", buttons, {{100, kControlsRow}, {150, 150}, ui::kBottomLeft}, "<", kPedal)
        ->bind(std::string(physics::MobileInput::kLeft), [] {});
    ui::button("Right", buttons, {{270, kControlsRow}, {150, 150}, ui::kBottomLeft}, ">", kPedal)
        ->bind(std::string(physics::MobileInput::kRight), [] {});
    modes->steeringButtons = buttons;
    engine::Object* tilt =
        ui::panel("TiltHint", controls, {{185, kControlsRow}, {320, 110}, ui::kBottomLeft}, {0, 0, 0, 0.35f});
    ui::text("Hint", tilt, {{0, 0}, {300, 100}}, "TILT TO STEER\n(or the arrow keys)", 28);
    modes->tiltHint = tilt;
    engine::Object* wheel =
        ui::panel("SteeringWheel", controls, {{185, kControlsRow}, {360, 110}, ui::kBottomLeft}, {0, 0, 0, 0.35f});
    ui::text("Hint", wheel, {{0, 30}, {340, 40}}, "STEERING", 26);
    engine::Object* bar = engine::createObject("Wheel", wheel);
    ui::place(bar, {{0, -15}, {320, 50}});
    auto* slider = bar->addComponent<engine::Slider>();
    slider->minValue = -1.0;
    slider->maxValue = 1.0;
    wheel->addComponent<game::SteeringWheel>()->wheel = slider;
    modes->steeringWheel = wheel;
    pedal("Brake", physics::MobileInput::kBrake, {{-270, kControlsRow}, {150, 150}, ui::kBottomRight}, "BRAKE");
    pedal("Gas", physics::MobileInput::kGas, {{-100, kControlsRow}, {150, 150}, ui::kBottomRight}, "GAS");
    pedal("Handbrake", physics::MobileInput::kHandbrake, {{-185, kControlsRow + 140}, {320, 80}, ui::kBottomRight},
          "HANDBRAKE");
    buildHud(play, controls);
    controls->setActive(false);
    play->RcPanel = controls;

    engine::Object* pause = ui::panel("PausePanel", canvas, {{0, 0}, {520, 460}}, ui::kPanel);
    ui::text("Title", pause, {{0, 180}, {480, 60}}, "PAUSED", 48);
    engine::Button* resume = ui::button("Resume", pause, {{0, 70}, {340, 70}}, "RESUME");
    resume->bind("OnResume", [play] { play->OnResume(); });
    resume->backButton = true;
    ui::button("Restart", pause, {{0, -25}, {340, 70}}, "RESTART", ui::kQuiet)->bind("OnRestart", [play] {
        play->OnRestart();
    });
    ui::button("Home", pause, {{0, -120}, {340, 70}}, "MENU", ui::kQuiet)->bind("OnHome", [play] { play->OnHome(); });
    // Beside the pause panel; it keeps rotating while the game is paused.
    promo::addMiniAdIcon(pause, {1, 0.5}, {190, 0});
    // The pause panel's native ad, on its other side.
    nativePlacement("NativePause", pause, {{-455, 0}, {350, 460}}, NativeAdtype::Pause, Adplacementtype::Pause);
    pause->setActive(false);
    play->PausePanel = pause;

    // Over the whole screen, so that the driving buttons under it cannot be pressed while it is open.
    engine::Object* settings = ui::panel("SettingPanel", canvas, {{0, 0}, {1280, 720}}, {0.0f, 0.0f, 0.0f, 0.45f});
    settings->getComponent<engine::RectTransform>()->stretchToParent();
    engine::Object* card = ui::panel("Card", settings, {{0, 0}, {560, 540}}, ui::kPanel);
    ui::text("Title", card, {{0, 215}, {500, 60}}, "CONTROLS", 44);
    engine::Button* touchMode = ui::button("Buttons", card, {{0, 130}, {360, 70}}, "TOUCH BUTTONS");
    touchMode->bind("Buttons_C", [play] { play->Buttons_C(); });
    engine::Button* tiltMode = ui::button("Tilt", card, {{0, 50}, {360, 70}}, "TILT");
    tiltMode->bind("Tilt_C", [play] { play->Tilt_C(); });
    engine::Button* wheelMode = ui::button("Steering", card, {{0, -30}, {360, 70}}, "STEERING WHEEL");
    wheelMode->bind("Steering_C", [play] { play->Steering_C(); });
    card->addComponent<ControlModeFaces>()->faces = {
        {physics::MobileInputMode::Buttons, touchMode->object().getComponent<engine::Image>()},
        {physics::MobileInputMode::Tilt, tiltMode->object().getComponent<engine::Image>()},
        {physics::MobileInputMode::SteeringWheel, wheelMode->object().getComponent<engine::Image>()}};
    addSoundSwitches(card, {{-95, -120}, {170, 70}}, {{95, -120}, {170, 70}});
    engine::Button* close = ui::button("Close", card, {{0, -210}, {300, 70}}, "CLOSE", ui::kQuiet);
    close->bind("Close_Setting", [play] { play->Close_Setting(); });
    close->backButton = true;
    buildGraphicsButton(settings);
    settings->setActive(false);
    play->SettingPanel = settings;

    engine::Object* tip = ui::panel("TipPanel", canvas, {{0, 0}, {760, 420}}, ui::kPanel);
    // A tap anywhere on the tip but its button shows the text being typed out whole (the tip
    // shows at a crawl of a time scale, so typing it takes seconds); built first, so the rest
    // lies over it.
    engine::Button* tapToRead = ui::button("TapToRead", tip, {{0, 0}, {760, 420}}, "", {0, 0, 0, 0});
    ui::text("Title", tip, {{0, 150}, {700, 60}}, "HOW TO DRIVE", 44);
    engine::Text* keys = ui::text("Keys", tip, {{0, 40}, {700, 120}},
                                  "Arrow keys or WASD to drive, Space to brake hard.\n"
                                  "On a phone: the on-screen pedals and steering.",
                                  28);
    tapToRead->bind("showWholeTip", [typed = engine::Ref<engine::Object>(&keys->object())] {
        if (auto* typewriter = typed ? typed->getComponent<UITextTypeWriterF>() : nullptr) typewriter->showWhole();
    });
    ui::button("Go", tip, {{0, -140}, {300, 80}}, "LET'S GO")->bind("game_start", [play] { play->game_start(); });
    tip->setActive(false);
    play->TipPanel = tip;
}
}  // namespace

void buildGameplayScene(engine::Scene&) {
    engine::Object* ads = engine::createObject("AdCalling");
    ads->addComponent<AdCallingHelper>();
    ads->addComponent<AdsUtils>();
    engine::createObject("GameplayPrefab")->addComponent<GameplayPrefab>();

    auto* play = engine::createObject("GamePlay")->addComponent<Game_Play>();
    addMusic(game::sounds::kDrivingMusic);

    engine::Object* start = engine::createObject("Start");
    start->transform().setPosition(kStartPosition);
    start->transform().setEulerAngles({0.0, kStartYaw, 0.0});
    for (int model = 0; model < game::kCarModelCount; ++model) play->CarModle.push_back(buildCar(model, start));

    engine::Object* garageCamera = camera("CarsCam", kStartPosition + kGarageCameraOffset, kStartPosition);
    auto* orbit = garageCamera->addComponent<SmoothCameraOrbit1>();
    orbit->target = start;
    orbit->distance = kGarageCameraDistance;
    play->carscam = garageCamera;
    const std::string chaseName(physics::ChaseCamera::kObjectName);
    engine::Object* carCamera =
        camera(chaseName.c_str(), kStartPosition + engine::Vec3(-8.0, 3.0, 0.0), kStartPosition);
    carCamera->addComponent<physics::ChaseCamera>();
    carCamera->addComponent<physics::SmoothFollowCamera>()->setEnabled(false);
    carCamera->addComponent<CameraShake>();  // after the cameras: it nods the view they placed
    carCamera->setActive(false);
    play->rccam = carCamera;

    engine::Object* levels = engine::createObject("Levels");
    for (int level = 0; level < game::kLevelCount; ++level) play->levels.push_back(buildLevel(level, levels));

    play->Endpoint = engine::createObject("Endpoint");
    engine::Object* boundary = engine::createObject("Boundary");
    boundary->transform().setPosition({0.0, game::kBoundaryHeight, 0.0});
    play->boundery = boundary;

    engine::Object* canvas = ui::canvas("Canvas");
    buildGarage(play, canvas);
    buildDriving(play, canvas);
    buildFinishContent(play, canvas);
}

}  // namespace scenes
