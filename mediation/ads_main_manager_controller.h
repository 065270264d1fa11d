// AdsMainManagerController: the mediation controller, the one entry point through which every
// scene asks for an ad.
//
// It lives on the ad manager object that the boot creates once (adapters/ad_manager_template.h),
// publishes itself in `instance` when it is created and survives every scene load. For each ad
// kind it decides which network is asked, in which order, and what happens when none can serve:
// interstitials by placement ("selection", "gp", "exit", reached through AdCalling), rewarded
// videos, banners, and the first network of the native order. It reads the configuration
// (MarquonAds flags and the order table `ni`) afresh at every call and reaches the networks only
// through the adapter contract (mediation/adapter_contract.h) and the house sources
// (mediation/house_ad_sources.h). Every counter starts afresh at each launch; nothing is
// persisted. Main thread only.
//
//     AdsMainManagerController::instance->Load_Banner_Ad();
//     auto token = AdsMainManagerController::crossbtn.subscribe([] { ... });
//
// The road of one interstitial ("gp", the round robin off, AdMob first in order list 1):
//
//     AdCalling::showAd("gp")                              mediation/ad_calling.h
//       -> AdCallingHelper::ShowAd: a routine waits AdIDs::AdDelayValue real seconds
//       -> instance->Load_Instertitial_GP_Ad()
//            orderedInterstitialWalk(kGpList), up to three passes over the list's keys:
//              show_ADnetworks("admob")                  the network table, ad_networks.h
//                -> show_netowrkAdmob()
//                     calls::interstitialReady(AdMob)      adapter_calls.h; the adapter
//                       -> InterstitialAdapter::interstitialReady()   registered in awake
//                     not ready: calls::requestInterstitial(AdMob) -> Request_AdmobInterestitial()
//                            -> the SDK loads; its handler sets check_interestitialAdmob later
//                            -> false: the walk goes on to the next key
//                     ready: reportAdEvent("ADShow Admob"), calls::showInterstitial(AdMob)
//                            -> show_interestitial(): the SDK shows, the next load starts
//                            -> true: the call ends
//            nothing showed: Load_BuitinInstertitial_real(), the house fall-back (StartApp,
//            the GIF screen, the full-screen house ad, whichever is available next)
//       a house screen, once closed, raises crossbtn and the scene hosts bring a banner back.
//
// Nothing travels back to the caller: readiness is the only answer an adapter gives, and it
// comes from the adapter's own state, which the SDK's callbacks keep current.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "mediation/adapter_contract.h"
#include "mediation/iron_source_ads.h"
#include "sdk/config_tables.h"

class AdsMainManagerController : public engine::Behaviour {
public:
    // Order-list numbers (mp_id of MarquonAds::ni), from the placements of sdk/config_tables.h.
    static constexpr int kSelectionList = sdk::mpIdOf(sdk::Placement::Selection);
    static constexpr int kGpList = sdk::mpIdOf(sdk::Placement::Gp);
    static constexpr int kExitList = sdk::mpIdOf(sdk::Placement::Exit);
    static constexpr int kBannerList = sdk::mpIdOf(sdk::Placement::Banner);
    static constexpr int kRewardVideoList = sdk::mpIdOf(sdk::Placement::RewardVideo);
    static constexpr int kNativeList = sdk::mpIdOf(sdk::Placement::Native);

    // The answer of get_adnetworkname when there is no such entry.
    static constexpr std::string_view kNoNameFound = "no_namefound";

    // The live controller; null until one is created.
    static AdsMainManagerController* instance;
    // Raised when a house ad screen closes (the scene hosts bring their banner back).
    static engine::Event<> crossbtn;
    // Raised by give_Reward when a rewarded video has earned its reward.
    static engine::Event<> videocomplete;

    int total_AdNetwork = 6;   // slots of the interstitial round robin
    int count_Network = 0;     // interstitial round-robin position, shared by the three placements
    int max_attempt = 0;       // failed slots in the current round-robin run
    int total_attempt = 12;    // failed slots after which the round robin gives up
    int lastattempt = 0;       // next house source: 0 StartApp, 1 GIF, 2 full-screen, 3 wrap-around
    int countlastattempt = 0;  // house sources tried in the current fall-back run
    int lasttotalattempt = 6;  // house sources after which the fall-back gives up
    int ban_attempt = 0;       // banner round-robin step: 0 AdMob, 1 Audience Network, 2 AppLovin

