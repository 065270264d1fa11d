/*
 * Requests, shows and hides the AdMob ads, keeping the SDK objects in static slots and the
 * readiness flags on the adapter. A banner or interstitial request returns early if its flag says
 * one is loaded; otherwise it retires the old object, creates a new one, attaches handlers and
 * loads. The handlers later set or clear the flag that the show methods and the next request read.
 * Rewarded video differs in reusing one SDK-owned object, whose handlers are attached once, and
 * native views have neither handlers nor flags. awake registers the adapter with mediation, start
 * begins the preloads, and onDestroy undoes the registrations and retires the views.
 */
#include "adapters/admob/ads_manager_main_menu.h"

#include <optional>
#include <string>

#include "adapters/admob/admob_native_fallback.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/ref.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "mediation/asked.h"
#include "sdk/ad_ids.h"
#include "sdk/marquon_ads.h"

using platform::admob::AdPosition;
using platform::admob::AdRequest;
using platform::admob::AdSize;
using platform::admob::BannerView;
using platform::admob::InterstitialAd;
using platform::admob::NativeExpressAdView;
using platform::admob::RewardBasedVideoAd;

AdsManagerMainMenu* AdsManagerMainMenu::instance = nullptr;
// These slots are shared by all adapters while the check flags belong to one adapter. A new
// adapter starts with its flags false, so its first request replaces a view that an earlier
// adapter loaded.
std::unique_ptr<BannerView> AdsManagerMainMenu::bannerView;
std::unique_ptr<BannerView> AdsManagerMainMenu::nml_bannerView;
std::unique_ptr<BannerView> AdsManagerMainMenu::big_bannerView;
std::unique_ptr<InterstitialAd> AdsManagerMainMenu::InterstitialView;
std::unique_ptr<NativeExpressAdView> AdsManagerMainMenu::nativeExpressAdView;
// Points at the SDK's own object, so it is only ever set to null here, not destroyed.
RewardBasedVideoAd* AdsManagerMainMenu::rewardBasedVideo = nullptr;
bool AdsManagerMainMenu::IsBigBannerShowing = false;

namespace {

// Sizes of the native express views, display units.
constexpr AdSize kNativeSize{300, 250, false};
constexpr AdSize kNativeLargeSize{320, 320, false};
constexpr AdSize kNativeSmallSize{320, 150, false};

// Read afresh on each call, so a change of AdmobFill takes effect at the next operation.
bool gated() { return !MarquonAds::AdmobFill; }

AdRequest emptyRequest() { return AdRequest::Builder().build(); }

// Destroys an SDK object now (off the screen, no more handler calls) and frees it in a later
// frame: a new request may come from inside one of the object's own handlers.
template <typename T>
void retire(std::unique_ptr<T>& object) {
    if (!object) return;
    object->destroy();
    // The move leaves the slot null, so the caller can fill it at once. A shared_ptr is used
    // because a closure holding it can be copied, which one holding a unique_ptr cannot.
    std::shared_ptr<T> gone(std::move(object));
    // The posted closure does nothing but hold the last reference, and the object is freed with
    // it. For example, interstitialFailed runs inside the interstitial's own failure handler and
    // requests again; freeing the object there would destroy the handler while it is still
    // running.
    engine::MainThread::post([gone] {});
}

// Covers the five slots this adapter owns; rewardBasedVideo is left out because the SDK owns that
// object.
void retireAll() {
    retire(AdsManagerMainMenu::bannerView);
    retire(AdsManagerMainMenu::nml_bannerView);
    retire(AdsManagerMainMenu::big_bannerView);
    retire(AdsManagerMainMenu::InterstitialView);
    retire(AdsManagerMainMenu::nativeExpressAdView);
}

// The constant exists for its initialiser, which registers this reset during static
// initialisation. The callback must cover every static member of the class, or a value would
// outlive the state it belongs to.
const bool registered = engine::ProcessState::add([] {
    AdsManagerMainMenu::instance = nullptr;
    retireAll();
    AdsManagerMainMenu::rewardBasedVideo = nullptr;
    AdsManagerMainMenu::IsBigBannerShowing = false;
});

// Positions of the smart, normal and native express views by AdsUtils::BannerPos; none for a
// value that is not listed.
std::optional<AdPosition> bannerPosition() {
    // The match is exact and case-sensitive: "top" gives AdPosition::Top, while "Top" gives none
    // and the caller then makes no request.
    if (AdsUtils::BannerPos == "bottom") return AdPosition::Bottom;
    if (AdsUtils::BannerPos == "top") return AdPosition::Top;
    return std::nullopt;
}

// Position of the big banner by AdsUtils::BigBannerPos.
std::optional<AdPosition> bigBannerPosition() {
    if (AdsUtils::BigBannerPos == "left") return AdPosition::TopLeft;
    if (AdsUtils::BigBannerPos == "right") return AdPosition::TopRight;
    return std::nullopt;
}

// A handler for one of the SDK's views: it runs `body` on the adapter while the adapter lives and
// does nothing once it has gone. The views are shared by every adapter (a second ad manager's
// adapter may have made them), so no handler may hold a bare adapter.
template <typename Body>
auto whileAlive(AdsManagerMainMenu* adapter, Body body) {
    // The generic argument list lets one wrapper serve handlers with and without parameters; a
    // load failure passes its message on to body, a load success passes nothing.
    return [self = engine::Ref<AdsManagerMainMenu>(adapter), body](const auto&... args) {
        if (self) body(*self, args...);
    };
}

void hideMediatedBanners() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->hide_Banner();
}

}  // namespace

