/*
 * Holds the one full-screen ad, the banners and the native ads of the process, and turns acts on
 * them into hook calls. present() posts a task that either reports a failure or goes to putUp(),
 * which covers the application and starts timers for the video's end and the scripted viewer. A
 * player's call and the scripted act() meet in the same AdScreen methods; those that end the ad go
 * through leave(), which empties the slot, uncovers the application and posts the last hook. Every
 * cover() needs its matching uncover(), so the slot should be emptied only through leave().
 */
#include "platform/sandbox/ad_screen.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/main_thread.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/sandbox.h"

namespace platform::sandbox {

namespace {

struct Shown {
    FullScreenAd ad;
    FullScreenHooks hooks;
    double endsAt = 0.0;  // rewarded videos: when the countdown runs out, real seconds since launch
};

// A banner or a native ad on the screen, with what a click on it calls.
template <typename Ad>
struct Placed {
    Ad ad;
    std::function<void()> clicked;
};

// All three kinds of ad draw their ids from lastId, so an id is not shared between a banner, a
// native ad and a full-screen ad.
struct ScreenState {
    std::optional<Shown> shown;
    std::vector<Placed<BannerAd>> banners;
    std::vector<Placed<NativeAdView>> natives;
    ViewerSettings viewer;
    int lastId = 0;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

// Assigning a fresh state drops the ads together with their hooks without calling any of them.
const bool registered = engine::ProcessState::add([] { state() = ScreenState{}; });

// Hooks always run in a later frame than the act that caused them.
void later(std::function<void()> fn) {
    // An unset hook posts nothing, so callers need not test for one first.
    if (fn) engine::MainThread::post(std::move(fn));
}

void recordAct(std::string_view act, const FullScreenAd& ad) {
    AdRecord::add(ad.network, AdEventKind::Viewer, act, 0, {std::string(adKindName(ad.kind)), ad.adUnit});
}

// Banners and native ads are kept alike: in order of placing, by the id the screen gave them.
template <typename Ad>
std::vector<Ad> adsOf(const std::vector<Placed<Ad>>& list) {
    std::vector<Ad> out;
    for (const Placed<Ad>& p : list) out.push_back(p.ad);
    return out;
}

template <typename Ad>
int placeAd(std::vector<Placed<Ad>>& list, Ad ad, std::function<void()> clicked) {
    // Incrementing first makes 1 the first id, which leaves 0 free to mean "not placed" for the
    // callers that keep the id.
    ad.id = ++state().lastId;
    const int id = ad.id;
    list.push_back({std::move(ad), std::move(clicked)});
    return id;
}

// Replaces the whole ad but keeps its click function, so the caller must fill in every field,
// visibility included. An unknown id changes nothing.
template <typename Ad>
void updateAd(std::vector<Placed<Ad>>& list, const Ad& ad) {
    for (Placed<Ad>& p : list)
        if (p.ad.id == ad.id) p.ad = ad;
}

template <typename Ad>
void removeAd(std::vector<Placed<Ad>>& list, int id) {
    std::erase_if(list, [id](const Placed<Ad>& p) { return p.ad.id == id; });
}

template <typename Ad>
void clickAd(const std::vector<Placed<Ad>>& list, int id, std::string_view act) {
    for (const Placed<Ad>& p : list) {
        if (p.ad.id != id) continue;
        AdRecord::add(p.ad.network, AdEventKind::Viewer, act, 0, {p.ad.adUnit});
        // The click function is copied into the posted task, so it still runs if the ad is removed
        // before the next frame; it has to check for itself that its owner is alive.
        later(p.clicked);
        return;
    }
}

// Comparing ids matters for timers: by the time one fires, its ad may have left and another may
// have taken the slot.
bool isShown(int id) { return state().shown && state().shown->ad.id == id; }

// Needs an ad on screen. The completed flag lets the hook be posted once only, whether the
// countdown or complete() gets here first; other kinds of ad are left untouched.
void markCompleted() {
    Shown& shown = *state().shown;
    if (shown.ad.kind != AdKind::RewardedVideo || shown.ad.completed) return;
    shown.ad.completed = true;
    later(shown.hooks.completed);
}

// Needs an ad on screen. The slot is emptied before uncover(), so code that runs from there finds
// no full-screen ad. One hook at most is posted: destroyedWithoutClose if the ad was destroyed and
// the hook is set, otherwise closed with the watched flag.
void leave(bool watched, bool destroyed) {
    Shown shown = std::move(*state().shown);
    state().shown.reset();
    engine::Application::uncover();
    if (destroyed && shown.hooks.destroyedWithoutClose) {
        later(shown.hooks.destroyedWithoutClose);
    } else if (shown.hooks.closed) {
        later([closed = shown.hooks.closed, watched] { closed(watched); });
    }
}

void act(ViewerAction action) {
    switch (action) {
        case ViewerAction::Close: AdScreen::close(); break;
        case ViewerAction::Complete: AdScreen::complete(); break;
        case ViewerAction::Skip: AdScreen::skip(); break;
        case ViewerAction::None: break;
    }
}

// Runs inside the task posted by present(). The id and kind are read first, because shown is moved
// into the state further down.
void putUp(Shown shown) {
    ScreenState& s = state();
    const int id = shown.ad.id;
    const bool rewarded = shown.ad.kind == AdKind::RewardedVideo;
    if (rewarded) {
        shown.ad.videoSeconds = Sandbox::settings().rewardedVideoSeconds;
        shown.endsAt = engine::Time::realtimeSinceStartup() + shown.ad.videoSeconds;
    }
    // Copied out before the move. It can be called directly, not through later(), since this is
    // already a later frame than the call to present().
    const std::function<void()> opened = shown.hooks.opened;
    s.shown = std::move(shown);
    engine::Application::cover();
    if (opened) opened();
    // Timers are not cancelled when the ad leaves early: each checks that its ad is still up.
    if (rewarded) {
        engine::RealTimer::after(s.shown->ad.videoSeconds, [id] {
            if (isShown(id)) markCompleted();
        });
    }
    // The settings are copied when the ad appears, so setViewer() affects only ads put up
    // afterwards. With a 15 second video and Close after 5 seconds, close() finds completed false
    // and reports watched as false; with Close after 20 seconds the countdown has already
    // completed the video, and watched is true.
    const ViewerSettings viewer = s.viewer;
    if (viewer.action != ViewerAction::None) {
        engine::RealTimer::after(viewer.afterSeconds, [id, action = viewer.action] {
            if (isShown(id)) act(action);
        });
    }
}

}  // namespace

std::string_view adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewardedVideo";
        case AdKind::Splash: return "splash";
    }
    return "?";
}

