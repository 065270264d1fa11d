// Objects the game disposes of really go away: a callback that was on its way never reaches
// them (the sandbox records it as dropped instead). Run under AddressSanitizer, a late callback
// into a destroyed object would also fail loudly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "tests/platform/sandbox_drivers.h"
#include "tests/support/named_cases.h"

namespace {

using namespace sandbox_test;
using testing_support::PrintTo;

// One way for the game to let go of something while a callback is on its way. `start` begins
// the work and hands back what the game holds; `release` lets go of it. `heard` is set by any
// callback that reaches the game.
struct LateCallbackCase {
    const char* name;
    Network network;
    // The result is a shared_ptr<void> so that one signature fits ads, listeners and connections
    // alike. It still carries the deleter of the concrete type, so dropping the last reference
    // destroys the real object.
    std::function<std::shared_ptr<void>(engine::Object* owner, std::shared_ptr<bool> heard)> start;
    // Left empty when the sender outlives the release. The test then checks nothing but the
    // `heard` flag.
    std::string dropped;  // the record of the callback that did not arrive
};

// Lives at namespace scope, so the captureless lambdas below and the later tests can use it
// without a capture.
const platform::admob::AdRequest request = platform::admob::AdRequest::Builder().build();

// The start of a case that loads an Audience Network ad of kind Ad, registered with the owner.
template <typename Ad>
auto audienceLoad(const char* placementId) {
    // Captures the pointer and not the text, so the argument must outlive the case list. The
    // string literals passed below do.
    return [placementId](engine::Object* owner, std::shared_ptr<bool> heard) -> std::shared_ptr<void> {
        auto ad = std::make_shared<Ad>(placementId);
        // Audience Network callbacks travel through the registered owner. Without this step the
        // callback would be dropped even with the ad alive, and the case would prove nothing about
        // disposal.
        ad->registerWith(owner);
        // The handler shares ownership of the flag, so a callback that wrongly arrives late still
        // writes to live memory and shows up as a test failure.
        ad->onLoaded = [heard] { *heard = true; };
        ad->loadAd();
        return ad;
    };
}

std::vector<LateCallbackCase> cases() {
    return {
        {"AdMobBannerDestroyedWhileLoading", Network::AdMob,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             auto view = std::make_shared<platform::admob::BannerView>("unit", platform::admob::AdSize::Banner,
                                                                       platform::admob::AdPosition::Bottom);
             // Set before loadAd, and held by the view itself: releasing the view is what has to
             // silence it.
             view->onAdLoaded = [heard] { *heard = true; };
             view->loadAd(request);
             return view;
         },
         "BannerView.onAdLoaded"},
        {"AdMobInterstitialDestroyedWhileLoading", Network::AdMob,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             auto ad = std::make_shared<platform::admob::InterstitialAd>("unit");
             ad->onAdLoaded = [heard] { *heard = true; };
             ad->loadAd(request);
             return ad;
         },
         "InterstitialAd.onAdLoaded"},
        {"AudienceInterstitialDisposedWhileLoading", Network::AudienceNetwork,
         audienceLoad<platform::audience::InterstitialAd>("fb"), "InterstitialAd.onLoaded"},
        {"AudienceNativeAdDisposedWhileLoading", Network::AudienceNetwork,
         audienceLoad<platform::audience::NativeAd>("fb-native"), "NativeAd.onLoaded"},
        {"StartAppListenerReleasedWhileLoading", Network::StartApp,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             // Success and failure both set the flag, so a late report of either kind counts as
             // having reached the game.
             struct Listener : platform::startapp::AdEventListener {
                 std::shared_ptr<bool> heard;
                 void onReceiveAd() override { *heard = true; }
                 void onFailedToReceiveAd(const std::string&) override { *heard = true; }
             };
             auto listener = std::make_shared<Listener>();
             listener->heard = heard;
             // The caller keeps the reference that the test later drops. If the wrapper held on to
             // the listener as an owner, the listener would survive the release and still be
             // called.
             platform::startapp::StartAppWrapper::loadAd(platform::startapp::AdType::FullPage, listener);
             return listener;
         },
         "AdEventListener.onReceiveAd"},
        {"AppLovinReceiverReleasedWhileLoading", Network::AppLovin,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             struct Receiver : platform::applovin::EventReceiver {
                 std::shared_ptr<bool> heard;
                 void onAppLovinEventReceived(const std::string&) override { *heard = true; }
             };
             auto receiver = std::make_shared<Receiver>();
             receiver->heard = heard;
             using platform::applovin::AppLovin;
             // The receiver is registered under the same name that setEventReceiver selects next.
             // Both happen before the SDK starts and the preload begins, so the load has somewhere
             // to report.
             AppLovin::registerReceiver("AdManager", receiver);
             AppLovin::setEventReceiver("AdManager");
             AppLovin::setSdkKey("key");
             AppLovin::initializeSdk();
             AppLovin::preloadInterstitial();
             return receiver;
         },
         "onAppLovinEventReceived"},
        {"AdMobRewardedHandlerDisconnectedWhileLoading", Network::AdMob,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             auto& video = platform::admob::RewardBasedVideoAd::instance();
             // The video object is a shared instance that cannot be released, so what the game
             // holds here is the connection. Dropping it must be enough to disconnect the handler.
             auto connection = std::make_shared<sb::Connection>(video.onAdLoaded.connect([heard] { *heard = true; }));
             video.loadAd(request, "video-unit");
             return connection;
         },
         ""},  // the shared object lives on and delivers; only the handler is gone
        {"ChartboostCompletedHandlerDisconnectedWhileTheVideoPlays", Network::Chartboost,
         [](engine::Object*, std::shared_ptr<bool> heard) {
             using platform::chartboost::Chartboost;
             using platform::chartboost::CBLocation;
             Chartboost::startWithAppId("app", "signature");
             auto connection = std::make_shared<sb::Connection>(
                 Chartboost::didCompleteRewardedVideo().connect([heard](const CBLocation&, int) { *heard = true; }));
             Chartboost::cacheRewardedVideo(CBLocation::Default);
             return connection;
         },
         ""},
    };
}

