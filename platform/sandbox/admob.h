// The sandbox AdMob SDK: banner views, interstitials, the shared rewarded-video object and native
// express views, with the operations and handlers the AdMob adapter uses.
//
// Every load reports through its handlers on the main thread after the sandbox's latency, never
// inside the call. A banner or native express view shows itself as soon as it has loaded; hide()
// and show() switch it afterwards. destroy() (also the destructor) takes the view off the screen
// and cuts every handler call still pending. An interstitial is shown once; destroying it while
// it is on screen leaves the ad up until its viewer closes it, but its handlers are not called.
//
//     auto banner = std::make_unique<platform::admob::BannerView>(id, AdSize::SmartBanner, AdPosition::Bottom);
//     banner->onAdLoaded = [this] { checksmartbanner = true; };
//     banner->loadAd(platform::admob::AdRequest::Builder().build());
#pragma once

#include <functional>
#include <string>

#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"
#include "platform/sandbox/signal.h"

namespace platform::admob {

// An ad request. The game sends empty ones.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest build() const { return AdRequest(); }
    };
};

// A size in display units (points). SmartBanner spans the screen's width.
struct AdSize {
    int width = 0;
    int height = 0;
    bool fullWidth = false;

    static const AdSize Banner;           // 320 x 50
    static const AdSize SmartBanner;      // the screen's width x 50
    static const AdSize MediumRectangle;  // 300 x 250
};

inline constexpr AdSize AdSize::Banner{320, 50, false};
inline constexpr AdSize AdSize::SmartBanner{0, 50, true};
inline constexpr AdSize AdSize::MediumRectangle{300, 250, false};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What a completed rewarded video earned.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// What banner views and native express views have in common.
class AdView {
public:
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;
    virtual ~AdView();

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;  // a click opened the ad's page
    std::function<void()> onAdClosed;   // the ad's page was closed
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

protected:
    AdView(std::string typeName, std::string kind, std::string adUnitId, AdSize size, AdPosition position);

private:
    void finishLoad(const sandbox::LoadOutcome& outcome);
    void clicked();
    std::string op(const char* name) const;

    std::string typeName_;  // "BannerView", "NativeExpressAdView"
    std::string kind_;      // what the screen calls it
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    int id_;
    bool destroyed_ = false;
    int screenId_ = 0;  // 0 until the first fill puts the view on screen
    sandbox::PendingLoad load_;
    sandbox::Liveness liveness_;
};

class BannerView : public AdView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
};

class NativeExpressAdView : public AdView {
public:
    NativeExpressAdView(std::string adUnitId, AdSize size, AdPosition position);
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    ~InterstitialAd();

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    // Shows the loaded ad; nothing when none has loaded (or it was shown already).
    void show();
    void destroy();

private:
    std::string adUnitId_;
    int id_;
    bool destroyed_ = false;
    bool loaded_ = false;
    sandbox::PendingLoad load_;
    sandbox::Liveness liveness_;
};

// The SDK's one rewarded-video object, shared by the whole process. Handlers are attached like
// SDK events: each connect() adds one, and it stays until its Connection goes.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& instance();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    sandbox::Signal<> onAdLoaded;
    sandbox::Signal<const std::string&> onAdFailedToLoad;
    sandbox::Signal<> onAdOpening;
    sandbox::Signal<> onAdClosed;
    sandbox::Signal<const Reward&> onAdRewarded;  // the video was watched to its end
    sandbox::Signal<> onAdLeavingApplication;

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    // Shows the loaded video; nothing when none has loaded.
    void show();

private:
    friend class sandbox::NetworkState<RewardBasedVideoAd>;  // makes the one instance
    RewardBasedVideoAd();

    std::string adUnitId_;
    bool loaded_ = false;
    sandbox::PendingLoad load_;
    sandbox::Liveness liveness_;
};

}  // namespace platform::admob