std::optional<FullScreenAd> AdScreen::fullScreen() {
    const ScreenState& s = state();
    if (!s.shown) return std::nullopt;
    FullScreenAd ad = s.shown->ad;
    // The countdown is worked out on each query, not stored: with endsAt at 40 and the clock at
    // 32.5, 7.5 seconds remain. The clamp covers the time between endsAt passing and the timer's
    // task running.
    if (ad.kind == AdKind::RewardedVideo) {
        ad.remainingSeconds =
            ad.completed ? 0.0 : std::max(0.0, s.shown->endsAt - engine::Time::realtimeSinceStartup());
    }
    return ad;
}

std::vector<BannerAd> AdScreen::banners() { return adsOf(state().banners); }

std::vector<NativeAdView> AdScreen::nativeAds() { return adsOf(state().natives); }

void AdScreen::close() {
    if (!state().shown) return;
    // This refers into the state that leave() empties, so it must not be used after that call; the
    // argument below is evaluated before the call starts.
    const FullScreenAd& ad = state().shown->ad;
    recordAct("close", ad);
    leave(ad.kind != AdKind::RewardedVideo || ad.completed, false);
}

void AdScreen::complete() {
    if (!state().shown) return;
    recordAct("complete", state().shown->ad);
    // Must come before leave(), which empties the slot; it also posts the completed hook ahead of
    // closed. For an interstitial or a splash it does nothing, and the ad simply closes as
    // watched.
    markCompleted();
    leave(true, false);
}

