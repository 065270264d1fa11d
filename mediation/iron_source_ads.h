// IronSourceAds: ironSource as mediation reaches it. The network has no adapter of its own in the
// game (adapters/ironsource only starts the SDK), so mediation owns this small one and registers
// it like any other: readiness, the interstitial load and both shows are the SDK's own calls.
// Rewarded videos fetch by themselves, so a rewarded request does nothing.
//
// The mediation controller holds one and registers it while it lives.
#pragma once

#include "mediation/adapter_contract.h"

namespace mediation {

class IronSourceAds final : public InterstitialAdapter, public RewardedAdapter {
public:
    bool interstitialReady() const override;
    void requestInterstitial() override;
    void showInterstitial() override;

    bool rewardedReady() const override;
    void requestRewarded() override {}
    void showRewarded() override;
};

}  // namespace mediation