void AdsManagerMainMenu::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AdMob, this);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::AdMob, this);
    mediation::AdAdapters::setBanner(mediation::AdNetwork::AdMob, this);
    mediation::AdAdapters::setBigBanner(this);
    sdk::AdmobBannerSeam::live.publish(this);
}

void AdsManagerMainMenu::start() {
    // The flags are cleared before the requests because the interstitial and rewarded requests
    // return early while theirs is set. With is_admobban_show false, the normal banner preloaded
    // below is hidden as soon as it loads.
    is_admobban_show = false;
    check_interestitialAdmob = false;
    check_VideoAdmob = false;
    request_rewardvideo();
    // With both selectors true the preload goes straight to AdmobInterID, and a failure there ends
    // the chain.
    check1 = check2 = true;
    Request_AdmobInterestitial();
    request_normal_banner();
}

void AdsManagerMainMenu::onDestroy() {
    // If a second adapter has taken over instance, the registrations and the shared views are no
    // longer this one's to clear, so destroying the older adapter must leave them alone.
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AdMob, nullptr);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::AdMob, nullptr);
    mediation::AdAdapters::setBanner(mediation::AdNetwork::AdMob, nullptr);
    mediation::AdAdapters::setBigBanner(nullptr);
    sdk::AdmobBannerSeam::live.withdraw(this);
    retireAll();
}

// ---- Interstitial --------------------------------------------------------------------------

void AdsManagerMainMenu::Request_AdmobInterestitial() {
    // Only a loaded ad stops a new request. One still loading has its flag false, so a repeated
    // call retires it and starts again.
    if (gated() || check_interestitialAdmob) return;
    retire(InterstitialView);
    const std::string& adUnit = !check1   ? AdIDs::AdmobInter_CustomID
                                : !check2 ? AdIDs::AdmobInter_HighID
                                          : AdIDs::AdmobInterID;
    InterstitialView = std::make_unique<InterstitialAd>(adUnit);
    InterstitialView->onAdLoaded = whileAlive(this, [](AdsManagerMainMenu& a) {
        a.check_interestitialAdmob = true;
        engine::Log::write("Interstitial_HandleAdLoaded event received.");
    });
    InterstitialView->onAdFailedToLoad =
        whileAlive(this, [](AdsManagerMainMenu& a, const std::string&) { a.interstitialFailed(); });
    InterstitialView->onAdOpening = whileAlive(this, [](AdsManagerMainMenu& a) {
        a.check_interestitialAdmob = false;
        engine::Log::write("Interestital_HandleAdClosing event received");
    });
    InterstitialView->onAdClosed = [] { engine::Log::write("Interstitial_HandleAdClosed event received"); };
    InterstitialView->loadAd(emptyRequest());
}

