/*
 * Requests, replaces and shows one Audience Network interstitial. Each load builds a fresh SDK
 * object for the ID that the two step flags pick, and the answer comes back through the handlers
 * set on that object: a fill raises isLoaded, a failure moves the flags on and loads again.
 * Mediation's calls arrive through the private overrides in the header and end in the same methods
 * as direct calls.
 */
#include "adapters/audience/ads_fb_interstitial_controller.h"

#include "adapters/audience/id_chain.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "sdk/ad_ids.h"

AdsFBInterstitialController* AdsFBInterstitialController::instance = nullptr;

namespace {

const bool registered = engine::ProcessState::add([] { AdsFBInterstitialController::instance = nullptr; });

// The family's three IDs, custom first.
adapters::IdChain family(int selector) {
    if (selector == 2) return {AdIDs::FBInterPanel_CustomID, AdIDs::FBInterPanelID, AdIDs::FBInterPanel_AllID};
    if (selector == 1) return {AdIDs::FBInterExit_CustomID, AdIDs::FBInterExitID, AdIDs::FBInterExit_AllID};
    return {AdIDs::FBInter_CustomID, AdIDs::FBInterID, AdIDs::FBInter_AllID};
}

}  // namespace

void AdsFBInterstitialController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AudienceNetwork, this);
}

void AdsFBInterstitialController::start() {
    isLoaded = false;
    check1 = check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::onDestroy() {
    if (interstitialAd) interstitialAd->dispose();
    engine::Log::write("InterstitialAdTest was destroyed!");
    // Another adapter may have published itself since; its pointer and its registration with
    // mediation must then stay.
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AudienceNetwork, nullptr);
}

void AdsFBInterstitialController::LoadInterstitial() {
    check1 = check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::loadinterstitial() {
    if (interstitialAd) {
        engine::Log::write("DISPOSE");
        interstitialAd->dispose();
    }
    // With fb_idSelector 2 and only check1 set, family gives the panel IDs and at() picks
    // AdIDs::FBInterPanelID.
    interID = family(fb_idSelector).at(check1, check2);
    interstitialAd = std::make_unique<platform::audience::InterstitialAd>(interID);
    interstitialAd->registerWith(&object());
    // The handlers are set before loadAd, so an answer finds them in place however early it comes.
    interstitialAd->onLoaded = [this] {
        engine::Log::write("Interstitial ad loaded.");
        isLoaded = true;
        check1 = check2 = false;
    };
    interstitialAd->onFailedWithError = [this](const std::string& error) { failed(error); };
    interstitialAd->onLoggedImpression = [] { engine::Log::write("Interstitial ad logged impression."); };
    interstitialAd->onClicked = [] { engine::Log::write("Interstitial ad clicked."); };
    interstitialAd->onActivityDestroyed = [] {
        engine::Log::write("Interstitial activity destroyed without being closed first.");
        engine::Log::write("Game should resume.");
    };
    interstitialAd->loadAd();
}

void AdsFBInterstitialController::failed(const std::string& error) {
    isLoaded = false;
    engine::Log::write("Interstitial ad failed to load with error:-" + interID + "-:" + error);
    // Counted from a cleared chain, the first failure requests the plain ID and the second the all
    // ID; the third finds both flags set, so advanceChain returns false and no request follows.
    if (adapters::advanceChain(check1, check2)) loadinterstitial();
}

void AdsFBInterstitialController::ShowInterstitial() {
    if (isLoaded) {
        engine::Log::write("show fb interestitial");
        // Cleared before the show, so that mediation does not count the same ad as ready a second
        // time.
        isLoaded = false;
        check1 = check2 = false;
        interstitialAd->show();
    }
    check1 = check2 = false;
    loadinterstitial();
}
