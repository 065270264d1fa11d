/*
 * Turns StartApp's callbacks into the flags that mediation polls and turns mediation's calls into
 * loads and shows on StartAppWrapper. Full-page ads are loaded ahead and shown on demand, while a
 * rewarded video is shown from its own receive callback. Both kinds share the SDK's single ad
 * slot, so videoWanted_ decides what an arriving video may do. awake publishes and registers the
 * adapter, and start builds the listeners that the later requests hand over.
 */
#include "adapters/startapp/ads_startapp_ad_controller.h"

#include <utility>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "mediation/ads_main_manager_controller.h"
#include "sdk/marquon_ads.h"

using platform::startapp::AdType;
using platform::startapp::StartAppWrapper;

AdsStartappAdController* AdsStartappAdController::instance = nullptr;

namespace {

// The constant exists so that the clearing callback is registered during static initialisation.
const bool registered = engine::ProcessState::add([] { AdsStartappAdController::instance = nullptr; });

bool disabled() { return MarquonAds::AD_DisableStartApp; }

}  // namespace

// Keeps is_interstAvailable in step with the latest full-page reply, which interstitialReady
// reports to mediation.
struct AdsStartappAdController::FullPageListener : platform::startapp::AdEventListener {
    explicit FullPageListener(AdsStartappAdController& a) : adapter(a) {}
    void onReceiveAd() override {
        adapter.is_interstAvailable = true;
        engine::Log::write("Ad received");
    }
    void onFailedToReceiveAd(const std::string&) override {
        adapter.is_interstAvailable = false;
        engine::Log::write("Ad failed to receive");
    }
    AdsStartappAdController& adapter;
};

struct AdsStartappAdController::RewardedListener : platform::startapp::AdEventListener {
    explicit RewardedListener(AdsStartappAdController& a) : adapter(a) {}
    void onReceiveAd() override {
        // Reading and clearing the wish in one step lets one request show at most one video.
        // withdrawRequest clears it earlier, and the arriving video then takes the other branch.
        if (std::exchange(adapter.videoWanted_, false)) {
            StartAppWrapper::showAd();
        } else {
            // A video no longer wanted is what the SDK holds now, in place of the full-page ad: the
            // house step must not show it as an interstitial. A new full-page ad replaces it.
            adapter.is_interstAvailable = false;
            // The flag stays false until FullPageListener hears that this load has succeeded.
            adapter.request_interstad();
        }
        engine::Log::write("Ad received reward video");
    }
    void onFailedToReceiveAd(const std::string&) override { engine::Log::write("Ad failed to receive rewardvideo"); }
    AdsStartappAdController& adapter;
};

struct AdsStartappAdController::VideoListener : platform::startapp::VideoListener {
    explicit VideoListener(AdsStartappAdController& a) : adapter(a) {}
    void onVideoCompleted() override {
        adapter.is_videocomplete = true;
        // The reward hangs on completion, not on showing, and is skipped when no ad manager is
        // alive.
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->give_Reward();
        engine::Log::write("Rewarded Video Completed");
    }
    AdsStartappAdController& adapter;
};

struct AdsStartappAdController::DisplayListener : platform::startapp::AdDisplayListener {
    void adHidden() override { engine::Log::write("Ad Hidden"); }
    void adDisplayed() override { engine::Log::write("Ad Displayed"); }
    void adClicked() override { engine::Log::write("Ad Clicked"); }
};

void AdsStartappAdController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::StartApp, this);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::StartApp, this);
}

void AdsStartappAdController::start() {
    // The listeners must exist before request_interstad below, which passes fullPage_ to the SDK.
    fullPage_ = std::make_shared<FullPageListener>(*this);
    rewarded_ = std::make_shared<RewardedListener>(*this);
    video_ = std::make_shared<VideoListener>(*this);
    display_ = std::make_shared<DisplayListener>();
    StartAppWrapper::setVideoListener(video_);
    is_interstAvailable = is_videoAvailble = is_videocomplete = false;
    request_interstad();
}

void AdsStartappAdController::onDestroy() {
    // An adapter that a newer one has replaced must not clear the newer one's pointer or
    // registrations.
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::StartApp, nullptr);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::StartApp, nullptr);
}

void AdsStartappAdController::request_interstad() {
    if (!disabled()) StartAppWrapper::loadAd(AdType::FullPage, fullPage_);
}

void AdsStartappAdController::show_interestitialad() {
    if (disabled()) return;
    StartAppWrapper::showAd(display_);
    // Loads the next full-page ad straight after a show, so that one is on its way for the next
    // interstitial moment.
    request_interstad();
}

void AdsStartappAdController::request_rewardvideoad() {
    if (disabled()) return;
    // Set before the load, so that even a reply delivered during the call finds the wish in place.
    videoWanted_ = true;
    StartAppWrapper::loadAd(AdType::RewardedVideo, rewarded_);
}

void AdsStartappAdController::show_rewardad() {
    if (disabled()) return;
    StartAppWrapper::showAd(display_);
    is_videoAvailble = false;
}
