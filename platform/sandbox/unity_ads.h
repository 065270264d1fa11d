// The sandbox Unity Ads SDK: the monetization interface (placement readiness and content) and the
// advertisement interface (initialisation, readiness and the banner), with the operations the
// Unity Ads adapters use.
//
// Once initialised, the SDK fetches its full-screen placements by itself: "video" (an
// interstitial video) and "rewardedVideo" become ready after the sandbox's latency, fetch again
// after each show, and try again refetchSeconds after a fetch that did not fill. The "banner"
// placement loads when asked. On a device where the SDK is not supported (the network's
// `supported` setting) initialising does nothing and no placement ever becomes ready.
//
// The SDK is static: callbacks handed to it hold whatever they capture; a caller that may go
// away first guards its own closures (engine::Ref). Callbacks run on the main thread in a later
// frame, never inside the call.
//
//     if (Monetization::isReady("rewardedVideo")) {
//         auto content = Monetization::getPlacementContent("rewardedVideo");
//         auto ad = std::dynamic_pointer_cast<ShowAdPlacementContent>(content);
//         if (ad) ad->show([](ShowResult r) { ... });
//     }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::unityads {

enum class ShowResult { Failed, Skipped, Finished };

// What a placement holds once it is ready. The sandbox serves showable ads only.
class PlacementContent {
public:
    explicit PlacementContent(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~PlacementContent() = default;
    const std::string& placementId() const { return placementId_; }

private:
    std::string placementId_;
};

class ShowAdPlacementContent : public PlacementContent {
public:
    using PlacementContent::PlacementContent;
    // Shows the ad; finishCallback reports how it ended (Failed when its placement is no longer
    // ready, for instance because this content was shown already).
    void show(std::function<void(ShowResult)> finishCallback);
};

class Monetization {
public:
    static bool isSupported();
    static void initialize(std::string_view gameId, bool testMode);
    static bool isReady(std::string_view placementId);
    // The placement's content while it is ready; null otherwise or for an unknown placement.
    static std::shared_ptr<PlacementContent> getPlacementContent(std::string_view placementId);
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> showCallback;
    std::function<void()> hideCallback;
};

class Advertisement {
public:
    static void initialize(std::string_view gameId, bool testMode);
    static bool isReady(std::string_view placementId);

    // The banner, shown at the bottom centre of the screen.
    class Banner {
    public:
        static void load(std::string_view placementId, BannerLoadOptions options);
        // Shows the loaded banner; nothing when it has not loaded.
        static void show(std::string_view placementId, BannerOptions options);
        // Hides the banner; unloadBanner also destroys it (it must be loaded again).
        static void hide(bool unloadBanner = false);
    };
};

}  // namespace platform::unityads