    // Banner state kept by the adapters (and the native placements for is_nativebanercheck).
    bool is_admobbaner = false;        // the AdMob normal banner is loaded
    bool is_facebookbaner = false;     // the Audience Network banner is loaded
    bool is_ApLovinbaner = false;      // the AppLovin banner is loaded
    bool is_unitybanner = false;       // the Unity Ads banner has been shown
    bool is_nativebanercheck = false;  // a native ad occupies the screen

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The key at position `order` of order list `mp_id`, in table order; "no_namefound" when
    // there is none.
    std::string get_adnetworkname(int mp_id, int order) const;
    // The keys of order list `mp_id` in position order: what get_adnetworkname gives for positions
    // 0, 1, ... up to the first "no_namefound", in one pass over the table.
    std::vector<std::string> orderList(int mp_id) const;
    // The first key of the native order list, announced between two lines of asterisks.
    std::string Get_Native_Priority();

    // Raises crossbtn (no sender, no arguments) when it has subscribers.
    static void raise_fullinster_crossbtn_Event();
    // Drops every videocomplete subscriber.
    static void removeall_rewardevent();
    // Subscribes a handler to videocomplete.
    static engine::Event<>::Token add_videocomplete(std::function<void()> handler);

    // ---- Interstitials: the three placements, the dispatcher and the per-network steps. Each
    // per-network step returns true when it has just shown an ad.
    void Load_Instertitial_Selection_Ad();
    void Load_Instertitial_GP_Ad();
    void Load_Instertitial();
    bool show_ADnetworks(const std::string& adnetwork_Name);
    bool show_netowrkAdmob();
    bool show_netowrkFB();
    bool show_netowrkUnityAd();
    bool show_netowrkChartboostAd();
    bool show_netowrkIronSource();
    bool show_netowrkApplovin();
    // The house fall-back: StartApp, the GIF screen and the full-screen house ad in turn.
    void Load_BuitinInstertitial_real();

    // ---- Rewarded videos. Success is signalled later through videocomplete.
    void loadReward_VideoAd();
    void Load_RewardedVideoAd();
    void Request_RewardedVideoAd();
    void Load_BuiltinVideo();
    void give_Reward();
    bool show_VideoNetworks(const std::string& adnetwork_Name);
    bool show_netowrk_video_Admob();
    bool show_netowrk_video_FB();
    bool show_netowrk_video_UnityAd();
    bool show_netowrk_video_Chartboost();
    bool show_netowrk_video_IronSource();
    bool show_netowrk_video_Applovin();

    // ---- Banners.
    void Load_Banner_Ad();
    void hide_Banner();
    void Load_Buitin_Banner();
    bool show_bannerNetworks(const std::string& adnetwork_Name);
    bool show_netowrk_banner_Admob();
    bool show_netowrk_banner_FB();
    bool show_netowrk_banner_ApLovin();
    bool show_netowrk_banner_Unity();

private:
    // Offers the keys of order list `list`, in table order, to `offer` until it shows an ad; true
    // when one did.
    bool walkOrderList(int list, bool (AdsMainManagerController::*offer)(const std::string&));
    void runInterstitialPlacement(int list, bool exitRing);
    void orderedInterstitialWalk(int list);
    // One sweep of the ring from the current slot; true when the call has finished.
    bool roundRobinSweep(bool exitRing);
    // One slot of a ring; `network` is none for the empty slot of the exit ring.
    bool handleRoundRobinSlot(const mediation::AdNetwork* network, std::string_view event);
    // The give-up test of the round robin; true when it gave up (and ran the house fall-back).
    bool roundRobinGaveUp();
    // One step of the rewarded cascades: shows when ready (true), else asks for a load.
    bool rewardedStep(mediation::AdNetwork network, std::string_view event);

    mediation::IronSourceAds ironSource_;  // registered while the controller lives
};
