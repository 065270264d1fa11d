// The sandbox Chartboost SDK: start, automatic caching, the rewarded-video-completed event, and
// caching, readiness and showing of interstitials and rewarded videos by location.
//
// Nothing caches before startWithAppId(). A cache reports nothing by itself: the ad is there
// (hasInterstitial, hasRewardedVideo) once the sandbox's latency has passed and the load filled.
// With automatic caching on, the SDK caches the next ad of a location as soon as the shown one
// has left the screen. The completed event is raised on the main thread, in a later frame.
//
//     platform::sandbox::Connection completed = Chartboost::didCompleteRewardedVideo().connect(
//         [](const CBLocation&, int reward) { ... });
//     Chartboost::cacheRewardedVideo(CBLocation::Default);
#pragma once

#include <string>
#include <string_view>

#include "platform/sandbox/signal.h"

namespace platform::chartboost {

// Where in the game an ad is shown; the game uses the default location only.
class CBLocation {
public:
    explicit CBLocation(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    static const CBLocation Default;

private:
    std::string name_;
};

class Chartboost {
public:
    static void startWithAppId(std::string_view appId, std::string_view appSignature);
    static void setAutoCacheAds(bool autoCache);

    // A rewarded video was watched to its end: its location and reward amount.
    static sandbox::Signal<const CBLocation&, int>& didCompleteRewardedVideo();

    static bool hasInterstitial(const CBLocation& location);
    static void cacheInterstitial(const CBLocation& location);
    // Shows the cached interstitial; nothing when none is cached.
    static void showInterstitial(const CBLocation& location);

    static bool hasRewardedVideo(const CBLocation& location);
    static void cacheRewardedVideo(const CBLocation& location);
    // Shows the cached rewarded video; nothing when none is cached.
    static void showRewardedVideo(const CBLocation& location);
};

}  // namespace platform::chartboost
