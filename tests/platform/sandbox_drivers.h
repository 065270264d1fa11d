// Test drivers for the sandbox ad networks: one small "game side" per network that loads and
// shows an interstitial and a rewarded video the way that network's adapter does, and counts what
// came back, so that behaviour common to all networks can be tested from one table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/admob.h"
#include "platform/sandbox/applovin.h"
#include "platform/sandbox/audience_network.h"
#include "platform/sandbox/chartboost.h"
#include "platform/sandbox/ironsource.h"
#include "platform/sandbox/sandbox.h"
#include "platform/sandbox/startapp.h"
#include "platform/sandbox/unity_ads.h"
#include "tests/support/headless_test.h"

namespace sandbox_test {

namespace sb = platform::sandbox;
using platform::sandbox::Network;

// What reached the game through the SDK's callbacks.
struct Counts {
    // Stays 0 for the drivers whose reportsLoads() is false, so a test has to ask that first.
    int loaded = 0;
    int failed = 0;   // load failures, and show failures where the SDK reports them
    int rewards = 0;  // rewarded videos reported watched to the end
    // Counted by the Unity driver alone; the others have no callback that tells them of a skipped
    // video.
    int skipped = 0;  // rewarded videos reported left before the end
    // Messages in the order they arrived. There can be fewer of them than failures, because a
    // failed Unity show and an AppLovin load failure raise the count without giving a text.
    std::vector<std::string> errors;

    void loadFailed(const std::string& error) {
        ++failed;
        errors.push_back(error);
    }
};

// The calls go in the order load, ready, show. A show without a load before it is not allowed: the
// Audience Network and StartApp drivers use an object that the load creates, and so does the AdMob
// driver for its interstitial. Loading again replaces that object.
class Driver {
public:
    virtual ~Driver() = default;
    // The AdMob and Audience Network drivers pass this string to the SDK. The Chartboost,
    // StartApp, IronSource and AppLovin drivers return a fixed name that their own SDK calls do
    // not take.
    virtual std::string interstitialUnit() const = 0;
    virtual std::string rewardedUnit() const = 0;
    virtual void loadInterstitial() = 0;
    virtual bool interstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual void loadRewarded() = 0;
    virtual bool rewardedReady() = 0;
    virtual void showRewarded() = 0;
    // Whether load results reach the game through callbacks (otherwise it polls readiness).
    virtual bool reportsLoads() const { return true; }
    // Whether a watched rewarded video is reported to the game.
    virtual bool reportsRewards() const { return true; }

    // Shared, because the callbacks hold their own reference: one that arrives after the driver is
    // gone still has a place to count.
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};

// Makes the driver of a network. Audience Network ads are registered with `owner`.
inline std::unique_ptr<Driver> makeDriver(Network network, engine::Object* owner);

// Every network, for parameterised tests, named by its settings key.
inline std::string networkTestName(const ::testing::TestParamInfo<Network>& info);

// A headless launch with an empty scene loaded, and helpers to configure the sandbox.
class SandboxTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;

    // Every network fills with this probability after exactly this latency.
    static platform::sandbox::SandboxSettings settings(double fill, double latencySeconds);
    static void viewer(platform::sandbox::ViewerAction action, double afterSeconds);

    // Names of the entries of one kind recorded for a network.
    static std::vector<std::string> recorded(Network network, platform::sandbox::AdEventKind kind);

    // Null until SetUp() has started the scene, whose build function creates the object. It is a
    // plain pointer, valid as long as that object exists.
    engine::Object* owner = nullptr;  // the "ad manager" object of the scene
};

// ---- drivers

