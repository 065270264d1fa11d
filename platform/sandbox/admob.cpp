/*
 * Imitates the AdMob SDK on top of the sandbox's loading, screen and recording helpers. Load, show
 * and destroy calls are recorded before their state is checked, so a call that has no effect still
 * appears in the trace. A load result updates the object first and then reaches the game's handler
 * through AdRecord. Views put themselves on screen when a load fills, while interstitials and
 * rewarded videos wait for show(), which passes AdScreen a set of hooks. Callbacks carry a watch
 * on the object's liveness, and destroying a view or an interstitial ends that liveness, turning
 * late callbacks into recorded drops.
 */
#include "platform/sandbox/admob.h"

#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"

namespace platform::admob {

using sandbox::AdEventKind;
using sandbox::AdRecord;
using sandbox::AdScreen;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {

constexpr Network admob = Network::AdMob;

// The screen's Offset position has no AdMob counterpart and is never returned. The return after
// the switch handles a value outside the enum.
sandbox::BannerPosition screenPosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return sandbox::BannerPosition::Top;
        case AdPosition::Bottom: return sandbox::BannerPosition::Bottom;
        case AdPosition::TopLeft: return sandbox::BannerPosition::TopLeft;
        case AdPosition::TopRight: return sandbox::BannerPosition::TopRight;
        case AdPosition::BottomLeft: return sandbox::BannerPosition::BottomLeft;
        case AdPosition::BottomRight: return sandbox::BannerPosition::BottomRight;
        case AdPosition::Center: return sandbox::BannerPosition::Center;
    }
    return sandbox::BannerPosition::Bottom;
}

// A full-width size has width 0, so SmartBanner reads "fullWidth x 50" instead of "0 x 50"; Banner
// reads "320 x 50".
std::string sizeText(AdSize size) {
    if (size.fullWidth) return "fullWidth x " + std::to_string(size.height);
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string positionText(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "topLeft";
        case AdPosition::TopRight: return "topRight";
        case AdPosition::BottomLeft: return "bottomLeft";
        case AdPosition::BottomRight: return "bottomRight";
        case AdPosition::Center: return "center";
    }
    return "?";
}

// Records the drop of the load result that did not reach a destroyed object.
std::function<void(const LoadOutcome&)> dropped(const std::string& typeName, int id) {
    return sandbox::PendingLoad::recordDrop(admob, typeName + ".onAdLoaded", typeName + ".onAdFailedToLoad", id);
}

}  // namespace

// ---- banner and native express views