void AdScreen::skip() {
    if (!state().shown) return;
    const FullScreenAd& ad = state().shown->ad;
    recordAct("skip", ad);
    // An interstitial or splash is never marked completed, so skipping it reports false, while
    // close() reports true. A video whose countdown has run out still counts as watched.
    leave(ad.completed, false);
}

// A click leaves the ad up and the game covered; only the hook is posted.
void AdScreen::click() {
    if (!state().shown) return;
    recordAct("click", state().shown->ad);
    later(state().shown->hooks.clicked);
}

void AdScreen::destroyWithoutClose() {
    if (!state().shown) return;
    recordAct("destroyWithoutClose", state().shown->ad);
    leave(false, true);
}

void AdScreen::clickBanner(int id) { clickAd(state().banners, id, "clickBanner"); }

void AdScreen::clickNative(int id) { clickAd(state().natives, id, "clickNative"); }

const ViewerSettings& AdScreen::viewer() { return state().viewer; }
void AdScreen::setViewer(const ViewerSettings& viewer) { state().viewer = viewer; }

void AdScreen::present(Network network, AdKind kind, std::string adUnit, FullScreenHooks hooks) {
    // Decided now, not when the task runs, and before adUnit is moved from.
    const bool fails = Sandbox::showFails(network, adUnit);
    Shown shown;
    shown.ad.id = ++state().lastId;
    shown.ad.network = network;
    shown.ad.kind = kind;
    shown.ad.adUnit = std::move(adUnit);
    shown.hooks = std::move(hooks);
    // The slot is checked inside the task because two calls in one frame would both find it empty;
    // the first task to run takes it and the second fails without covering the game. The lambda is
    // mutable so that it can move shown onward.
    engine::MainThread::post([shown = std::move(shown), fails]() mutable {
        if (state().shown) {
            const std::string error = "Another ad is on screen";
            AdRecord::add(shown.ad.network, AdEventKind::Viewer, "showFailed", 0,
                          {std::string(adKindName(shown.ad.kind)), shown.ad.adUnit, error});
            if (shown.hooks.failed) shown.hooks.failed(error);
            return;
        }
        if (!fails) {
            putUp(std::move(shown));
            return;
        }
        // The ad's screen opened and could not show it: the game is covered for that one frame.
        engine::Application::cover();
        // The slot stays empty during this frame, so fullScreen() does not report the failed ad;
        // the task carries only what it needs to report the failure.
        later([ad = shown.ad, failed = shown.hooks.failed] {
            const std::string error = "The ad could not be shown";
            AdRecord::add(ad.network, AdEventKind::Viewer, "showFailed", 0,
                          {std::string(adKindName(ad.kind)), ad.adUnit, error});
            // Undoes the cover() above before the handler is told.
            engine::Application::uncover();
            if (failed) failed(error);
        });
    });
}

int AdScreen::placeBanner(BannerAd banner, std::function<void()> clicked) {
    return placeAd(state().banners, std::move(banner), std::move(clicked));
}

void AdScreen::updateBanner(const BannerAd& banner) { updateAd(state().banners, banner); }

// Only the flag changes; a hidden banner keeps its place in the list and its id, so it can be
// shown again.
void AdScreen::setBannerVisible(int id, bool visible) {
    for (Placed<BannerAd>& b : state().banners)
        if (b.ad.id == id) b.ad.visible = visible;
}

void AdScreen::removeBanner(int id) { removeAd(state().banners, id); }

int AdScreen::placeNative(NativeAdView ad, std::function<void()> clicked) {
    return placeAd(state().natives, std::move(ad), std::move(clicked));
}

void AdScreen::updateNative(const NativeAdView& ad) { updateAd(state().natives, ad); }

void AdScreen::removeNative(int id) { removeAd(state().natives, id); }

}  // namespace platform::sandbox
