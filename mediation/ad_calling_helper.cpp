/*
 * Turns a placement name into an interstitial load after a real-time wait. ShowAd only starts the
 * delayedCall routine and returns; the routine reads the delay, waits, and then picks the
 * controller's load operation by name. The two statics are shared across scenes and are cleared by
 * the function registered with ProcessState.
 */
#include "mediation/ad_calling_helper.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/process_state.h"
#include "mediation/adapter_contract.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/asked.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"

AdCallingHelper* AdCallingHelper::AdCallingHelper_ins = nullptr;
bool AdCallingHelper::PanelActivate = false;

namespace {

// The variable exists for its initialiser, which registers the reset during static initialisation.
const bool registered = engine::ProcessState::add([] {
    AdCallingHelper::AdCallingHelper_ins = nullptr;
    AdCallingHelper::PanelActivate = false;
});

// The configured delay as a finite decimal number of seconds; none when the text is not one.
std::optional<double> delaySeconds(const std::string& text) {
    double seconds = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::general);
    // The whole text must be the number: "2.5" gives 2.5, while "2.5s" stops early and "" is an
    // error. The isfinite test is needed because from_chars also accepts "inf" and "nan".
    if (error != std::errc() || stop != end || !std::isfinite(seconds)) return std::nullopt;
    return seconds;
}

}  // namespace

void AdCallingHelper::start() { AdCallingHelper_ins = this; }

void AdCallingHelper::onDestroy() {
    // A newer helper may already have published itself, and clearing without this test would erase
    // it.
    if (AdCallingHelper_ins == this) AdCallingHelper_ins = nullptr;
}

void AdCallingHelper::ShowAd(const std::string& order) {
    engine::Log::write("*************ShowAd**************");
    startRoutine(delayedCall(order));
}

void AdCallingHelper::HideBigBanner() {
    mediation::announceAsked("HideBigBanner");
    if (mediation::BigBannerAdapter* big = mediation::AdAdapters::bigBanner(); big && big->bigBannerExists())
        big->hideBigBanner();
    // Cleared even when no big banner is registered or its view does not exist.
    PanelActivate = false;
}

// The name is taken by value so that the routine owns its copy; a reference could dangle once
// ShowAd's caller has moved on during the wait.
engine::Routine AdCallingHelper::delayedCall(std::string order) {
    engine::Log::write("*************AdCalled**************");
    const std::optional<double> seconds = delaySeconds(AdIDs::AdDelayValue);
    if (!seconds) co_return;
    co_await engine::WaitRealSeconds{*seconds};
    engine::Log::write("*************Real Time Wait Completed**************");
    sdk::reportAdEvent("Direct Ad Calling Without Mopub");
    engine::Log::write("*************Load_Instertitial from Helper**************");
    // Looked up after the wait, since the controller may have gone or been replaced meanwhile.
    AdsMainManagerController* controller = AdsMainManagerController::instance;
    if (!controller) co_return;
    if (order == "exit") {
        controller->Load_Instertitial();
    } else if (order == "selection") {
        controller->Load_Instertitial_Selection_Ad();
    } else if (order == "gp") {
        controller->Load_Instertitial_GP_Ad();
    }
}
