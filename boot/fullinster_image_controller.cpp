/*
 * Puts one house picture on a full-screen scene and takes the scene away again. Control runs from
 * start through load_fullinters, which picks a URL, to the display routine, which takes the
 * picture from the cache file or downloads it and passes it to show. The close button, the click
 * area and a failed picture each finish by unloading the scene. HomeadIsShowing spans that time
 * and is shared with the native adapters, while the saver's flags and cacheFile decide which entry
 * is picked and where it lies on disk.
 */
#include "boot/fullinster_image_controller.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/native/native_ad_test.h"
#include "boot/fullinster_image_saver.h"
#include "boot/marquonlocal.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/web_request.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/house_ad_sources.h"
#include "mediation/house_screen_hold.h"
#include "platform/device.h"
#include "sdk/ad_event.h"
#include "sdk/marquon_ads.h"

bool FullInster_ImageController::isLoadingScene = false;

namespace {
// HomeadIsShowing is a reference, so this reset writes adapters::houseHomeAdShowing itself.
const bool registered = engine::ProcessState::add([] {
    FullInster_ImageController::isLoadingScene = false;
    FullInster_ImageController::HomeadIsShowing = false;
});

// Sprites of house pictures: centred, 128 pixels per unit.
constexpr double kPixelsPerUnit = 128.0;
}  // namespace

void FullInster_ImageController::start() {
    temp_addpackage.clear();
    if (AdsManagerMainMenu::IsBigBannerShowing && AdsManagerMainMenu::instance) {
        AdsManagerMainMenu::instance->hide_Big_banner();
    }
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
    load_fullinters();
}

void FullInster_ImageController::load_fullinters() {
    // The flag is read before it is cleared, so it must be set before start runs and counts for
    // one opening: that one is scaled to 0.8, the next to 1.0 unless the flag is set again.
    const double scale = isLoadingScene ? 0.8 : 1.0;
    isLoadingScene = false;
    transform().setLocalScale(engine::Vec3(scale));

    const FuLLInster_ImageSaver* saver = FuLLInster_ImageSaver::instance;
    if (!saver || !saver->is_firstAvailable) return;
    const auto& list = MarquonAds::arlistfullinster;
    // Until the saver is done only entry 0 is known to be cached. Afterwards the draw covers the
    // whole list, including entries the saver refused and did not store; for these display has to
    // try the download itself.
    const int entry = saver->is_iterationdone ? engine::Random::range(0, int(list.size())) : 0;
    // The bounds check covers an empty list: entry 0 is not below size 0, so url becomes empty
    // instead of reading past the end.
    url = entry < int(list.size()) ? list[std::size_t(entry)] : "";
    temp_addpackage = MarquonAds::GetProductName(url).value_or("");
    startRoutine(display(url));
}

// The URL is taken by value because the coroutine outlives the call that starts it and still needs
// the text after its co_await.
engine::Routine FullInster_ImageController::display(std::string pictureUrl) {
    const auto file = FuLLInster_ImageSaver::cacheFile(pictureUrl);
    if (!file) {
        endUnshown();
        co_return;
    }
    if (engine::Files::exists(engine::Folder::Data, *file)) {
        HomeadIsShowing = true;
        // A file that exists but cannot be read reaches the decoder as an empty view, so read and
        // decode failures share the branch below. HomeadIsShowing is already true here; endUnshown
        // clears it through the close.
        const auto bytes = engine::Files::readBytes(engine::Folder::Data, *file);
        auto picture = engine::decodePicture(bytes ? engine::ByteView(*bytes) : engine::ByteView());
        if (!picture) {
            // A damaged cache entry: gone, so the saver downloads it again in the next run.
            engine::Log::write("House picture cache refused (" + picture.error() + "): " + *file);
            (void)engine::Files::remove(*file);
            endUnshown();
            co_return;
        }
        show(std::move(*picture));
        co_return;
    }
    engine::WebRequestSettings settings;
    settings.decodePicture = true;
    engine::WebRequest request = engine::WebRequest::get(pictureUrl, settings);
    co_await request;
    auto picture = request.picture();
    // A transfer can succeed and still carry something that is no picture, so both the error text
    // and the decoded result are checked.
    if (!request.error().empty() || !picture) {
        engine::Log::write("this run");
        endUnshown();
        co_return;
    }
    HomeadIsShowing = true;
    // The picture goes on screen before the file is written. The write's result is dropped, since
    // a failure only means that the picture is not cached.
    show(std::move(*picture));
    (void)engine::Files::writeBytes(*file, request.bytes());
}

