// The sandbox StartApp SDK: the video listener, loading a full-page ad or a rewarded video with a
// listener, showing the ad it holds (with or without a display listener), and the splash ad.
//
// The SDK initialises itself on its first use, taking its application identifier from the
// persistent key "StartAppID". It holds one ad: the latest that loaded, of either kind; showing
// takes it, and a show with no ad held shows nothing. Listeners are the game's objects: the SDK
// keeps them weakly, so one that is gone is never called. Every listener call arrives on the main
// thread in a later frame.
//
//     auto listener = std::make_shared<FullPageListener>(this);   // implements AdEventListener
//     StartAppWrapper::loadAd(AdType::FullPage, listener);
#pragma once

#include <memory>
#include <string>

namespace platform::startapp {

enum class AdType { FullPage, RewardedVideo };

class AdEventListener {
public:
    virtual ~AdEventListener() = default;
    virtual void onReceiveAd() = 0;
    virtual void onFailedToReceiveAd(const std::string& error) = 0;
};

class AdDisplayListener {
public:
    virtual ~AdDisplayListener() = default;
    virtual void adHidden() = 0;
    virtual void adDisplayed() = 0;
    virtual void adClicked() = 0;
};

class VideoListener {
public:
    virtual ~VideoListener() = default;
    // A rewarded video was watched to its end.
    virtual void onVideoCompleted() = 0;
};

class StartAppWrapper {
public:
    static void setVideoListener(std::shared_ptr<VideoListener> listener);
    static void loadAd(AdType type, std::shared_ptr<AdEventListener> listener);
    static void showAd();
    static void showAd(std::shared_ptr<AdDisplayListener> listener);
    // Loads and shows a splash ad; nothing is shown when the load does not fill.
    static void showSplash();
};

}  // namespace platform::startapp
