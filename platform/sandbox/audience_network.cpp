/*
 * Stands in for the Audience Network SDK: operations are written to the ad record, while loading
 * and display are handed to the shared sandbox classes. In AdObject, loadAd() starts a pending
 * load, loaded() stores its outcome and fires the callback, and a show wires the screen's events
 * back through later(). Callbacks pass through fire(), which needs a registered, living owner.
 * dispose() ends the liveness token that loads and hooks watch, so work finishing afterwards
 * cannot reach the object.
 */
#include "platform/sandbox/audience_network.h"

#include "engine/main_thread.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/sandbox.h"

namespace platform::audience {

using sandbox::AdEventKind;
using sandbox::AdRecord;
using sandbox::AdScreen;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {
constexpr Network audience = Network::AudienceNetwork;
}

// The scale is read from the settings at each call: with 2 pixels per display unit, 100 pixels
// give 50.
double AdUtility::convert(double pixels) { return pixels / sandbox::Sandbox::settings().pixelsPerDisplayUnit; }

// ---- shared by every ad object

AdObject::AdObject(std::string typeName, std::string placementId)
    : id_(sandbox::Sandbox::nextObjectId()), typeName_(std::move(typeName)), placementId_(std::move(placementId)) {
    call("create", {placementId_});
}

// Each kind's destructor disposes first, because a dispose() made from here reaches only the empty
// base disposing(): the derived part is already gone, and its banner or native ad would stay on
// screen.
AdObject::~AdObject() {
    if (!disposed_) dispose();
}

void AdObject::call(const char* name, std::vector<std::string> args) const {
    AdRecord::add(audience, AdEventKind::Call, op(name), id_, std::move(args));
}

void AdObject::registerWith(engine::Ref<engine::Object> owner) {
    call("registerWith", {owner ? owner->name() : std::string("(none)")});
    if (disposed_) return;
    registered_ = true;
    owner_ = std::move(owner);
}

void AdObject::fire(const char* name, std::function<void()> fn, std::vector<std::string> args) {
    // Unregistered ads and ads whose owner is gone have nobody to deliver through: a drop.
    std::weak_ptr<void> target;
    // The owner only decides whether a target is handed over; the token is the ad's own, so
    // disposing of the ad also invalidates a target already given out.
    if (registered_ && owner_) target = liveness_.watch();
    AdRecord::deliver(audience, op(name), id_, std::move(args), target, fn);
}

// The operation name and id are copied into the closure, so a drop can be recorded without
// touching an ad that is gone. The short name stays a bare pointer, so callers must pass a string
// that outlives the hook, such as a literal.
std::function<void()> AdObject::later(const char* name, std::function<void()> fn) {
    return [this, alive = liveness_.watch(), name, fn = std::move(fn), what = op(name), id = id_] {
        if (alive.expired()) {
            AdRecord::add(audience, AdEventKind::Dropped, what, id);
            return;
        }
        fire(name, fn);
    };
}

void AdObject::loadAd() {
    call("loadAd", {placementId_});
    if (disposed_) return;
    // isLoaded_ keeps its old value until the outcome arrives, so an ad loaded earlier can still
    // be shown meanwhile.
    load_.start(
        audience, placementId_, liveness_.watch(), [this](const LoadOutcome& outcome) { loaded(outcome); },
        sandbox::PendingLoad::recordDrop(audience, op("onLoaded"), op("onFailedWithError"), id_));
}

void AdObject::loaded(const LoadOutcome& outcome) {
    isLoaded_ = outcome.fill;
    if (outcome.fill) {
        filled();
        fire("onLoaded", [this] {
            if (onLoaded) onLoaded();
        });
    } else {
        fire("onFailedWithError",
             [this, outcome] {
                 if (onFailedWithError) onFailedWithError(outcome.error);
             },
             {outcome.error});
    }
}

bool AdObject::showFullScreen(sandbox::AdKind kind, sandbox::FullScreenHooks hooks) {
    call("show");
    if (disposed_ || !isLoaded_) return false;
    // One load pays for one show: a second call returns false until another load fills.
    isLoaded_ = false;
    hooks.opened = later("onLoggedImpression", [this] {
        if (onLoggedImpression) onLoggedImpression();
    });
    hooks.clicked = later("onClicked", [this] {
        if (onClicked) onClicked();
    });
    AdScreen::present(audience, kind, placementId(), std::move(hooks));
    return true;
}

void AdObject::dispose() {
    call("dispose");
    if (disposed_) return;
    // Set first, so a repeated call is recorded and stops above. The token is ended last; from
    // then on, hooks already handed out only record a drop.
    disposed_ = true;
    disposing();
    load_.cancel();
    liveness_.end();
}

// ---- interstitial

InterstitialAd::InterstitialAd(std::string placementId) : AdObject("InterstitialAd", std::move(placementId)) {}

InterstitialAd::~InterstitialAd() {
    if (!disposed_) dispose();
}

bool InterstitialAd::show() {
    sandbox::FullScreenHooks hooks;
    auto closed = later("onClosed", [this] {
        if (onClosed) onClosed();
    });
    hooks.closed = [closed](bool) { closed(); };
    hooks.destroyedWithoutClose = later("onActivityDestroyed", [this] {
        if (onActivityDestroyed) onActivityDestroyed();
    });
    return showFullScreen(sandbox::AdKind::Interstitial, std::move(hooks));
}

// ---- rewarded video

RewardedVideoAd::RewardedVideoAd(std::string placementId) : AdObject("RewardedVideoAd", std::move(placementId)) {}

RewardedVideoAd::~RewardedVideoAd() {
    if (!disposed_) dispose();
}

bool RewardedVideoAd::show() {
    sandbox::FullScreenHooks hooks;
    hooks.completed = later("onCompleted", [this] {
        if (onCompleted) onCompleted();
    });
    auto closed = later("onClosed", [this] {
        if (onClosed) onClosed();
    });
    // The flag passed by the screen is discarded, so onClosed does not tell whether the video was
    // watched to its end; onCompleted does.
    hooks.closed = [closed](bool) { closed(); };
    return showFullScreen(sandbox::AdKind::RewardedVideo, std::move(hooks));
}

// ---- banner view

AdView::AdView(std::string placementId, AdSize) : AdObject("AdView", std::move(placementId)) {}

AdView::~AdView() {
    if (!disposed_) dispose();
}

// Unlike a full-screen show, this leaves isLoaded_ set, so one load serves repeated calls. The
// first call places the banner and keeps its id; later ones move that same banner, for instance
// from offsetY 0 to 50.
bool AdView::show(double offsetY) {
    call("show", {std::to_string(offsetY)});
    if (disposed_ || !isLoaded_) return false;
    sandbox::BannerAd banner;
    banner.network = audience;
    banner.adUnit = placementId();
    banner.width = 0;
    banner.fullWidth = true;
    banner.height = 50;
    banner.position = sandbox::BannerPosition::Offset;
    banner.offsetY = offsetY;
    banner.visible = true;
    if (screenId_ == 0) {
        screenId_ = AdScreen::placeBanner(banner, later("onClicked", [this] {
                                              if (onClicked) onClicked();
                                          }));
    } else {
        banner.id = screenId_;
        AdScreen::updateBanner(banner);
    }
    // Logged once per view, even after a reload, and posted so that onLoggedImpression does not
    // run inside show().
    if (!impressionLogged_) {
        impressionLogged_ = true;
        engine::MainThread::post(later("onLoggedImpression", [this] {
            if (onLoggedImpression) onLoggedImpression();
        }));
    }
    return true;
}

void AdView::disposing() {
    if (screenId_ != 0) AdScreen::removeBanner(screenId_);
    screenId_ = 0;
}

// ---- native ad

void AdChoices::setAd(NativeAd& ad) {
    AdRecord::add(audience, AdEventKind::Call, "AdChoices.setAd", 0, {ad.placementId()});
    // The link is read now, so it is empty if the ad has not loaded yet and does not follow a
    // later load.
    linkUrl_ = ad.adChoicesLinkUrl();
    ad.bindAdChoices();
}

NativeAd::NativeAd(std::string placementId) : AdObject("NativeAd", std::move(placementId)) {}

NativeAd::~NativeAd() {
    if (!disposed_) dispose();
}

void NativeAd::filled() { content_ = sandbox::Sandbox::settings().nativeAd; }

// The first successful call places the ad and posts its impression; a later one updates the view
// under the same id, without a second impression.
void NativeAd::registerViewsForInteraction(std::vector<sandbox::ScreenRect> clickableAreas) {
    call("registerViewsForInteraction", {std::to_string(clickableAreas.size())});
    if (disposed_ || !isLoaded_) return;
    sandbox::NativeAdView view;
    view.network = audience;
    view.adUnit = placementId();
    view.content = content_;
    view.adChoicesBound = adChoicesBound_;
    view.clickableAreas = std::move(clickableAreas);
    if (screenId_ != 0) {
        view.id = screenId_;
        AdScreen::updateNative(view);
        return;
    }
    screenId_ = AdScreen::placeNative(view, later("onClicked", [this] {
                                          if (onClicked) onClicked();
                                      }));
    engine::MainThread::post(later("onLoggedImpression", [this] {
        if (onLoggedImpression) onLoggedImpression();
    }));
}

void NativeAd::bindAdChoices() {
    if (disposed_) return;
    adChoicesBound_ = true;
    // Covers an ad bound after it went on screen; one bound earlier gets the flag in
    // registerViewsForInteraction(). The loop variable is a copy, so the change must be handed
    // back through updateNative().
    for (sandbox::NativeAdView view : AdScreen::nativeAds()) {
        if (view.id != screenId_) continue;
        view.adChoicesBound = true;
        AdScreen::updateNative(view);
    }
}

void NativeAd::disposing() {
    if (screenId_ != 0) AdScreen::removeNative(screenId_);
    screenId_ = 0;
}

}  // namespace platform::audience
