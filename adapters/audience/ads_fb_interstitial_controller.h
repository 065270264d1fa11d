// AdsFBInterstitialController: the Audience Network interstitial adapter.
//
// It keeps one interstitial request alive at a time, preloads when it starts, and walks a chain
// of three placement IDs when a request fails: the custom ID, the plain ID, the all ID of the
// family fb_idSelector names (0 default, 1 exit, 2 panel; any other value as 0), then nothing
// more until a caller starts a load again. A load that fills resets the chain. Mediation sees
// only isLoaded. It lives on the ad manager object, publishes itself in `instance` and registers
// with mediation when it is created, and survives scene loads. The SDK delivers every callback
// through this adapter's object, on the main thread.
//
//     AdsFBInterstitialController::instance->fb_idSelector = 2;   // the gameplay host
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/audience_network.h"

class AdsFBInterstitialController : public engine::Behaviour, private mediation::InterstitialAdapter {
public:
    static AdsFBInterstitialController* instance;

    // The SDK object of the current request; disposed of before the next one and on destroy.
    std::unique_ptr<platform::audience::InterstitialAd> interstitialAd;
    bool isLoaded = false;
    // The chain step: both false = custom ID, check1 only = plain ID, both = all ID.
    bool check1 = false;
    bool check2 = false;
    int fb_idSelector = 0;  // ID family: 0 default, 1 exit, 2 panel
    std::string interID;    // placement ID of the current request

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Clears the chain and loads.
    void LoadInterstitial();
    // One request at the current step.
    void loadinterstitial();
    // Shows a loaded ad, and in every case starts the next request at the custom ID.
    void ShowInterstitial();

private:
    void failed(const std::string& error);

    bool interstitialReady() const override { return isLoaded; }
    void requestInterstitial() override { LoadInterstitial(); }
    void showInterstitial() override { ShowInterstitial(); }
};
