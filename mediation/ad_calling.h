// AdCalling: the one call a screen makes to ask for an interstitial by placement name.
//
//     AdCalling::showAd("gp");   // "selection", "gp" or "exit"
//
// It reports the ad event "Direct Ad Calling Without Mopub" and hands the placement to the
// scene's AdCallingHelper, which waits the configured delay in real time first. Any other
// placement name asks for no interstitial. The caller is never told whether an ad was shown.
#pragma once

#include <string>

class AdCalling {
public:
    static void showAd(const std::string& order);
};
