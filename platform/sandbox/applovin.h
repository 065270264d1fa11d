// The sandbox AppLovin SDK: SDK key and initialisation, settings, interstitial preload and show,
// rewarded interstitial load and show, and the banner, with the operations the AppLovin adapter
// and mediation use.
//
// The SDK reports by event strings sent to its event receiver, the game object named with
// setEventReceiver(); objects that want events register under their name (the SDK keeps them
// weakly). Each load reports "LOADED" or "LOADFAILED" (loads before the SDK is initialised
// fail), and a rewarded interstitial watched to its end reports "REWARDAPPROVED". Events arrive on
// the main thread in a later frame; events for a name that nobody registered are dropped.
//
//     AppLovin::registerReceiver("GUI", receiver);      // receiver: std::shared_ptr<EventReceiver>
//     AppLovin::setEventReceiver("GUI");
//     AppLovin::preloadInterstitial();
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::applovin {

class EventReceiver {
public:
    virtual ~EventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& event) = 0;
};

// The SDK's position codes for the banner, horizontal and vertical.
enum class AdPosition { Left, Center, Right, Top, Bottom };

class AppLovin {
public:
    static void setSdkKey(std::string_view sdkKey);
    // Starts the SDK; loads fail until it is initialised with a key.
    static void initializeSdk();
    // The SDK's string setting: "true" or "false".
    static void setTestAdsEnabled(std::string_view enabled);
    // The name of the game object that receives the SDK's events.
    static void setEventReceiver(std::string_view objectName);
    static void setRewardedVideoUsername(std::string_view userName);

    static void preloadInterstitial();
    static bool hasPreloadedInterstitial();
    // Shows the preloaded interstitial; nothing when none is preloaded.
    static void showInterstitial();

    static void loadRewardedInterstitial();
    static bool isIncentInterstitialReady();
    // Shows the loaded rewarded interstitial; nothing when none is ready.
    static void showRewardedInterstitial();

    // Shows the banner at the position, loading it first when it has not loaded.
    static void showAd(AdPosition horizontal, AdPosition vertical);
    static void hideAd();

    // How events find their receiver: an object registers under its name.
    static void registerReceiver(std::string_view objectName, std::weak_ptr<EventReceiver> receiver);
};

}  // namespace platform::applovin
