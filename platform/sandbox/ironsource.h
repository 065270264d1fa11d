// The sandbox ironSource SDK: start-up reports and settings, the app key start, pause and resume,
// and interstitial and rewarded-video readiness, loading and showing.
//
// After init() the SDK fetches a rewarded video by itself (again once a shown one has closed, and
// refetchSeconds after a fetch that did not fill); interstitials load when asked. Readiness
// changes on the main thread after the sandbox's latency, never inside the call. Nothing is
// reported back to the game: it asks whether an ad is ready.
#pragma once

#include <string>
#include <string_view>

namespace platform::ironsource {

class IronSource {
public:
    static void reportAppStarted();
    static void setUseClientSideCallbacks(bool use);
    static std::string getAdvertiserId();
    // Checks the SDK's integration; the sandbox's is always complete.
    static void validateIntegration();
    static void setUserId(std::string_view userId);
    static void init(std::string_view appKey);
    static void onApplicationPause(bool paused);

    static bool isInterstitialReady();
    static void loadInterstitial();
    // Shows the loaded interstitial; nothing when none has loaded.
    static void showInterstitial();

    static bool isRewardedVideoAvailable();
    // Shows the available rewarded video; nothing when none is available.
    static void showRewardedVideo();
};

}  // namespace platform::ironsource
