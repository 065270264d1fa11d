#include "scenes/boot_scene.h"

#include <cmath>

#include "adapters/ad_manager_template.h"
#include "boot/fullinster_image_saver.h"
#include "boot/marquonlocal.h"
#include "boot/privacy_text_getter.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "hosts/popup_view.h"
#include "mediation/ads_utils.h"
#include "promo/my_gif_handler.h"
#include "scenes/native_parts.h"
#include "scenes/ui_parts.h"

namespace scenes {

namespace {
constexpr engine::Color kBarTrack{0.05f, 0.05f, 0.08f, 0.8f};

// A switched-off object with an image, for pictures that appear once they are loaded.
engine::Object* pictureObject(const char* name) {
    engine::Object* object = engine::createObject(name);
    object->addComponent<engine::Image>()->setEnabled(false);
    object->setActive(false);
    return object;
}

// The loading bar's fill sweeps from left to right again and again, as fast as the animator's
// "Barspeed" asks (sweeps per 10 seconds), so the player sees the boot at work.
class LoadingBarSweep : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fill;

    void update() override {
        const auto* animator = object().getComponent<engine::Animator>();
        if (!fill || !animator) return;
        const double advanced = fill->fillAmount + engine::Time::deltaTime() * animator->getFloat("Barspeed") / 10.0;
        fill->fillAmount = advanced - std::floor(advanced);
    }
};

engine::Object* hiddenObject(const char* name) {
    engine::Object* object = engine::createObject(name);
    object->setActive(false);
    return object;
}

// The native update popup behind the system dialog: the linked game's picture and a close cross.
engine::Object* nativePopup(PopupView* popups) {
    engine::Object* canvas = ui::canvas("NativePopup");
    ui::panel("Backdrop", canvas, {{0, 0}, {1280, 720}}, {0.0f, 0.0f, 0.0f, 0.7f});
    engine::Object* card = ui::panel("Card", canvas, {{0, 0}, {760, 460}}, ui::kPanel);
    engine::Button* picture =
        ui::button("Picture", card, {{0, -20}, {680, 340}}, "NEW GAME", {0.15f, 0.45f, 0.30f, 1.0f});
    picture->bind("OnImageClick", [popups] { popups->OnImageClick(); });
    engine::Button* cross = ui::button("Cross", card, {{345, 195}, {56, 56}}, "X", ui::kQuiet);
    cross->backButton = true;
    cross->bind("OnCrossClick", [popups] { popups->OnCrossClick(); });
    canvas->setActive(false);
    return canvas;
}
}  // namespace

void buildBootScene(engine::Scene&) {
    engine::Object* camera = engine::createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    auto* boot = camera->addComponent<Marquonlocal>();
    auto* privacy = camera->addComponent<PrivacyTextGetter>();
    auto* popups = camera->addComponent<PopupView>();
    camera->addComponent<AdsUtils>();  // the banner positions of the loading screen's big banner
    boot->admanagerprefab = adapters::createAdManager;

    boot->disclamerText = pictureObject("Disclaimer");
    privacy->G_loadingsplash = pictureObject("UserSplash");

    // Over the pictures, near the bottom of the screen: the bar and the loading word.
    engine::Object* bar = ui::panel("LoadingBar", nullptr, {{0.0, 60.0}, {800.0, 16.0}, ui::kBottom}, kBarTrack);
    bar->addComponent<engine::Animator>();
    engine::Object* fill = ui::panel("Fill", bar, {{0.0, 0.0}, {800.0, 16.0}}, ui::kButton);
    auto* sweep = bar->addComponent<LoadingBarSweep>();
    sweep->fill = fill->getComponent<engine::Image>();
    sweep->fill->fillAmount = 0.0;
    boot->LoadingBar = bar;
    boot->load_Text = ui::text("LoadingText", nullptr, {{0.0, 100.0}, {800.0, 40.0}, ui::kBottom}, "", 26);

    // The loading screen's two native slots, over the disclaimer: the main one, and the second one
    // that the main one switches on when it finally fails.
    engine::Object* slots = ui::canvas("NativeSlots");
    engine::Object* medium = &nativePlacement("NativeMedium", slots, {{0, 70}, {760, 430}}, NativeAdtype::StartSplash,
                                              Adplacementtype::SplashLeft)
                                  ->object();
    medium->setActive(false);
    boot->fbnativemedium = medium;
    engine::Object* small = &nativePlacement("NativeSmall", slots, {{0, 70}, {560, 330}}, NativeAdtype::Splashloading,
                                             Adplacementtype::SplashRight)
                                 ->object();
    small->setActive(false);
    boot->fbnativesmall = small;
    boot->NativePopup = nativePopup(popups);
    // The house-ad caches wait, switched off, until the start-up sequence has the configuration.
    engine::Object* gifHandler = hiddenObject("GifHandler");
    gifHandler->addComponent<MyGifHandler>();
    boot->GifHandlerObj = gifHandler;
    engine::Object* saver = hiddenObject("FullInsterSaver");
    saver->addComponent<FuLLInster_ImageSaver>();
    boot->FullInsterSaverObj = saver;
    boot->panelhomead = engine::createObject("PanelHomeAd");
}

}  // namespace scenes
