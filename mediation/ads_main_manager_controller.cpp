#include "mediation/ads_main_manager_controller.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "sdk/marquon_ads.h"

AdsMainManagerController* AdsMainManagerController::instance = nullptr;
engine::Event<> AdsMainManagerController::crossbtn;
engine::Event<> AdsMainManagerController::videocomplete;

namespace {

constexpr std::string_view kAsterisks = "**********************************";  // 34

const bool registered = engine::ProcessState::add([] {
    AdsMainManagerController::instance = nullptr;
    AdsMainManagerController::crossbtn.clear();
    AdsMainManagerController::videocomplete.clear();
});

}  // namespace

void AdsMainManagerController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::IronSource, &ironSource_);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::IronSource, &ironSource_);
}

void AdsMainManagerController::start() {
    is_nativebanercheck = false;
    is_facebookbaner = false;
    is_admobbaner = false;
    is_ApLovinbaner = false;
    is_unitybanner = false;
}

void AdsMainManagerController::onDestroy() {
    if (instance == this) instance = nullptr;
    if (mediation::AdAdapters::interstitial(mediation::AdNetwork::IronSource) == &ironSource_) {
        mediation::AdAdapters::setInterstitial(mediation::AdNetwork::IronSource, nullptr);
        mediation::AdAdapters::setRewarded(mediation::AdNetwork::IronSource, nullptr);
    }
}

std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) const {
    for (const ADNetwork& entry : MarquonAds::ni.idnetowrk.adnetwork)
        if (entry.mp_id == mp_id && entry.netowrk_adorder == order) return entry.network_adname;
    return std::string(kNoNameFound);
}

bool AdsMainManagerController::walkOrderList(int list, bool (AdsMainManagerController::*offer)(const std::string&)) {
    std::string key = get_adnetworkname(list, 0);
    for (int position = 0; key != kNoNameFound; key = get_adnetworkname(list, ++position))
        if ((this->*offer)(key)) return true;
    return false;
}

std::string AdsMainManagerController::Get_Native_Priority() {
    engine::Log::write(kAsterisks);
    std::string key = get_adnetworkname(kNativeList, 0);
    engine::Log::write(std::string(kAsterisks) + key);
    return key;
}

void AdsMainManagerController::raise_fullinster_crossbtn_Event() {
    if (crossbtn.count() > 0) crossbtn.raise();
}

void AdsMainManagerController::removeall_rewardevent() { videocomplete.clear(); }

engine::Event<>::Token AdsMainManagerController::add_videocomplete(std::function<void()> handler) {
    return videocomplete.subscribe(std::move(handler));
}