// Nothing could be shown: the screen goes as a close would take it, and no impression is reported.
void FullInster_ImageController::endUnshown() { on_CloseButton(); }

void FullInster_ImageController::show(std::shared_ptr<const engine::Texture> texture) {
    sdk::reportAdEvent("ADShow fullscreen");
    // At 128 pixels per unit a picture 1280 pixels wide makes a sprite 10 units wide.
    tempaddsprite =
        std::make_shared<engine::Sprite>(engine::Sprite::whole(std::move(texture), {0.5, 0.5}, kPixelsPerUnit));
    // An Image takes precedence; the SpriteRenderer is used only when the object has no Image.
    if (auto* image = object().getComponent<engine::Image>()) {
        image->setEnabled(true);
        image->sprite = tempaddsprite;
    } else if (auto* renderer = object().getComponent<engine::SpriteRenderer>()) {
        renderer->setEnabled(true);
        renderer->sprite = *tempaddsprite;
    }
}

// Once the boot scene is gone there is no loading screen to follow up on: only the flags move.
void FullInster_ImageController::bootFollowUp() {
    Marquonlocal* boot = Marquonlocal::Marquonlocal_ins;
    // Each call takes at most one step, remembered in static flags. With AD_DisableStartApp false
    // and both flags unset, the first call runs ShowStartFun, the second laodfbantivead, and later
    // ones do nothing. With it true, the first call goes straight to laodfbantivead.
    if (MarquonAds::AD_DisableStartApp || Marquonlocal::StartAppCalled) {
        if (!Marquonlocal::fbNativeCalled) {
            Marquonlocal::fbNativeCalled = true;
            if (boot) boot->laodfbantivead();
        }
    } else {
        Marquonlocal::StartAppCalled = true;
        if (boot) boot->ShowStartFun();
    }
}

// Only a placement still on screen is shown again; one whose panel has closed stays empty.
void FullInster_ImageController::nativeAgain() {
    NativeAdTest* native = NativeAdTest::native_ins;
    if (NativeAdTest::nativeShowing && AdCallingHelper::PanelActivate && native && native->object().activeInHierarchy())
        native->showfbNative();
}

void FullInster_ImageController::bigBannerAgain() {
    if (AdsManagerMainMenu::IsBigBannerShowing && AdCallingHelper::PanelActivate && AdsManagerMainMenu::instance) {
        AdsManagerMainMenu::instance->show_Big_banner();
    }
}

// A picture removed without its close (a scene change took the screen) is no longer showing.
void FullInster_ImageController::onDestroy() { HomeadIsShowing = false; }

void FullInster_ImageController::on_CloseButton() {
    mediation::HouseScreenHold::release();
    HomeadIsShowing = false;
    bootFollowUp();
    nativeAgain();
    Marquonlocal::ShowstartAppFlag = "yes";
    // endUnshown comes through here too, so listeners also hear of the end when no picture could
    // be shown.
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    bigBannerAgain();
    engine::SceneManager::unload(mediation::kFullScreenHouseAdScene);
}

void FullInster_ImageController::on_ClickAdButton() {
    bootFollowUp();
    Marquonlocal::ShowstartAppFlag = "yes";
    // Must be cleared before nativeAgain, because native placements wait while a house picture
    // counts as showing.
    HomeadIsShowing = false;
    nativeAgain();
    mediation::HouseScreenHold::release();
    platform::Device::openUrl("market://details?id=" + temp_addpackage);
    bigBannerAgain();
    engine::SceneManager::unload(mediation::kFullScreenHouseAdScene);
}