namespace detail {

// One request without any options serves all AdMob loads, interstitial and rewarded.
inline const platform::admob::AdRequest request = platform::admob::AdRequest::Builder().build();

// The two kinds work differently here. An interstitial is a new object for each load, with a ready
// flag kept by the driver, while the rewarded video is one shared instance that is subscribed to
// once and asked for its own state.
class AdMobDriver : public Driver {
public:
    AdMobDriver() {
        auto& video = platform::admob::RewardBasedVideoAd::instance();
        // The shared instance outlives this driver, so its callbacks capture the counts and not
        // the driver itself. For the same reason the connections are kept as members.
        auto c = counts;
        connections_.push_back(video.onAdLoaded.connect([c] { ++c->loaded; }));
        connections_.push_back(video.onAdFailedToLoad.connect([c](const std::string& e) { c->loadFailed(e); }));
        connections_.push_back(video.onAdRewarded.connect([c](const platform::admob::Reward&) { ++c->rewards; }));
    }
    std::string interstitialUnit() const override { return "ca-app-pub-test/inter"; }
    std::string rewardedUnit() const override { return "ca-app-pub-test/video"; }
    void loadInterstitial() override {
        // Cleared before the new load, so that an ad loaded earlier cannot answer for one that is
        // still on its way or fails.
        ready_ = false;
        interstitial_ = std::make_unique<platform::admob::InterstitialAd>(interstitialUnit());
        auto c = counts;
        // This callback may capture the driver because it sits in an ad that the driver owns.
        interstitial_->onAdLoaded = [this, c] {
            ++c->loaded;
            ready_ = true;
        };
        interstitial_->onAdFailedToLoad = [c](const std::string& e) { c->loadFailed(e); };
        // The load comes after both callbacks are set, so a result cannot arrive before there is
        // something to receive it.
        interstitial_->loadAd(request);
    }
    bool interstitialReady() override { return ready_; }
    void showInterstitial() override {
        // One load pays for one show: the flag drops before the ad opens, and another load has to
        // raise it again.
        ready_ = false;
        interstitial_->show();
    }
    void loadRewarded() override { platform::admob::RewardBasedVideoAd::instance().loadAd(request, rewardedUnit()); }
    bool rewardedReady() override { return platform::admob::RewardBasedVideoAd::instance().isLoaded(); }
    void showRewarded() override { platform::admob::RewardBasedVideoAd::instance().show(); }

private:
    std::unique_ptr<platform::admob::InterstitialAd> interstitial_;
    bool ready_ = false;
    std::vector<sb::Connection> connections_;
};

// Both kinds are objects made anew for each load, and both go through load(). The rewarded video
// differs in its completion callback, which is what counts as a reward.
class AudienceDriver : public Driver {
public:
    explicit AudienceDriver(engine::Object* owner) : owner_(owner) {}
    std::string interstitialUnit() const override { return "fb-inter"; }
    std::string rewardedUnit() const override { return "fb-video"; }
    void loadInterstitial() override { load(interstitial_, interstitialUnit(), interstitialReady_); }
    bool interstitialReady() override { return interstitialReady_; }
    void showInterstitial() override {
        interstitialReady_ = false;
        interstitial_->show();
    }
    void loadRewarded() override {
        load(rewarded_, rewardedUnit(), rewardedReady_);
        // Setting this after the load has started is early enough, since a video can be completed
        // only once it has been shown.
        rewarded_->onCompleted = [c = counts] { ++c->rewards; };
    }
    bool rewardedReady() override { return rewardedReady_; }
    void showRewarded() override {
        rewardedReady_ = false;
        rewarded_->show();
    }

private:
    // Replaces `ad` by a new one registered with the owner and loads it; `ready` follows the load.
    template <typename Ad>
    void load(std::unique_ptr<Ad>& ad, const std::string& unit, bool& ready) {
        // The flag is a reference to a member of the driver. The callback below captures it by
        // reference and so writes to that member, not to a parameter that is gone when load()
        // returns. The driver must therefore stay at its address, which holds because makeDriver()
        // creates it on the heap.
        ready = false;
        ad = std::make_unique<Ad>(unit);
        // Registration comes before the load, which is the order the driver keeps for both kinds
        // of ad.
        ad->registerWith(owner_);
        auto c = counts;
        ad->onLoaded = [&ready, c] {
            ++c->loaded;
            ready = true;
        };
        ad->onFailedWithError = [c](const std::string& e) { c->loadFailed(e); };
        ad->loadAd();
    }

