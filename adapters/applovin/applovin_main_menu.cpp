/*
 * Drives the AppLovin SDK through its static interface and keeps only small flags of its own.
 * awake registers the adapter with mediation; start then sets up the SDK, registers the event
 * receiver and asks for the first preloads. From there, ad state comes from SDK queries, while
 * events arrive through the receiver as strings and update the banner state and the preloading
 * flag.
 */
#include "adapters/applovin/applovin_main_menu.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "sdk/ad_ids.h"

using platform::applovin::AdPosition;
using platform::applovin::AppLovin;

ApplovinMainMenu* ApplovinMainMenu::ApplovinMainMenu_ins = nullptr;

namespace {

const bool registered = engine::ProcessState::add([] { ApplovinMainMenu::ApplovinMainMenu_ins = nullptr; });

}  // namespace

// Owned by the adapter (the SDK keeps receivers weakly), so events stop when it goes.
struct ApplovinMainMenu::Receiver : platform::applovin::EventReceiver {
    explicit Receiver(ApplovinMainMenu& a) : adapter(a) {}
    void onAppLovinEventReceived(const std::string& event) override { adapter.onAppLovinEventReceived(event); }
    ApplovinMainMenu& adapter;
};

ApplovinMainMenu::ApplovinMainMenu() : SDK_KEY(AdIDs::AppLovinId) {}

void ApplovinMainMenu::awake() {
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AppLovin, this);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::AppLovin, this);
    mediation::AdAdapters::setBanner(mediation::AdNetwork::AppLovin, this);
}

void ApplovinMainMenu::start() {
    bannershow = false;
    ApplovinMainMenu_ins = this;
    // Without a key the SDK is not set up and no receiver is registered, but the two preloads
    // below are still asked for.
    if (!SDK_KEY.empty()) {
        AppLovin::setSdkKey(SDK_KEY);
        AppLovin::initializeSdk();
        AppLovin::setTestAdsEnabled("false");
        const engine::Scene* scene = engine::SceneManager::activeScene();
        // Taken once, so registration and setEventReceiver use the same name; a later scene change
        // does not alter it.
        const std::string receiverName = scene ? scene->name() : "";
        receiver_ = std::make_shared<Receiver>(*this);
        AppLovin::registerReceiver(receiverName, receiver_);
        AppLovin::setEventReceiver(receiverName);
        AppLovin::setRewardedVideoUsername("demo_user");
    }
    AppLovin::preloadInterstitial();
    AppLovin::loadRewardedInterstitial();
}

void ApplovinMainMenu::onDestroy() {
    // awake makes the three registrations together, so the banner slot stands for all of them. If
    // another adapter holds it, they are left alone.
    if (mediation::AdAdapters::banner(mediation::AdNetwork::AppLovin) == this) {
        mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AppLovin, nullptr);
        mediation::AdAdapters::setRewarded(mediation::AdNetwork::AppLovin, nullptr);
        mediation::AdAdapters::setBanner(mediation::AdNetwork::AppLovin, nullptr);
    }
    // Checked separately because this pointer is set in start, later than the registrations.
    if (ApplovinMainMenu_ins == this) ApplovinMainMenu_ins = nullptr;
}

void ApplovinMainMenu::ShowInterstitial() {
    engine::Log::write("Showing interstitial ad");
    if (AppLovin::hasPreloadedInterstitial()) AppLovin::showInterstitial();
}

void ApplovinMainMenu::ShowRewardedInterstitial() { AppLovin::showRewardedInterstitial(); }

void ApplovinMainMenu::LoadRewardedInterstitial() { AppLovin::loadRewardedInterstitial(); }

void ApplovinMainMenu::PreloadOrShowRewardedInterstitial() {
    // One call either shows or loads. With nothing ready, the first call only starts a load, and a
    // further call after it completes shows the video.
    if (AppLovin::isIncentInterstitialReady()) {
        engine::Log::write("Showing rewarded ad...");
        IsPreloadingRewardedVideo = false;
        AppLovin::showRewardedInterstitial();
    } else {
        engine::Log::write("Preloading rewarded ad...");
        IsPreloadingRewardedVideo = true;
        AppLovin::loadRewardedInterstitial();
    }
}

void ApplovinMainMenu::ShowBanner() {
    engine::Log::write("Showing applovin banner ad");
    // Set before the SDK is asked to show, so that a load event arriving from then on is counted
    // for the banner.
    bannershow = true;
    // Any other position shows nothing.
    if (AdsUtils::BannerPos == "bottom") AppLovin::showAd(AdPosition::Center, AdPosition::Bottom);
    if (AdsUtils::BannerPos == "top") AppLovin::showAd(AdPosition::Center, AdPosition::Top);
}

void ApplovinMainMenu::hideBanner() {
    engine::Log::write("hide applovin banner ad");
    bannershow = false;
    AppLovin::hideAd();
}

void ApplovinMainMenu::onAppLovinEventReceived(const std::string& event) {
    engine::Log::write(event);
    const bool loaded = event == "LOADED", failed = event == "LOADFAILED";
    // While bannershow is true, "LOADED" sets is_ApLovinbaner to true and "LOADFAILED" sets it to
    // false; other events leave it unchanged.
    if (bannershow && (loaded || failed) && AdsMainManagerController::instance)
        AdsMainManagerController::instance->is_ApLovinbaner = loaded;
    // An event containing "REWARD" is only logged: AppLovin videos pay nothing.
    if (IsPreloadingRewardedVideo && (loaded || failed)) IsPreloadingRewardedVideo = false;
}