// The failure chain: a request that began with a selector false tries the next ad unit at once;
// one that failed on AdmobInterID stops until a caller starts a new request.
void AdsManagerMainMenu::interstitialFailed() {
    // Starting with both selectors false, a failure on AdmobInter_CustomID sets check1 and tries
    // AdmobInter_HighID, a second failure sets check2 and tries AdmobInterID, and a third stops:
    // three loads at most. The loaded flag must be false before the retry, since the request
    // returns early while it is set.
    check_interestitialAdmob = false;
    if (!check1) {
        check1 = true;
        Request_AdmobInterestitial();
    } else if (!check2) {
        check2 = true;
        Request_AdmobInterestitial();
    }
}

void AdsManagerMainMenu::request_interestitial() {
    // Skips the custom and high ad units, so a failure of this request is not retried.
    check1 = check2 = true;
    Request_AdmobInterestitial();
}

void AdsManagerMainMenu::requestInterstitial() { request_interestitial(); }

void AdsManagerMainMenu::show_interestitial() {
    engine::Log::write("show Admob interestitial");
    // When nothing is loaded this neither shows nor requests; the caller has to ask for a load
    // itself.
    if (!check_interestitialAdmob) return;
    if (InterstitialView) InterstitialView->show();
    // Must be cleared before the request below, which would otherwise take the ad just used for
    // one still waiting and load nothing.
    check_interestitialAdmob = false;
    check1 = check2 = true;
    Request_AdmobInterestitial();
}

// ---- Rewarded video ------------------------------------------------------------------------

void AdsManagerMainMenu::request_rewardvideo() {
    if (gated() || check_VideoAdmob) return;
    rewardBasedVideo = &RewardBasedVideoAd::instance();
    // The shared object outlives single requests, so connecting on every request would pile up
    // handlers: after three requests, one watched video would call give_Reward three times.
    if (!rewardedHandlersAttached_) {
        rewardedHandlersAttached_ = true;
        rewardedLoaded_ = rewardBasedVideo->onAdLoaded.connect([this] {
            engine::Log::write("onvideo load");
            check_VideoAdmob = true;
        });
        rewardedFailed_ = rewardBasedVideo->onAdFailedToLoad.connect([this](const std::string&) {
            engine::Log::write("onvideo failedtoload");
            check_VideoAdmob = false;
        });
        rewardedOpening_ = rewardBasedVideo->onAdOpening.connect([] { engine::Log::write("onvideo adopened"); });
        // The reward type and amount the SDK reports are not used: the subscriber decides.
        rewardedRewarded_ = rewardBasedVideo->onAdRewarded.connect([](const platform::admob::Reward&) {
            engine::Log::write("onvideo give reward");
            // The reward reaches the game through the controller; with no live controller the
            // event is only logged.
            if (AdsMainManagerController::instance) AdsMainManagerController::instance->give_Reward();
        });
    }
    rewardBasedVideo->loadAd(emptyRequest(), AdIDs::AdmobVideoID);
}

void AdsManagerMainMenu::showrewardvideo() {
    // Availability is asked of the SDK object rather than read from check_VideoAdmob. It is also
    // false while rewardBasedVideo is null, which makes the call below valid before any request
    // has been made.
    if (gated() || !getisrewardvideoavailable()) return;
    rewardBasedVideo->show();
    // Lets the next request_rewardvideo load again; unlike show_interestitial, this method does
    // not request the next ad itself.
    check_VideoAdmob = false;
}

bool AdsManagerMainMenu::getisrewardvideoavailable() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

// ---- Normal banner -------------------------------------------------------------------------

