/*
 * Publishes the controller through a static pointer and turns the configured order table into
 * network keys that are tried in turn. Creation registers the IronSource member as adapter for two
 * ad kinds, and destruction withdraws it. The walk offers each key to a member function passed in
 * by the caller and stops at the first that reports a show. The pointer and both events are
 * static, so they outlive a single controller and are reset together by the process-state hook.
 */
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
    // A controller created later may already have replaced the pointer, and its entry must survive
    // this one's end.
    if (instance == this) instance = nullptr;
    // The adapter table holds raw pointers into this object, so they must go before it does; the
    // interstitial entry stands for both, as awake sets them together.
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

std::vector<std::string> AdsMainManagerController::orderList(int mp_id) const {
    // The parser appends a list's entries in position order, so one pass over the table gives the
    // list in the order get_adnetworkname(mp_id, 0), (mp_id, 1), ... would, without a scan each.
    std::vector<std::string> keys;
    for (const ADNetwork& entry : MarquonAds::ni.idnetowrk.adnetwork) {
        if (entry.mp_id != mp_id) continue;
        // Positions 0, 1, 3 yield two keys: at 3 the size is still 2.
        if (entry.netowrk_adorder != int(keys.size())) break;  // a gap ends the list, as a lookup would
        keys.push_back(entry.network_adname);
    }
    return keys;
}

bool AdsMainManagerController::walkOrderList(int list, bool (AdsMainManagerController::*offer)(const std::string&)) {
    // A copy: what an offer does must not change the list being walked.
    for (const std::string& key : orderList(list))
        if ((this->*offer)(key)) return true;
    // An empty list also ends here, so callers go on to their fall-back.
    return false;
}

std::string AdsMainManagerController::Get_Native_Priority() {
    engine::Log::write(kAsterisks);
    // Without a native list this is kNoNameFound, logged and returned like a key.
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
