// AdRecord: every call the game makes on a sandbox SDK and every callback the SDK delivers, in
// order, for tests and traces.
//
// Each entry also becomes a trace line of kind "ad":
//     "admob call BannerView#3.loadAd(ca-app-pub-1/2)"
//     "admob callback BannerView#3.onAdFailedToLoad(No fill)"
//     "audience dropped InterstitialAd#5.onLoaded()"      (its object was disposed of)
//     "unityads viewer skip(rewardedVideo)"                (the viewer acted on a shown ad)
// Object numbers come from Sandbox::nextObjectId(); 0 (no "#n") marks the SDK's static interface.
// The record keeps the latest entries only (at least keptEntries), so a long run does not grow
// without bound; traces see every entry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/sandbox_settings.h"

namespace platform::sandbox {

enum class AdEventKind {
    Call,      // the game called the SDK
    Callback,  // the SDK called the game back
    Dropped,   // a callback that was not delivered: its object (or listener, or owner) is gone
    Viewer,    // the viewer (scripted, a person or a test) acted on what is on screen
    Sdk,       // the SDK did something by itself (a placement it fetches became ready)
};

struct AdEvent {
    Network network;
    AdEventKind kind;
    std::string name;               // "BannerView.loadAd", "Chartboost.cacheInterstitial"
    int object = 0;                 // the stand-in object, 0 for the SDK's static interface
    std::vector<std::string> args;  // each argument as text
    double time = 0.0;              // real seconds since launch

    std::string text() const;  // the trace text, as in the header comment
};

class AdRecord {
public:
    static constexpr std::size_t keptEntries = 50000;

    static void add(Network network, AdEventKind kind, std::string_view name, int object = 0,
                    std::vector<std::string> args = {});
    // Delivers one SDK callback: while `alive` lives, records it and runs fn (which may be empty:
    // nobody attached a handler); once it has expired, records a drop and runs nothing.
    static void deliver(Network network, std::string_view name, int object, std::vector<std::string> args,
                        const std::weak_ptr<void>& alive, const std::function<void()>& fn);
    // deliver() packed as a function to run later (a load result, a screen hook).
    static std::function<void()> hook(Network network, std::string name, int object, std::weak_ptr<void> alive,
                                      std::function<void()> fn, std::vector<std::string> args = {});
    static const std::vector<AdEvent>& all();
    // The entries of one network and kind, in order.
    static std::vector<AdEvent> of(Network network, AdEventKind kind);
    // The names of the entries of one network and kind ("BannerView.loadAd", ...), in order.
    static std::vector<std::string> names(Network network, AdEventKind kind);
    static void clear();
};

}  // namespace platform::sandbox
