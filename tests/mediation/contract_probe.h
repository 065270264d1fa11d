// Probes: a registration in the adapter contract, in place of a network's adapter, whose
// readiness the test sets and whose requests and shows are only counted. Used where a test of
// mediation's own counters needs a readiness the sandbox reaches only slowly (the Unity Ads slot,
// the StartApp source, the Audience Network banner); everything else runs on the real adapters
// over the sandbox.
#pragma once

#include "mediation/adapter_contract.h"

namespace mediation_test {

struct InterstitialProbe : mediation::InterstitialAdapter {
    explicit InterstitialProbe(mediation::AdNetwork network) : network(network) {
        mediation::AdAdapters::setInterstitial(network, this);
    }
    ~InterstitialProbe() override { mediation::AdAdapters::setInterstitial(network, nullptr); }

    bool interstitialReady() const override { return ready; }
    void requestInterstitial() override { ++requests; }
    void showInterstitial() override {
        ++shows;
        ready = false;
    }

    mediation::AdNetwork network;
    bool ready = false;
    int requests = 0;
    int shows = 0;
};

struct BannerProbe : mediation::BannerAdapter {
    explicit BannerProbe(mediation::AdNetwork network) : network(network) {
        mediation::AdAdapters::setBanner(network, this);
    }
    ~BannerProbe() override { mediation::AdAdapters::setBanner(network, nullptr); }

    bool bannerShowing() const override { return showing; }
    void requestBanner() override { ++requests; }
    void showBanner() override { showing = true; }
    void hideBanner() override {
        ++hides;
        showing = false;
    }

    mediation::AdNetwork network;
    bool showing = false;
    int requests = 0;
    int hides = 0;
};

}  // namespace mediation_test
