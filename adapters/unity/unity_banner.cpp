/*
 * Loads, shows and hides the Unity banner and reports its state to the ads manager. awake
 * registers with mediation, then start publishes the instance and initialises the SDK.
 * ShowUnityBanner starts a routine that polls the placement before asking for the banner. The
 * SDK's answers arrive in the On methods, where a show sets the manager's is_unitybanner and a
 * load error clears it.
 */
#include "adapters/unity/unity_banner.h"

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/ref.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/sandbox/unity_ads.h"
#include "sdk/ad_ids.h"

using platform::unityads::Advertisement;

UnityBanner* UnityBanner::BannerAds_ins = nullptr;

namespace {

constexpr const char* kBannerPlacement = "banner";
// A banner that becomes ready 0.6 s into the wait is noticed at about 1.0 s.
constexpr double kPollSeconds = 0.5;  // game time

const bool registered = engine::ProcessState::add([] { UnityBanner::BannerAds_ins = nullptr; });

}  // namespace

void UnityBanner::awake() { mediation::AdAdapters::setBanner(mediation::AdNetwork::UnityAds, this); }

void UnityBanner::start() {
    unitybannershow = false;
    BannerAds_ins = this;
    Advertisement::initialize(AdIDs::UnityAdID, false);
}

void UnityBanner::onDestroy() {
    // The two registrations are checked separately because they are made at different times: a
    // banner destroyed between awake and start is known to mediation but not yet in BannerAds_ins.
    if (mediation::AdAdapters::banner(mediation::AdNetwork::UnityAds) == this)
        mediation::AdAdapters::setBanner(mediation::AdNetwork::UnityAds, nullptr);
    if (BannerAds_ins == this) BannerAds_ins = nullptr;
}

void UnityBanner::LoadBanner() {
    // The SDK is static: its callbacks may arrive after this banner has gone.
    engine::Ref<UnityBanner> self(this);
    Advertisement::Banner::load(kBannerPlacement, {[self] {
                                                       if (self) self->OnLoad();
                                                   },
                                                   [self](const std::string& message) {
                                                       if (self) self->OnLoadError(message);
                                                   }});
}

void UnityBanner::ShowUnityBanner() {
    // Records the wish, not the outcome: it is true while the routine is still polling, and
    // OnBannerShow reports the actual show.
    unitybannershow = true;
    startRoutine(showWhenReady());
}

void UnityBanner::HideBanner() {
    unitybannershow = false;
    // The false argument hides the banner without destroying it, so it can be shown again.
    Advertisement::Banner::hide(false);
}

engine::Routine UnityBanner::showWhenReady() {
    while (!Advertisement::isReady(kBannerPlacement)) co_await engine::WaitSeconds{kPollSeconds};
    engine::Ref<UnityBanner> self(this);
    Advertisement::Banner::show(kBannerPlacement, {[self] {
                                                       if (self) self->OnBannerShow();
                                                   },
                                                   [self] {
                                                       if (self) self->OnBannerHide();
                                                   }});
}

void UnityBanner::OnLoad() { engine::Log::write("unityBannerLoad"); }

void UnityBanner::OnLoadError(const std::string&) {
    engine::Log::write("unityBannerLoad error");
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_unitybanner = false;
}

void UnityBanner::OnBannerShow() {
    engine::Log::write("unityBannerShow");
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_unitybanner = true;
}

void UnityBanner::OnBannerHide() { engine::Log::write("unityBannerhide"); }
