/*
 * Keeps a cached flag and a pending load for each pair of ad kind and location, in state shared by
 * the whole process. cache() starts a load whose outcome sets the flag, has() reads it, and show()
 * clears it before handing the ad to the screen. When the ad closes or fails to show, the screen's
 * hooks call cache() again if automatic caching is on. The public methods for interstitials and
 * rewarded videos are thin entries into these three functions.
 */
#include "platform/sandbox/chartboost.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"

namespace platform::chartboost {

using sandbox::AdEventKind;
using sandbox::AdKind;
using sandbox::AdRecord;
using sandbox::LoadOutcome;
using sandbox::Network;

// Locations are told apart by name, so any CBLocation named Default reaches the same slots as this
// one.
const CBLocation CBLocation::Default("Default");

namespace {

constexpr Network chartboost = Network::Chartboost;

struct Slot {
    bool cached = false;
    sandbox::PendingLoad load;
};

struct ChartboostState {
    bool started = false;
    bool autoCache = false;
    std::map<std::pair<AdKind, std::string>, Slot> slots;  // by kind and location
    sandbox::Signal<const CBLocation&, int> completed;
    sandbox::Liveness liveness;  // ends with the process state
};

ChartboostState& st() { return sandbox::NetworkState<ChartboostState>::get(); }

// The ad unit of the settings: the kind (the game has one location).
std::string adUnit(AdKind kind) { return kind == AdKind::RewardedVideo ? "rewardedVideo" : "interstitial"; }
// For instance, RewardedVideo with the verb cache gives Chartboost.cacheRewardedVideo.
std::string opName(AdKind kind, const char* verb) {
    return std::string("Chartboost.") + verb + (kind == AdKind::RewardedVideo ? "RewardedVideo" : "Interstitial");
}

// Creates an empty slot on first use, unlike has(), which searches so that a mere question adds
// nothing to the map.
Slot& slotOf(AdKind kind, const CBLocation& location) { return st().slots[{kind, location.name()}]; }

bool has(AdKind kind, const CBLocation& location) {
    ChartboostState& s = st();
    auto it = s.slots.find({kind, location.name()});
    return it != s.slots.end() && it->second.cached;
}

void cache(AdKind kind, const CBLocation& location) {
    AdRecord::add(chartboost, AdEventKind::Call, opName(kind, "cache"), 0, {location.name()});
    ChartboostState& s = st();
    if (!s.started) return;
    Slot& slot = slotOf(kind, location);
    if (slot.cached) return;
    // The callback carries the name by value and looks the slot up again, since the caller's
    // location may be gone when the load ends.
    slot.load.start(chartboost, adUnit(kind), s.liveness.watch(), [kind, name = location.name()](const LoadOutcome& o) {
        slotOf(kind, CBLocation(name)).cached = o.fill;
        AdRecord::add(chartboost, AdEventKind::Sdk, o.fill ? "cached" : "cacheFailed", 0,
                      o.fill ? std::vector<std::string>{adUnit(kind), name}
                             : std::vector<std::string>{adUnit(kind), name, o.error});
    });
}

void show(AdKind kind, const CBLocation& location) {
    AdRecord::add(chartboost, AdEventKind::Call, opName(kind, "show"), 0, {location.name()});
    if (!has(kind, location)) return;
    // Cleared before the ad goes up: cache() returns early while the flag is set, so recaching
    // would otherwise do nothing.
    slotOf(kind, location).cached = false;
    const auto alive = st().liveness.watch();
    auto recache = [kind, name = location.name(), alive] {
        // autoCache is read when the ad leaves the screen, so a change made while it is showing
        // still counts.
        if (!alive.expired() && st().autoCache) cache(kind, CBLocation(name));
    };
    sandbox::FullScreenHooks hooks;
    if (kind == AdKind::RewardedVideo) {
        // The amount is fixed when the video is shown: with 10 in the settings, the signal later
        // emits 10 even if the setting has changed.
        const int reward = sandbox::Sandbox::settings().rewardAmount;
        hooks.completed =
            AdRecord::hook(chartboost, "didCompleteRewardedVideo", 0, alive,
                           [name = location.name(), reward] { st().completed.emit(CBLocation(name), reward); },
                           {location.name(), std::to_string(reward)});
    }
    hooks.closed = [recache](bool) { recache(); };
    hooks.failed = [recache](const std::string&) { recache(); };
    sandbox::AdScreen::present(chartboost, kind, adUnit(kind), std::move(hooks));
}

}  // namespace

void Chartboost::startWithAppId(std::string_view appId, std::string_view appSignature) {
    AdRecord::add(chartboost, AdEventKind::Call, "Chartboost.startWithAppId", 0,
                  {std::string(appId), std::string(appSignature)});
    st().started = true;
}

void Chartboost::setAutoCacheAds(bool autoCache) {
    AdRecord::add(chartboost, AdEventKind::Call, "Chartboost.setAutoCacheAds", 0, {autoCache ? "true" : "false"});
    // Only stores the choice; the first ad of a location still needs an explicit cache call.
    st().autoCache = autoCache;
}

sandbox::Signal<const CBLocation&, int>& Chartboost::didCompleteRewardedVideo() { return st().completed; }

bool Chartboost::hasInterstitial(const CBLocation& location) { return has(AdKind::Interstitial, location); }
void Chartboost::cacheInterstitial(const CBLocation& location) { cache(AdKind::Interstitial, location); }
void Chartboost::showInterstitial(const CBLocation& location) { show(AdKind::Interstitial, location); }

bool Chartboost::hasRewardedVideo(const CBLocation& location) { return has(AdKind::RewardedVideo, location); }
void Chartboost::cacheRewardedVideo(const CBLocation& location) { cache(AdKind::RewardedVideo, location); }
void Chartboost::showRewardedVideo(const CBLocation& location) { show(AdKind::RewardedVideo, location); }

}  // namespace platform::chartboost
