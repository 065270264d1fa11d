// Adapter calls: how mediation code asks a network something through the adapter contract.
//
// Each function finds the network's registered adapter for the kind (mediation/adapter_contract.h)
// and answers "not ready" / does nothing when there is none; every network takes this one path.
// Every request, show and hide that reaches an adapter is announced first as the trace line "call
// <network>.<operation>" of kind "mediation", with the operation named as the network's adapter or SDK names it
// ("call fb.loadinterstitial", "call admob.show_interestitial", "call startapp.request_interstad"),
// so traces and the config tool's simulation show what mediation asked of whom. Readiness tests
// are not announced.
#pragma once

#include "mediation/adapter_contract.h"

namespace mediation::calls {

bool interstitialReady(AdNetwork network);
void requestInterstitial(AdNetwork network);
void showInterstitial(AdNetwork network);

bool rewardedReady(AdNetwork network);
void requestRewarded(AdNetwork network);
void showRewarded(AdNetwork network);
// Withdraws the network's rewarded request still on its way (not announced: nothing is asked of
// the network's SDK).
void withdrawRewarded(AdNetwork network);

bool bannerShowing(AdNetwork network);
void requestBanner(AdNetwork network);
void showBanner(AdNetwork network);
void hideBanner(AdNetwork network);

}  // namespace mediation::calls