AdView::AdView(std::string typeName, std::string kind, std::string adUnitId, AdSize size, AdPosition position)
    : typeName_(std::move(typeName)),
      kind_(std::move(kind)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      id_(sandbox::Sandbox::nextObjectId()) {
    // The string parameters have been moved from by now, so the record reads the members.
    AdRecord::add(admob, AdEventKind::Call, op("create"), id_, {adUnitId_, sizeText(size_), positionText(position_)});
}

AdView::~AdView() {
    // The check keeps a view that was destroyed explicitly from recording a second destroy.
    if (!destroyed_) destroy();
}

std::string AdView::op(const char* name) const { return typeName_ + "." + name; }

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdView("BannerView", "banner", std::move(adUnitId), size, position) {}

NativeExpressAdView::NativeExpressAdView(std::string adUnitId, AdSize size, AdPosition position)
    : AdView("NativeExpressAdView", "native express", std::move(adUnitId), size, position) {}

void AdView::loadAd(const AdRequest&) {
    AdRecord::add(admob, AdEventKind::Call, op("loadAd"), id_, {adUnitId_});
    if (destroyed_) return;
    // The result callback holds a plain this, so the watch has to go with it. The drop callback is
    // given the type name and id instead, because it serves a result that arrives after the view
    // was destroyed.
    load_.start(
        admob, adUnitId_, liveness_.watch(), [this](const LoadOutcome& outcome) { finishLoad(outcome); },
        dropped(typeName_, id_));
}

void AdView::finishLoad(const LoadOutcome& outcome) {
    // A failed load leaves the screen alone: a banner placed by an earlier fill stays up.
    if (!outcome.fill) {
        AdRecord::deliver(admob, op("onAdFailedToLoad"), id_, {outcome.error}, liveness_.watch(), [this, outcome] {
            if (onAdFailedToLoad) onAdFailedToLoad(outcome.error);
        });
        return;
    }
    // The SDK shows a view as soon as it has loaded.
    sandbox::BannerAd banner;
    banner.network = admob;
    banner.kind = kind_;
    banner.adUnit = adUnitId_;
    banner.width = size_.width;
    banner.height = size_.height;
    banner.fullWidth = size_.fullWidth;
    banner.position = screenPosition(position_);
    banner.visible = true;
    // The first fill places the banner and keeps its screen id; later fills update that same
    // banner, so one view never holds two places. The click callback is attached only at the first
    // placement. Until then show() and hide() are recorded but change nothing, so a view hidden
    // before its first fill still appears.
    if (screenId_ == 0) {
        screenId_ = AdScreen::placeBanner(banner, [this, alive = liveness_.watch()] {
            if (!alive.expired()) clicked();
        });
    } else {
        banner.id = screenId_;
        AdScreen::updateBanner(banner);
    }
    // Delivered last, so that the handler finds the view already on screen and can hide it at
    // once.
    AdRecord::deliver(admob, op("onAdLoaded"), id_, {}, liveness_.watch(), [this] {
        if (onAdLoaded) onAdLoaded();
    });
}

// One click yields the whole visit to the ad's page: opening, leaving the application, closed. The
// watch is taken once at the start, so if the first handler calls destroy(), the other two events
// are recorded as dropped.
void AdView::clicked() {
    const auto alive = liveness_.watch();
    AdRecord::deliver(admob, op("onAdOpening"), id_, {}, alive, [this] {
        if (onAdOpening) onAdOpening();
    });
    AdRecord::deliver(admob, op("onAdLeavingApplication"), id_, {}, alive, [this] {
        if (onAdLeavingApplication) onAdLeavingApplication();
    });
    AdRecord::deliver(admob, op("onAdClosed"), id_, {}, alive, [this] {
        if (onAdClosed) onAdClosed();
    });
}

void AdView::show() {
    AdRecord::add(admob, AdEventKind::Call, op("show"), id_);
    if (!destroyed_ && screenId_ != 0) AdScreen::setBannerVisible(screenId_, true);
}

void AdView::hide() {
    AdRecord::add(admob, AdEventKind::Call, op("hide"), id_);
    if (!destroyed_ && screenId_ != 0) AdScreen::setBannerVisible(screenId_, false);
}

void AdView::destroy() {
    AdRecord::add(admob, AdEventKind::Call, op("destroy"), id_);
    if (destroyed_) return;
    destroyed_ = true;
    // The banner must be removed before its id is cleared. With the id at 0 and destroyed_ set,
    // later show() and hide() calls only leave a record.
    if (screenId_ != 0) AdScreen::removeBanner(screenId_);
    screenId_ = 0;
    load_.cancel();
    liveness_.end();
}

// ---- interstitial

InterstitialAd::InterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), id_(sandbox::Sandbox::nextObjectId()) {
    AdRecord::add(admob, AdEventKind::Call, "InterstitialAd.create", id_, {adUnitId_});
}

InterstitialAd::~InterstitialAd() {
    if (!destroyed_) destroy();
}

void InterstitialAd::loadAd(const AdRequest&) {
    AdRecord::add(admob, AdEventKind::Call, "InterstitialAd.loadAd", id_, {adUnitId_});
    // An ad that is loaded and not yet shown blocks another load, and no handler is called for the
    // ignored request. show() clears the flag, so the next ad can be requested from then on.
    if (destroyed_ || loaded_) return;
    load_.start(
        admob, adUnitId_, liveness_.watch(),
        [this](const LoadOutcome& outcome) {
            // Set before the handler runs, so onAdLoaded may call show() directly.
            loaded_ = outcome.fill;
            if (outcome.fill) {
                AdRecord::deliver(admob, "InterstitialAd.onAdLoaded", id_, {}, liveness_.watch(), [this] {
                    if (onAdLoaded) onAdLoaded();
                });
            } else {
                AdRecord::deliver(admob, "InterstitialAd.onAdFailedToLoad", id_, {outcome.error}, liveness_.watch(),
                                  [this, outcome] {
                                      if (onAdFailedToLoad) onAdFailedToLoad(outcome.error);
                                  });
            }
        },
        dropped("InterstitialAd", id_));
}