    // Not owned. The object has to outlive the ads registered with it.
    engine::Object* owner_;
    std::unique_ptr<platform::audience::InterstitialAd> interstitial_;
    std::unique_ptr<platform::audience::RewardedVideoAd> rewarded_;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
};

// There is no load call for a single ad: both load methods initialise the SDK, and the test then
// asks each placement whether it is ready. Results come back through the callback given to show().
class UnityDriver : public Driver {
public:
    std::string interstitialUnit() const override { return "video"; }
    std::string rewardedUnit() const override { return "rewardedVideo"; }
    bool reportsLoads() const override { return false; }
    void loadInterstitial() override { platform::unityads::Monetization::initialize("1234567", false); }
    bool interstitialReady() override { return platform::unityads::Monetization::isReady("video"); }
    void showInterstitial() override { show("video"); }
    void loadRewarded() override { platform::unityads::Monetization::initialize("1234567", false); }
    bool rewardedReady() override { return platform::unityads::Monetization::isReady("rewardedVideo"); }
    void showRewarded() override { show("rewardedVideo"); }

private:
    void show(const char* placement) {
        using platform::unityads::ShowResult;
        // The cast gives null when there is no content or it is of another kind. The assertion
        // then records a failure and leaves show() before the pointer is used.
        auto content = std::dynamic_pointer_cast<platform::unityads::ShowAdPlacementContent>(
            platform::unityads::Monetization::getPlacementContent(placement));
        ASSERT_NE(content, nullptr);
        // The callback runs later and is the same for both placements, so the kind is worked out
        // here and captured. An interstitial that finishes raises neither rewards nor skipped, but
        // a failed show is counted for either kind.
        const bool rewarded = std::string(placement) == "rewardedVideo";
        content->show([c = counts, rewarded](ShowResult result) {
            if (result == ShowResult::Failed) ++c->failed;
            if (result == ShowResult::Skipped && rewarded) ++c->skipped;
            if (result == ShowResult::Finished && rewarded) ++c->rewards;
        });
    }
};

// The SDK is started in the constructor, so a driver can cache ads at once. Load failures are not
// subscribed to, and a test learns of them by seeing that the ad does not become ready.
class ChartboostDriver : public Driver {
public:
    ChartboostDriver() {
        using platform::chartboost::Chartboost;
        Chartboost::startWithAppId("app-id", "app-signature");
        // The amount passed along is ignored: each completed video counts as one reward, whatever
        // it is worth. The connection is kept in a member for as long as the driver lives.
        completed_ = Chartboost::didCompleteRewardedVideo().connect(
            [c = counts](const platform::chartboost::CBLocation&, int) { ++c->rewards; });
    }
    std::string interstitialUnit() const override { return "interstitial"; }
    std::string rewardedUnit() const override { return "rewardedVideo"; }
    bool reportsLoads() const override { return false; }
    void loadInterstitial() override { platform::chartboost::Chartboost::cacheInterstitial(location()); }
    bool interstitialReady() override { return platform::chartboost::Chartboost::hasInterstitial(location()); }
    void showInterstitial() override { platform::chartboost::Chartboost::showInterstitial(location()); }
    void loadRewarded() override { platform::chartboost::Chartboost::cacheRewardedVideo(location()); }
    bool rewardedReady() override { return platform::chartboost::Chartboost::hasRewardedVideo(location()); }
    void showRewarded() override { platform::chartboost::Chartboost::showRewardedVideo(location()); }

private:
    // Both kinds use the same location. They stay apart because each has its own cache, has and
    // show call.
    static const platform::chartboost::CBLocation& location() { return platform::chartboost::CBLocation::Default; }
    sb::Connection completed_;
};

// Load results come to a listener made for that load, while finished videos come to one listener
// that is set for the whole SDK in the constructor.
class StartAppDriver : public Driver {
public:
    StartAppDriver() {
        video_ = std::make_shared<Video>(counts);
        platform::startapp::StartAppWrapper::setVideoListener(video_);
    }
    std::string interstitialUnit() const override { return "fullpage"; }
    std::string rewardedUnit() const override { return "rewardedVideo"; }
    void loadInterstitial() override {
        // A new listener starts with its flag down, so a late answer to an earlier load goes to
        // the old listener and cannot make this ad look ready.
        fullPage_ = std::make_shared<Listener>(counts);
        platform::startapp::StartAppWrapper::loadAd(platform::startapp::AdType::FullPage, fullPage_);
    }
    // The pointer is null before the first load, which has to read as not ready.
    bool interstitialReady() override { return fullPage_ && fullPage_->received; }
    void showInterstitial() override {
        fullPage_->received = false;
        // showAd() takes no ad type, so the flag being cleared is all that differs between the two
        // show methods.
        platform::startapp::StartAppWrapper::showAd();
    }
    void loadRewarded() override {
        rewarded_ = std::make_shared<Listener>(counts);
        platform::startapp::StartAppWrapper::loadAd(platform::startapp::AdType::RewardedVideo, rewarded_);
    }
    bool rewardedReady() override { return rewarded_ && rewarded_->received; }
    void showRewarded() override {
        rewarded_->received = false;
        platform::startapp::StartAppWrapper::showAd();
    }

private:
    // The listener holds its own share of the counts and no pointer to the driver, so it can be
    // called after the driver is gone.
    struct Listener : platform::startapp::AdEventListener {
        explicit Listener(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
        void onReceiveAd() override {
            ++counts->loaded;
            received = true;
        }
        void onFailedToReceiveAd(const std::string& error) override { counts->loadFailed(error); }
        std::shared_ptr<Counts> counts;
        // Raised when the ad arrives and lowered by the driver when it shows the ad.
        bool received = false;
    };
    struct Video : platform::startapp::VideoListener {
        explicit Video(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
        void onVideoCompleted() override { ++counts->rewards; }
        std::shared_ptr<Counts> counts;
    };
    std::shared_ptr<Listener> fullPage_;
    std::shared_ptr<Listener> rewarded_;
    std::shared_ptr<Video> video_;
};

// This driver receives no callbacks at all, so its counts stay at zero. Tests have to follow it
// through readiness instead.
class IronSourceDriver : public Driver {
public:
    std::string interstitialUnit() const override { return "interstitial"; }
    std::string rewardedUnit() const override { return "rewardedVideo"; }
    bool reportsLoads() const override { return false; }
    bool reportsRewards() const override { return false; }
    // The SDK fetches rewarded videos by itself once started, so it starts on the first load.
    void loadInterstitial() override {
        // Repeated before each load, so the two load methods can be called in either order.
        platform::ironsource::IronSource::init("app-key");
        platform::ironsource::IronSource::loadInterstitial();
    }
    bool interstitialReady() override { return platform::ironsource::IronSource::isInterstitialReady(); }
    void showInterstitial() override { platform::ironsource::IronSource::showInterstitial(); }
    void loadRewarded() override { platform::ironsource::IronSource::init("app-key"); }
    bool rewardedReady() override { return platform::ironsource::IronSource::isRewardedVideoAvailable(); }
    void showRewarded() override { platform::ironsource::IronSource::showRewardedVideo(); }
};

// Events arrive as plain strings at a receiver that the SDK finds by name. The receiver is
// registered before the SDK is started, and the name given to setEventReceiver() has to be the one
// it was registered under.
class AppLovinDriver : public Driver {
public:
    AppLovinDriver() {
        using platform::applovin::AppLovin;
        receiver_ = std::make_shared<Receiver>(counts);
        AppLovin::registerReceiver("AdManager", receiver_);
        AppLovin::setSdkKey("sdk-key");
        AppLovin::initializeSdk();
        AppLovin::setEventReceiver("AdManager");
    }
    std::string interstitialUnit() const override { return "interstitial"; }
    std::string rewardedUnit() const override { return "rewardedInterstitial"; }
    void loadInterstitial() override { platform::applovin::AppLovin::preloadInterstitial(); }
    bool interstitialReady() override { return platform::applovin::AppLovin::hasPreloadedInterstitial(); }
    void showInterstitial() override { platform::applovin::AppLovin::showInterstitial(); }
    void loadRewarded() override { platform::applovin::AppLovin::loadRewardedInterstitial(); }
    bool rewardedReady() override { return platform::applovin::AppLovin::isIncentInterstitialReady(); }
    void showRewarded() override { platform::applovin::AppLovin::showRewardedInterstitial(); }

private:
    struct Receiver : platform::applovin::EventReceiver {
        explicit Receiver(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
        // The same event names serve both ad kinds, so a load of either raises the same counter.
        // LOADFAILED brings no message, which is why it raises the count directly and adds nothing
        // to the errors. Other events are ignored.
        void onAppLovinEventReceived(const std::string& event) override {
            if (event == "LOADED") ++counts->loaded;
            if (event == "LOADFAILED") ++counts->failed;
            if (event == "REWARDAPPROVED") ++counts->rewards;
        }
        std::shared_ptr<Counts> counts;
    };
    std::shared_ptr<Receiver> receiver_;
};

}  // namespace detail

// The owner is used for Audience Network alone. Building a driver can already start its SDK or
// subscribe to it, as the Chartboost, StartApp, AdMob and AppLovin constructors do.
inline std::unique_ptr<Driver> makeDriver(Network network, engine::Object* owner) {
    switch (network) {
        case Network::AdMob: return std::make_unique<detail::AdMobDriver>();
        case Network::AudienceNetwork: return std::make_unique<detail::AudienceDriver>(owner);
        case Network::UnityAds: return std::make_unique<detail::UnityDriver>();
        case Network::Chartboost: return std::make_unique<detail::ChartboostDriver>();
        case Network::StartApp: return std::make_unique<detail::StartAppDriver>();
        case Network::IronSource: return std::make_unique<detail::IronSourceDriver>();
        case Network::AppLovin: return std::make_unique<detail::AppLovinDriver>();
        // Count is the end marker and not a network. Naming it instead of writing a default lets
        // the compiler warn when a new network has no case here. The result for it is null.
        case Network::Count: break;
    }
    return nullptr;
}

// The result becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and requires each name to be unique. The settings keys have to keep to that.
inline std::string networkTestName(const ::testing::TestParamInfo<Network>& info) {
    return std::string(sb::networkName(info.param));
}

inline void SandboxTest::SetUp() {
    HeadlessTest::SetUp();
    // The scene is registered first and then started by the same index, 0. Its build function runs
    // with the scene and fills in the owner, so a test body can pass it to makeDriver().
    engine::SceneManager::addToBuild(0, "Test", [this](engine::Scene&) { owner = engine::createObject("AdManager"); });
    runtime().start(0);
}

// This only builds the settings; the test still has to apply them. With minimum and maximum
// latency equal there is no spread left: settings(1.0, 0.5) fills each request after half a
// second, and settings(0.0, 0.5) fills none.
inline sb::SandboxSettings SandboxTest::settings(double fill, double latencySeconds) {
    sb::SandboxSettings s;
    for (Network n : sb::allNetworks) {
        s.network(n).fillProbability = fill;
        s.network(n).minLatencySeconds = latencySeconds;
        s.network(n).maxLatencySeconds = latencySeconds;
    }
    return s;
}

// The viewer belongs to the ad screen and not to a network, so one setting covers the ads of
// whichever driver is being tested.
inline void SandboxTest::viewer(sb::ViewerAction action, double afterSeconds) {
    sb::AdScreen::setViewer({action, afterSeconds});
}

inline std::vector<std::string> SandboxTest::recorded(Network network, sb::AdEventKind kind) {
    return sb::AdRecord::names(network, kind);
}

}  // namespace sandbox_test