void AdsManagerMainMenu::request_normal_banner() {
    if (gated()) return;
    // After the first load a request amounts to a show: the preload made by start loads hidden,
    // and the next request makes that same view visible.
    if (checknormalbanner) {
        show_normal_banner();
        return;
    }
    engine::Log::write("request to normal banner");
    retire(nml_bannerView);
    const std::optional<AdPosition> position = bannerPosition();
    // The old view has already been retired, so an unlisted position leaves the slot null and
    // nothing is requested.
    if (!position) return;
    nml_bannerView = std::make_unique<BannerView>(AdIDs::AdmobNormalBannerID, AdSize::Banner, *position);
    nml_bannerView->onAdLoaded = whileAlive(this, [](AdsManagerMainMenu& a) {
        a.checknormalbanner = true;
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_admobbaner = true;
        // A banner that loads without having been shown stays hidden. On a later load event of a
        // banner already shown, is_admobban_show is true and it stays on screen.
        if (!a.is_admobban_show) a.hide_normal_banner();
        engine::Log::write("HandleAdLoaded event received.");
    });
    nml_bannerView->onAdFailedToLoad = whileAlive(this, [](AdsManagerMainMenu& a, const std::string& message) {
        a.checknormalbanner = false;
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_admobbaner = false;
        // Also clears is_admobban_show, so mediation's bannerShowing stops reporting this banner.
        a.hide_normal_banner();
        engine::Log::write("HandleFailedToReceiveAd event received with message: " + message);
    });
    nml_bannerView->onAdClosed = [] { engine::Log::write("HandleAdClosed event received"); };
    nml_bannerView->onAdLeavingApplication = [] { engine::Log::write("HandleAdLeftApplication event received"); };
    nml_bannerView->loadAd(emptyRequest());
}

void AdsManagerMainMenu::show_normal_banner() {
    // A show before the load has finished is not remembered: it returns before is_admobban_show is
    // set, so the banner still loads hidden.
    if (gated() || !checknormalbanner) return;
    is_admobban_show = true;
    if (nml_bannerView) nml_bannerView->show();
}

void AdsManagerMainMenu::hide_normal_banner() {
    if (gated()) return;
    is_admobban_show = false;
    if (nml_bannerView) nml_bannerView->hide();
}

// Mediation's hide covers the smart banner as well as the normal one, although mediation's show
// and request act on the normal banner alone.
void AdsManagerMainMenu::hideBanner() {
    hide_normal_banner();
    hidebanner();
}

// ---- Smart banner --------------------------------------------------------------------------

void AdsManagerMainMenu::request_smart_banner() {
    // Announced ahead of the gate, so the call is reported even when AdMob serves nothing.
    mediation::announceAsked("request_smart_banner");
    if (gated()) return;
    if (checksmartbanner) {
        showsmartbanner();
        return;
    }
    engine::Log::write("request to smart banner");
    retire(bannerView);
    const std::optional<AdPosition> position = bannerPosition();
    if (!position) return;
    bannerView = std::make_unique<BannerView>(AdIDs::AdmobBannerID, AdSize::SmartBanner, *position);
    bannerView->onAdLoaded = whileAlive(this, [](AdsManagerMainMenu& a) {
        // Unlike the normal banner, nothing hides this view after loading; the flag only makes
        // later requests show it instead of loading again.
        a.checksmartbanner = true;
        engine::Log::write("HandleAdLoaded event received.");
    });
    // A failure leaves checksmartbanner as it was.
    bannerView->onAdFailedToLoad = [](const std::string& message) {
        engine::Log::write("HandleFailedToReceiveAd event received with message: " + message);
    };
    bannerView->onAdClosed = [] { engine::Log::write("HandleAdClosed event received"); };
    bannerView->onAdLeavingApplication = [] { engine::Log::write("HandleAdLeftApplication event received"); };
    bannerView->loadAd(emptyRequest());
}

void AdsManagerMainMenu::showsmartbanner() {
    if (gated() || !checksmartbanner || !bannerView) return;
    bannerView->show();
}

void AdsManagerMainMenu::hidebanner() {
    // Announced even when the gate is closed or no smart banner exists, and therefore also on each
    // hideBanner from mediation.
    mediation::announceAsked("hidebanner");
    if (gated() || !bannerView) return;
    bannerView->hide();
}

// ---- Big banner ----------------------------------------------------------------------------