class SandboxLateCallback : public SandboxTest, public ::testing::WithParamInterface<LateCallbackCase> {};

TEST_P(SandboxLateCallback, NeverReachesWhatTheGameLetGoOf) {
    const LateCallbackCase& c = GetParam();
    sb::Sandbox::configure(settings(1.0, 0.5));
    auto heard = std::make_shared<bool>(false);
    std::shared_ptr<void> held = c.start(owner, heard);
    // Must stay shorter than the 0.5 s latency. Otherwise the callback would arrive before the
    // release and set the flag legitimately.
    stepReal(0.2);
    // Drops the one reference the test has, through the type-erased pointer, which runs the
    // destructor of whatever `start` made.
    held.reset();
    stepReal(1.0);
    EXPECT_FALSE(*heard);
    if (!c.dropped.empty()) {
        const auto dropped = recorded(c.network, sb::AdEventKind::Dropped);
        // Compares the whole list, so a second drop or a drop under another name fails as well as
        // a missing one.
        EXPECT_EQ(dropped, std::vector<std::string>{c.dropped});
        const auto delivered = recorded(c.network, sb::AdEventKind::Callback);
        // One callback must not be logged both as dropped and as delivered.
        EXPECT_TRUE(std::find(delivered.begin(), delivered.end(), c.dropped) == delivered.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SandboxLateCallback, ::testing::ValuesIn(cases()), testing_support::caseName);

// Three ads differ just in their owner: "a" has none, "b" has one that is destroyed during the
// load, and "c" has one that lives. All three ad objects stay alive, so the owner alone decides
// who is heard.
TEST_F(SandboxTest, AudienceCallbacksGoThroughTheirOwnerObjectOnly) {
    sb::Sandbox::configure(settings(1.0, 0.2));
    engine::Object* other = engine::createObject("Placement");
    platform::audience::InterstitialAd unregistered("a");
    platform::audience::InterstitialAd orphaned("b");
    platform::audience::InterstitialAd registered("c");
    std::vector<std::string> heard;
    unregistered.onLoaded = [&] { heard.push_back("a"); };
    orphaned.onLoaded = [&] { heard.push_back("b"); };
    registered.onLoaded = [&] { heard.push_back("c"); };
    orphaned.registerWith(other);
    registered.registerWith(owner);
    unregistered.loadAd();
    orphaned.loadAd();
    registered.loadAd();
    // Comes after the loads have begun and before their 0.2 s are over, so the owner of "b"
    // disappears while the callback is pending.
    engine::destroy(other);
    stepReal(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{"c"});
    // The records name the callback and not the ad, so "a" and "b" leave two identical entries.
    EXPECT_EQ(recorded(Network::AudienceNetwork, sb::AdEventKind::Dropped),
              (std::vector<std::string>{"InterstitialAd.onLoaded", "InterstitialAd.onLoaded"}));
}

// The screen and the ad object have separate lifetimes. Destroying the object must not remove the
// ad or its cover, since the viewer still has to close it, but the close report then has no one to
// go to.
TEST_F(SandboxTest, InterstitialDestroyedWhileOnScreenStaysUpUntilClosedButIsNotCalledBack) {
    sb::Sandbox::configure(settings(1.0, 0.1));
    viewer(sb::ViewerAction::Close, 1.0);
    bool closed = false;
    auto ad = std::make_unique<platform::admob::InterstitialAd>("unit");
    ad->onAdClosed = [&] { closed = true; };
    ad->loadAd(request);
    stepReal(0.2);
    ad->show();
    // Showing takes effect in a later frame, so this step puts the ad on screen before its object
    // is destroyed.
    stepFrames(1);
    ad.reset();  // as the adapter does: the next request destroys the ad just shown
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    EXPECT_TRUE(engine::Application::isCovered());
    // Runs past the viewer's close, which is set for 1.0 s after the ad appears.
    stepReal(1.2);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_FALSE(closed);
    EXPECT_EQ(recorded(Network::AdMob, sb::AdEventKind::Dropped),
              std::vector<std::string>{"InterstitialAd.onAdClosed"});
}

// A fill probability of 0 makes the load fail, so the trace ends in a failure callback with its
// text.
TEST_F(SandboxTest, EverySdkCallAndDeliveredCallbackIsTracedAsAnAdLine) {
    sb::Sandbox::configure(settings(0.0, 0.1));
    platform::admob::InterstitialAd ad("ca-app-pub-1/2");
    ad.loadAd(request);
    stepReal(0.3);
    std::vector<std::string> adLines;
    for (const std::string& line : traceLines()) {
        // The marker is four characters long, two tabs around "ad", so adding 4 to its position
        // keeps just what follows it. Lines without the marker are left out.
        if (line.find("\tad\t") != std::string::npos) adLines.push_back(line.substr(line.find("\tad\t") + 4));
    }
    // The object number is read from the first record instead of being written into the test. The
    // three lines must agree on it.
    const std::string id = std::to_string(sb::AdRecord::all().front().object);
    EXPECT_EQ(adLines, (std::vector<std::string>{
                           "admob call InterstitialAd#" + id + ".create(ca-app-pub-1/2)",
                           "admob call InterstitialAd#" + id + ".loadAd(ca-app-pub-1/2)",
                           "admob callback InterstitialAd#" + id + ".onAdFailedToLoad(No fill)",
                       }));
}

}  // namespace
