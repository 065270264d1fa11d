// The sandbox Audience Network SDK: interstitials, banner views, rewarded videos and native ads,
// with the operations and callbacks the Audience Network adapters and the native placements use.
//
// Each ad object delivers its callbacks through the engine object it was registered with: none
// arrive before registerWith(), none once that object is destroyed, and none once the ad was
// disposed of (dispose(), also the destructor). Loads report on the main thread after the
// sandbox's latency, never inside the call. A shown interstitial or video stays up until its
// viewer closes it, also when its object is disposed of meanwhile (its callbacks are then lost).
//
//     auto ad = std::make_unique<platform::audience::InterstitialAd>(placementId);
//     ad->registerWith(&object());          // the adapter behaviour's own object
//     ad->onLoaded = [this] { isLoaded = true; };
//     ad->onFailedWithError = [this](const std::string& error) { ... };
//     ad->loadAd();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/pending_load.h"

namespace platform::audience {

// Banner sizes of the SDK; the game uses the 50-unit-high banner.
enum class AdSize { BannerHeight50 };

class AdUtility {
public:
    // A length in screen pixels in the SDK's display units (pixels / pixelsPerDisplayUnit).
    static double convert(double pixels);
};

// What every Audience Network ad object shares: identity, registration, load and disposal, and
// the callbacks every kind has.
class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    virtual ~AdObject();

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedWithError;
    std::function<void()> onLoggedImpression;
    std::function<void()> onClicked;

    // Callbacks are delivered through this engine object, only while it exists.
    void registerWith(engine::Ref<engine::Object> owner);
    void loadAd();
    void dispose();

    const std::string& placementId() const { return placementId_; }

protected:
    AdObject(std::string typeName, std::string placementId);

    std::string op(const char* name) const { return typeName_ + "." + name; }
    void call(const char* name, std::vector<std::string> args = {}) const;
    // Delivers one callback now (when registered, the owner lives and this ad was not disposed of).
    void fire(const char* name, std::function<void()> fn, std::vector<std::string> args = {});
    // fire() as a function to run later; it does not touch this object once it is disposed of.
    std::function<void()> later(const char* name, std::function<void()> fn);
    // Shows the loaded full-screen ad with the hooks of its kind, adding the impression (when it
    // opens) and the click; false (and nothing shown) when none has loaded.
    bool showFullScreen(sandbox::AdKind kind, sandbox::FullScreenHooks hooks);
    // A load filled: what the kind keeps of the ad, before onLoaded is called.
    virtual void filled() {}
    virtual void disposing() {}

    bool disposed_ = false;
    bool isLoaded_ = false;  // the latest load filled (full-screen kinds: and it was not shown since)
    int id_;
    sandbox::Liveness liveness_;

private:
    void loaded(const sandbox::LoadOutcome& outcome);

    std::string typeName_;
    std::string placementId_;
    bool registered_ = false;
    engine::Ref<engine::Object> owner_;
    sandbox::PendingLoad load_;
};

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string placementId);
    ~InterstitialAd() override;

    std::function<void()> onClosed;
    std::function<void()> onActivityDestroyed;  // its screen was destroyed without being closed first

    // Shows the loaded ad; false (and nothing shown) when none has loaded.
    bool show();
};

class RewardedVideoAd : public AdObject {
public:
    explicit RewardedVideoAd(std::string placementId);
    ~RewardedVideoAd() override;

    std::function<void()> onCompleted;  // the video was watched to its end
    std::function<void()> onClosed;

    // Shows the loaded video; false (and nothing shown) when none has loaded.
    bool show();
};

// A banner view. It stays invisible after loading until show().
class AdView : public AdObject {
public:
    AdView(std::string placementId, AdSize size);
    ~AdView() override;

    // Shows the loaded banner offsetY display units below the top of the screen; false when
    // nothing has loaded.
    bool show(double offsetY);

private:
    void disposing() override;
    bool impressionLogged_ = false;
    int screenId_ = 0;
};

class NativeAd;

// The SDK's AdChoices element of a native placement: shows the link of the ad bound to it.
class AdChoices {
public:
    void setAd(NativeAd& ad);
    const std::string& linkUrl() const { return linkUrl_; }

private:
    std::string linkUrl_;
};

// A native ad: its parts for the game to lay out. On screen from registerViewsForInteraction().
class NativeAd : public AdObject {
public:
    explicit NativeAd(std::string placementId);
    ~NativeAd() override;

    // The clickable areas of the ad's layout (media view, call-to-action, icon), screen pixels.
    // Puts the loaded ad on screen; nothing when it has not loaded.
    void registerViewsForInteraction(std::vector<sandbox::ScreenRect> clickableAreas);

    // The ad's parts; empty until it has loaded.
    const std::string& advertiserName() const { return content_.advertiserName; }
    const std::string& socialContext() const { return content_.socialContext; }
    const std::string& body() const { return content_.body; }
    const std::string& sponsoredLabel() const { return content_.sponsoredLabel; }
    const std::string& callToAction() const { return content_.callToAction; }
    const std::string& adChoicesLinkUrl() const { return content_.adChoicesLink; }

private:
    friend class AdChoices;
    void filled() override;
    void disposing() override;
    void bindAdChoices();

    sandbox::NativeAdContent content_{"", "", "", "", "", ""};
    bool adChoicesBound_ = false;
    int screenId_ = 0;
};

}  // namespace platform::audience