void InterstitialAd::show() {
    AdRecord::add(admob, AdEventKind::Call, "InterstitialAd.show", id_);
    if (destroyed_ || !loaded_) return;
    // Cleared before the ad is presented: each fill is good for one show(), and a second call
    // returns above. The failed hook stays unset, so an ad the screen refuses is used up without a
    // handler call.
    loaded_ = false;
    const auto alive = liveness_.watch();
    sandbox::FullScreenHooks hooks;
    hooks.opened = AdRecord::hook(admob, "InterstitialAd.onAdOpening", id_, alive, [this] {
        if (onAdOpening) onAdOpening();
    });
    // onAdClosed takes no argument, so the watched flag is discarded. With destroyedWithoutClose
    // unset, the screen reports that case as closed(false), which also arrives here.
    hooks.closed = [close = AdRecord::hook(admob, "InterstitialAd.onAdClosed", id_, alive, [this] {
                        if (onAdClosed) onAdClosed();
                    })](bool) { close(); };
    hooks.clicked = AdRecord::hook(admob, "InterstitialAd.onAdLeavingApplication", id_, alive, [this] {
        if (onAdLeavingApplication) onAdLeavingApplication();
    });
    AdScreen::present(admob, sandbox::AdKind::Interstitial, adUnitId_, std::move(hooks));
}

void InterstitialAd::destroy() {
    AdRecord::add(admob, AdEventKind::Call, "InterstitialAd.destroy", id_);
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    load_.cancel();
    // The hooks of an ad still on screen hold watches taken in show(); from here on they record
    // drops instead of calling handlers.
    liveness_.end();
}

// ---- rewarded video

RewardBasedVideoAd::RewardBasedVideoAd() = default;

RewardBasedVideoAd& RewardBasedVideoAd::instance() { return sandbox::NetworkState<RewardBasedVideoAd>::get(); }

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
    AdRecord::add(admob, AdEventKind::Call, "RewardBasedVideoAd.loadAd", 0, {adUnitId});
    // Returning before the ad unit is stored keeps it matched to the loaded video. After unit A
    // has filled, a request for unit B is recorded but show() still presents A.
    if (loaded_) return;
    adUnitId_ = adUnitId;
    load_.start(admob, adUnitId_, liveness_.watch(), [this](const LoadOutcome& outcome) {
        loaded_ = outcome.fill;
        if (outcome.fill) {
            AdRecord::deliver(admob, "RewardBasedVideoAd.onAdLoaded", 0, {}, liveness_.watch(),
                              [this] { onAdLoaded.emit(); });
        } else {
            AdRecord::deliver(admob, "RewardBasedVideoAd.onAdFailedToLoad", 0, {outcome.error}, liveness_.watch(),
                              [this, outcome] { onAdFailedToLoad.emit(outcome.error); });
        }
    });
}

bool RewardBasedVideoAd::isLoaded() const { return loaded_; }

void RewardBasedVideoAd::show() {
    AdRecord::add(admob, AdEventKind::Call, "RewardBasedVideoAd.show");
    if (!loaded_) return;
    loaded_ = false;
    const auto alive = liveness_.watch();
    const sandbox::SandboxSettings& settings = sandbox::Sandbox::settings();
    // The reward is fixed when the video is shown and copied into the hook, so a settings change
    // during playback does not alter it.
    const Reward reward{settings.rewardType, static_cast<double>(settings.rewardAmount)};
    sandbox::FullScreenHooks hooks;
    hooks.opened = AdRecord::hook(admob, "RewardBasedVideoAd.onAdOpening", 0, alive, [this] { onAdOpening.emit(); });
    // The recorded amount is made from the setting, not from the reward's double, which
    // std::to_string would write as "10.000000" for 10.
    hooks.completed = AdRecord::hook(admob, "RewardBasedVideoAd.onAdRewarded", 0, alive,
                                     [this, reward] { onAdRewarded.emit(reward); },
                                     {reward.type, std::to_string(settings.rewardAmount)});
    // Runs for watched and skipped videos alike. The reward comes only from the completed hook, so
    // a skipped video closes without onAdRewarded.
    hooks.closed = [close = AdRecord::hook(admob, "RewardBasedVideoAd.onAdClosed", 0, alive,
                                           [this] { onAdClosed.emit(); })](bool) { close(); };
    hooks.clicked = AdRecord::hook(admob, "RewardBasedVideoAd.onAdLeavingApplication", 0, alive,
                                   [this] { onAdLeavingApplication.emit(); });
    AdScreen::present(admob, sandbox::AdKind::RewardedVideo, adUnitId_, std::move(hooks));
}

}  // namespace platform::admob
