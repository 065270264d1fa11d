/*
 * Loads, shows and disposes of Audience Network banners for mediation. LoadBanner creates a view
 * whose handlers write the result into the controller's is_facebookbaner, and showBanner and
 * DestroyBanner read that flag back, so without a live controller neither does anything. made_
 * owns the views, while adView points at the newest one.
 */
#include "adapters/audience/ads_fb_banner_controller.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "platform/device.h"
#include "sdk/ad_ids.h"

using platform::audience::AdSize;
using platform::audience::AdUtility;
using platform::audience::AdView;

AdsFB_BannerController* AdsFB_BannerController::instance = nullptr;

namespace {

const bool registered = engine::ProcessState::add([] { AdsFB_BannerController::instance = nullptr; });

void setLoaded(bool loaded) {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_facebookbaner = loaded;
}

bool loaded() { return AdsMainManagerController::instance && AdsMainManagerController::instance->is_facebookbaner; }

}  // namespace

void AdsFB_BannerController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setBanner(mediation::AdNetwork::AudienceNetwork, this);
}

void AdsFB_BannerController::start() {
    is_fb_bannershow = false;
    LoadBanner();
}

void AdsFB_BannerController::onDestroy() {
    // Done before the instance check, because these views belong to this adapter alone, unlike the
    // registration cleared below.
    for (auto& view : made_) view->dispose();
    made_.clear();
    adView = nullptr;
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setBanner(mediation::AdNetwork::AudienceNetwork, nullptr);
}

void AdsFB_BannerController::LoadBanner() {
    // Adds a view without freeing the earlier ones, which stay owned by made_; from here on adView
    // reaches only the newest.
    made_.push_back(std::make_unique<AdView>(AdIDs::FBBannerID, AdSize::BannerHeight50));
    adView = made_.back().get();
    adView->registerWith(&object());
    adView->onLoaded = [] {
        engine::Log::write("Ad view loaded.");
        setLoaded(true);
    };
    adView->onFailedWithError = [](const std::string& error) {
        setLoaded(false);
        engine::Log::write("Ad view failed to load with error: " + error);
    };
    adView->onLoggedImpression = [] { engine::Log::write("Ad view logged impression."); };
    adView->onClicked = [] {
        engine::Log::write("Ad view clicked.");
        if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->hidebanner();
    };
    adView->loadAd();
}

void AdsFB_BannerController::loadbanner() {
    if (!loaded()) LoadBanner();
}

void AdsFB_BannerController::showBanner() {
    if (!loaded()) return;
    engine::Log::write("Showing facebook banner ad");
    is_fb_bannershow = true;
    // A position that is neither "bottom" nor "top" shows nothing.
    if (AdsUtils::BannerPos == "bottom") {
        // The offset counts down from the top edge, so the converted screen height less the
        // banner's height sets it flush with the bottom. A converted height of 640 and a banner
        // height of 50, for instance, would give 590.
        adView->show(AdUtility::convert(platform::Device::settings().screenHeightPixels) - kBannerHeight);
    } else if (AdsUtils::BannerPos == "top") {
        adView->show(0.0);
    }
}

void AdsFB_BannerController::DestroyBanner() {
    // A view that has not loaded is left in place, so its handlers can still report.
    if (!adView || !loaded()) return;
    is_fb_bannershow = false;
    setLoaded(false);
    // The order matters: dispose needs the view alive, the erase below frees it and finds it by
    // comparing with adView, and only then may adView be set to null.
    adView->dispose();
    // Disposed of: nothing of it remains to keep.
    std::erase_if(made_, [this](const std::unique_ptr<AdView>& view) { return view.get() == adView; });
    adView = nullptr;
}
