// The table of networks as mediation sees them: one row per network (platform/ad_network.h gives
// its key and names), saying which of the controller's three dispatchers recognise its key and
// with which per-network operation, and how the network's adapter or SDK names each operation
// mediation asks of it (for the "call <network>.<operation>" trace lines).
//
// The dispatchers (show_ADnetworks, show_VideoNetworks, show_bannerNetworks), the adapter calls
// and the config tool all read it, so a network is added by one row here, one in platform's table
// and its adapter.
//
//     const mediation::MediatedNetwork* n = mediation::mediatedNetworkByKey("fb");
//     if (n && n->interstitial) (controller.*n->interstitial)();   // show_netowrkFB()
#pragma once

#include <string_view>

#include "mediation/adapter_contract.h"

class AdsMainManagerController;

namespace mediation {

// The adapter or SDK operations behind each contract operation, as the network's own code names
// them. Empty: mediation never asks that network for it.
struct OperationNames {
    std::string_view interstitialRequest, interstitialShow;
    std::string_view rewardedRequest, rewardedShow;
    std::string_view bannerRequest, bannerShow, bannerHide, bannerHideSecond;
};

struct MediatedNetwork {
    using Show = bool (AdsMainManagerController::*)();

    AdNetwork network;
    // The per-network operation each dispatcher runs for the network's key; null: that
    // dispatcher does not recognise the key (it returns false and the walk goes on).
    Show interstitial;
    Show rewarded;
    Show banner;
    // Debug lines the interstitial and banner dispatchers write before the operation; may be empty.
    std::string_view interstitialDispatchLine;
    std::string_view bannerDispatchLine;
    bool native;  // the native placements serve the key
    OperationNames operations;
};

const MediatedNetwork& mediatedNetwork(AdNetwork network);
// The row of the network whose key is exactly `key`; null for any other text.
const MediatedNetwork* mediatedNetworkByKey(std::string_view key);
// The network's key, or for StartApp (which has none) its settings name: how traces name it.
std::string_view traceName(AdNetwork network);

}  // namespace mediation
