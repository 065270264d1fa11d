// Settings of the sandbox ad networks ("networks" section of the settings file) and of the viewer
// that acts on shown ads when nobody is at the screen ("viewer" section).
//
// Per network: how often a load fills, how long it takes (real seconds: ad SDKs do not follow the
// game's time scale), and per ad unit an override, so a test can make one ID fail. A script of
// outcomes replaces chance for that network entirely. Chance draws come from one generator seeded
// here, so a run repeats exactly.
//
//     "networks": {
//       "seed": 7,
//       "admob": { "fill": 0.9, "latencyMin": 0.2, "latencyMax": 1.0,
//                  "adUnits": { "ca-app-pub-1/2": { "fill": 0 } } },
//       "audience": { "script": [ { "fill": false, "error": "No fill" }, { "fill": true } ] }
//     },
//     "viewer": { "action": "skip", "after": 2.5 }
//
// The keys ("networks" section, every one optional):
//   "seed", "rewardedVideoSeconds", "rewardType", "rewardAmount", "pixelsPerDisplayUnit",
//   "advertiserId", "nativeAd": {"advertiserName", "socialContext", "body", "sponsoredLabel",
//   "callToAction", "adChoicesLink"}, and per network ("admob", "audience", "unityads",
//   "chartboost", "startapp", "ironsource", "applovin"): "fill" 0..1, "latencyMin", "latencyMax",
//   "refetchSeconds", "supported", "noFillError", "adUnits": {id: {"fill", "latency", "failShow"}},
//   "script": [{"fill", "latency", "error"}, ...].
// The "viewer" section: "action": "close" | "complete" | "skip" | "none", "after" (seconds).
//
// Ad units of the networks without ad-unit IDs are named by kind: Unity Ads by placement ("video",
// "rewardedVideo", "banner"); Chartboost "interstitial", "rewardedVideo"; StartApp "fullpage",
// "rewardedVideo", "splash"; ironSource "interstitial", "rewardedVideo"; AppLovin "interstitial",
// "rewardedInterstitial", "banner".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.h"

namespace platform {
class JsonFields;
}

namespace platform::sandbox {

// The networks, as platform/ad_network.h describes them.
using Network = platform::AdNetwork;
inline constexpr std::size_t networkCount = adNetworkCount;
inline constexpr std::array<Network, networkCount> allNetworks = [] {
    std::array<Network, networkCount> all{};
    for (std::size_t i = 0; i < networkCount; ++i) all[i] = kAdNetworks[i].network;
    return all;
}();

// The network's key in the settings file, the call record and traces: "admob", "audience",
// "unityads", "chartboost", "startapp", "ironsource", "applovin".
constexpr std::string_view networkName(Network network) { return adNetworkInfo(network).settingsName; }

// One scripted load result, taken in order by the network's loads.
struct ScriptedLoad {
    bool fill = true;
    double latencySeconds = 0.5;    // real seconds, >= 0
    std::string error = "No fill";  // the failure text reported when fill is false
};

// What one ad unit does differently from its network. Absent values fall back to the network's.
struct AdUnitOverride {
    std::optional<double> fillProbability;  // 0..1
    std::optional<double> latencySeconds;   // exact latency, real seconds
    bool failShow = false;                  // showing an ad of this unit fails after it covered the game
};

struct NetworkSettings {
    double fillProbability = 0.8;    // 0..1, chance that a load fills
    double minLatencySeconds = 0.3;  // a load reports after a latency drawn in [min, max], real seconds
    double maxLatencySeconds = 1.5;
    // SDKs that fetch by themselves (Unity Ads placements, ironSource rewarded videos) try again
    // this long after a failed fetch, real seconds.
    double refetchSeconds = 20.0;
    bool supported = true;                // false: the SDK does not run on this device; every load fails
    std::string noFillError = "No fill";  // the failure text of a load that did not fill
    std::map<std::string, AdUnitOverride, std::less<>> adUnits;  // by ad-unit ID (see the header comment)
    std::optional<std::vector<ScriptedLoad>> script;             // when set, loads take these outcomes in order
};

// The parts of every sandbox native ad.
struct NativeAdContent {
    std::string advertiserName = "Sandbox Motors";
    std::string socialContext = "Played by 1.2 million drivers";
    std::string body = "Race the sandbox track: a test ad of the offline ad network.";
    std::string sponsoredLabel = "Sponsored";
    std::string callToAction = "Install Now";
    std::string adChoicesLink = "https://example.com/sandbox/adchoices";
};

struct SandboxSettings {
    std::uint32_t seed = 1;             // seeds the generator of every chance draw
    double rewardedVideoSeconds = 5.0;  // length of a rewarded video, real seconds (> 0)
    double pixelsPerDisplayUnit = 3.0;  // Audience Network display units: pixels per unit (> 0)
    std::string rewardType = "coins";   // what a completed rewarded video reports it earned
    int rewardAmount = 1;
    std::string advertiserId = "00000000-5a4d-b0c5-0000-000000000001";  // what ironSource reports
    NativeAdContent nativeAd;
    std::array<NetworkSettings, networkCount> networks{};  // indexed by Network

    NetworkSettings& network(Network n) { return networks[static_cast<std::size_t>(n)]; }
    const NetworkSettings& network(Network n) const { return networks[static_cast<std::size_t>(n)]; }
};

// What the scripted viewer does with a full-screen ad once it has been on screen for afterSeconds.
// Close: closes it (a rewarded video closed before its end pays nothing). Complete: watches it to
// its end, then closes it. Skip: leaves before the end. None: leaves it to a person or a test.
enum class ViewerAction { Close, Complete, Skip, None };

struct ViewerSettings {
    ViewerAction action = ViewerAction::Complete;
    double afterSeconds = 3.0;  // real seconds the ad is on screen before the viewer acts, >= 0
};

// Readers of the two sections; errors go to the reader (unknown keys, wrong types, bad ranges).
void readSandboxSettings(JsonFields& networks, SandboxSettings& out);
void readViewerSettings(JsonFields& viewer, ViewerSettings& out);

}  // namespace platform::sandbox