void AdsManagerMainMenu::request_Big_banner() {
    if (gated()) return;
    if (checkbigbanner) {
        show_Big_banner();
        return;
    }
    engine::Log::write("request to big banner");
    retire(big_bannerView);
    const std::optional<AdPosition> position = bigBannerPosition();
    if (!position) return;
    big_bannerView = std::make_unique<BannerView>(AdIDs::AdmobBigBannerID, AdSize::MediumRectangle, *position);
    big_bannerView->onAdLoaded = whileAlive(this, [](AdsManagerMainMenu& a) {
        // The loaded big banner takes the place of the mediated banners, so they are hidden here
        // as well as in show_Big_banner.
        a.checkbigbanner = true;
        IsBigBannerShowing = true;
        hideMediatedBanners();
        engine::Log::write("BigHandleAdLoaded event received.");
    });
    big_bannerView->onAdFailedToLoad =
        whileAlive(this, [](AdsManagerMainMenu& a, const std::string& message) { a.bigBannerFailed(message); });
    big_bannerView->onAdClosed = [] { engine::Log::write("BigHandleAdClosed event received"); };
    big_bannerView->onAdLeavingApplication = [] { engine::Log::write("BigHandleAdLeftApplication event received"); };
    big_bannerView->loadAd(emptyRequest());
}

void AdsManagerMainMenu::bigBannerFailed(const std::string& message) {
    checkbigbanner = false;
    if (adapters::AdmobNativeFallback* natives = adapters::AdmobNativeFallback::live.get()) {
        // The failure is recorded before either fall-back starts, so both begin with it already
        // set.
        natives->setAdmobFail(true);
        if (natives->audienceFailed()) {
            natives->showGif();
        } else {
            // The routine's code belongs to the placements, but it is started on this adapter.
            startRoutine(natives->ReadyToNative());
        }
    }
    engine::Log::write("BigHandleFailedToReceiveAd event received with message: " + message);
}

void AdsManagerMainMenu::show_Big_banner() {
    // Set before the load check, so the wish to show is recorded even when no big banner is ready.
    // The mediated banners are hidden only when there is a loaded one to replace them.
    IsBigBannerShowing = true;
    if (!checkbigbanner) return;
    hideMediatedBanners();
    if (big_bannerView) big_bannerView->show();
}

// Leaves IsBigBannerShowing and checkbigbanner unchanged, so a later request shows the same view
// again without a new load.
void AdsManagerMainMenu::hide_Big_banner() {
    engine::Log::write("hide big banner");
    if (big_bannerView) big_bannerView->hide();
}

// ---- Native express ------------------------------------------------------------------------

void AdsManagerMainMenu::request_nativead() {
    // There is no loaded flag for native views, so every ungated call replaces the current one.
    // The three sizes share one slot: requesting the large view retires a normal one.
    if (gated()) return;
    retire(nativeExpressAdView);
    const std::optional<AdPosition> position = bannerPosition();
    if (!position) return;
    nativeExpressAdView = std::make_unique<NativeExpressAdView>(AdIDs::AdmobNative, kNativeSize, *position);
    nativeExpressAdView->loadAd(emptyRequest());
}

void AdsManagerMainMenu::request_nativead_large() {
    if (gated()) return;
    retire(nativeExpressAdView);
    const std::optional<AdPosition> position = bannerPosition();
    if (!position) return;
    nativeExpressAdView = std::make_unique<NativeExpressAdView>(AdIDs::AdmobNative, kNativeLargeSize, *position);
    nativeExpressAdView->loadAd(emptyRequest());
}

// The caller chooses the position, so BannerPos plays no part and there is no early return for an
// unlisted value.
void AdsManagerMainMenu::request_nativead_small(AdPosition position) {
    retire(nativeExpressAdView);
    nativeExpressAdView = std::make_unique<NativeExpressAdView>("", kNativeSmallSize, position);
    nativeExpressAdView->loadAd(emptyRequest());
}

void AdsManagerMainMenu::destroy_nativead() {
    if (gated()) return;
    // Calling this twice is harmless, because retire leaves the slot null and ignores a null slot.
    retire(nativeExpressAdView);
}
