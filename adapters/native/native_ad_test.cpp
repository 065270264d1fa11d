/*
 * Runs one native ad placement from switching on to its fall-back. activate() reads the network
 * priority and either asks AdMob for its big banner or starts a 2 s wait that leads to
 * showfbNative(), which locks buttons, sets the ID step and calls request(). The SDK answers
 * through loaded(), which fills the parts and polls until the ad counts as shown, or through
 * failed(), which moves to the next ID and, once the chain is spent, calls finalFailure() for the
 * big banner or the GIF. The static flags are shared by all placements; disableNative() stops the
 * waits and disposes of the ad.
 */
#include "adapters/native/native_ad_test.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/native/native_boot_screen.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "engine/ui_layout.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/device.h"
#include "sdk/ad_ids.h"
#include "sdk/marquon_ads.h"

NativeAdTest* NativeAdTest::native_ins = nullptr;
bool NativeAdTest::native_Start = false;
bool NativeAdTest::IsPanelShowing = false;
bool NativeAdTest::nativeShowing = false;
bool NativeAdTest::NativeLoaded = false;

namespace {

// Puts the shared statics back to their start values. A static added to the class needs a line
// here too, or it would carry its value over from the previous launch.
const bool registered = engine::ProcessState::add([] {
    NativeAdTest::native_ins = nullptr;
    NativeAdTest::native_Start = false;
    NativeAdTest::IsPanelShowing = false;
    NativeAdTest::nativeShowing = false;
    NativeAdTest::NativeLoaded = false;
});

constexpr int kBootScene = 1;
constexpr double kReadyWaitSeconds = 2.0;  // real seconds before a placement shows
constexpr double kPollSeconds = 0.3;       // real seconds between readiness polls
// With kPollSeconds this makes 12 x 0.3 s = 3.6 s between the load and the moment a delayed ad
// counts as shown.
constexpr int kDelayedPolls = 12;          // polls before a delayed ad counts as shown
constexpr double kLockSeconds = 7.0;       // the button lock ends at the latest after this
constexpr double kUnlockAfterShown = 2.0;  // ... or this long after the ad counted as shown
constexpr double kUnlockAfterShownDelayed = 4.0;
constexpr double kShownOnBootSeconds = 5.0;   // hand-off extension: the GIF of the second slot
constexpr double kLoadedOnBootSeconds = 8.0;  // hand-off extension: loaded, and again when shown

constexpr engine::Color kHidden{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kGrey = 50.0f / 255.0f;

bool bootSceneActive() {
    const engine::Scene* scene = engine::SceneManager::activeScene();
    return scene && scene->buildIndex() == kBootScene;
}

void setActive(engine::Object* object, bool active) {
    if (object) object->setActive(active);
}

// An empty reference gives null, which setActive and screenRectOf accept, so a part that was not
// wired is skipped without a check at each call.
template <typename T>
engine::Object* objectOf(const engine::Ref<T>& part) {
    T* target = part.get();
    return target ? &target->object() : nullptr;
}

// The ID family of a content type: custom, plain and all ID.
struct IdFamily {
    const std::string* custom;
    const std::string* plain;
    const std::string* all;
};

// Simple and FullScreen have no custom or plain ID; chooseID() answers with the all ID whenever
// the pointer of the current step is null.
IdFamily familyOf(NativeAdtype type) {
    switch (type) {
        case NativeAdtype::Simple: return {nullptr, nullptr, &AdIDs::FBNativeID_All};
        case NativeAdtype::Splashloading:
        case NativeAdtype::StartSplash: return {&AdIDs::FBNativeID_Custom, &AdIDs::FBNativeID, &AdIDs::FBNativeID_All};
        case NativeAdtype::Panel:
        case NativeAdtype::Exit:
            return {&AdIDs::FBNativeExitID_Custom, &AdIDs::FBNativeExitID, &AdIDs::FBNativeExitID_All};
        case NativeAdtype::Levelloading:
            return {&AdIDs::FBNativeLoadingID_Custom, &AdIDs::FBNativeLoadingID, &AdIDs::FBNativeLoadingID_All};
        case NativeAdtype::Success:
            return {&AdIDs::FBNativeSucessID_Custom, &AdIDs::FBNativeSucessID, &AdIDs::FBNativeSucessID_All};
        case NativeAdtype::Fail:
            return {&AdIDs::FBNativeFailID_Custom, &AdIDs::FBNativeFailID, &AdIDs::FBNativeFailID_All};
        case NativeAdtype::Pause:
            return {&AdIDs::FBNativePauseID_Custom, &AdIDs::FBNativePauseID, &AdIDs::FBNativePauseID_All};
        case NativeAdtype::FullScreen: return {nullptr, nullptr, &AdIDs::FBNativeFullScreenID};
    }
    return {nullptr, nullptr, nullptr};
}

// The switch that allows the Audience Network request of the types that have one.
const bool* requestSwitchOf(NativeAdtype type) {
    switch (type) {
        case NativeAdtype::StartSplash: return &MarquonAds::FBSplashFill;
        case NativeAdtype::Levelloading: return &MarquonAds::FBLevelFill;
        case NativeAdtype::Exit: return &MarquonAds::FBExitFill;
        case NativeAdtype::Success: return &MarquonAds::FBSucessFill;
        case NativeAdtype::Fail: return &MarquonAds::FBFailFill;
        case NativeAdtype::Pause: return &MarquonAds::FBPauseFill;
        // Simple, Splashloading and Panel have their own cases in showfbNative(); FullScreen has
        // no switch there and is requested at its single ID.
        default: return nullptr;
    }
}

// The AdMob big-banner switch of the types that fall back to the big banner; null for the others.
const bool* bigBannerSwitchOf(NativeAdtype type) {
    switch (type) {
        case NativeAdtype::Exit:
        case NativeAdtype::Success:
        case NativeAdtype::Fail:
        case NativeAdtype::Pause: return &MarquonAds::AdmobBigBannerPanel;
        case NativeAdtype::Levelloading: return &MarquonAds::AdmobBigBannerLoading;
        case NativeAdtype::StartSplash: return &MarquonAds::AdmobBigBannerSplash;
        default: return nullptr;
    }
}

void requestBigBanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_Big_banner();
}

void setNativeBannerCheck(bool onScreen) {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->is_nativebanercheck = onScreen;
}

// The object's rectangle on the phone's screen, in its pixels from the top left, when it is laid
// out (the UI layout's screen is scaled to the phone's height).
std::optional<platform::sandbox::ScreenRect> screenRectOf(const engine::Object* object) {
    if (!object) return std::nullopt;
    const double height = engine::UiLayout::screenSize().y;
    // Layout y grows upwards and screen y downwards, so the top edge is the layout height minus
    // the box's upper edge. With a layout height of 1080 and a phone height of 2160, k is 2, and a
    // box whose max.y is 1000 starts at (1080 - 1000) * 2 = 160 pixels from the top.
    const double k = platform::Device::settings().screenHeightPixels / height;
    for (const engine::UiElement& element : engine::UiLayout::elements()) {
        if (element.object != object) continue;
        const engine::Vec2 size = element.box.size();
        return platform::sandbox::ScreenRect{float(element.box.min.x * k), float((height - element.box.max.y) * k),
                                             float(size.x * k), float(size.y * k)};
    }
    // No rectangle for an object the layout does not list; loaded() then leaves that area out of
    // the clickable ones.
    return std::nullopt;
}

}  // namespace

// ---- lifecycle

void NativeAdTest::onEnable() {
    if (reload) {
        engine::Log::write("enable");
        reload = false;
    }
    activate();
}

void NativeAdTest::onDisable() { disableNative(); }

void NativeAdTest::onDestroy() {
    nativeAd.reset();
    retiredAd_.reset();
    if (native_ins == this) native_ins = nullptr;
    adapters::AdmobNativeFallback::live.withdraw(this);
}

// Runs at every switching on, not only after a reload. The elements are hidden and the failure
// marks cleared before native_Start is looked at, so a placement that may not start yet is still
// empty and already published as the current one.
void NativeAdTest::activate() {
    hideElements();
    admobFail = fbFail = false;
    native_ins = this;
    adapters::AdmobNativeFallback::live.publish(this);
    if (!native_Start) return;
    IsPanelShowing = true;

    // Without a controller the priority is empty, which matches neither network, so the placement
    // stays empty.
    const std::string priority =
        AdsMainManagerController::instance ? AdsMainManagerController::instance->Get_Native_Priority() : "";
    if (priority == "admob") {
        if (MarquonAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
        hideElements();
        // A type whose own big-banner switch is clear leaves the inner switch by break and goes on
        // to the ready wait, so Audience Network is asked even under the AdMob priority. Pause
        // with AdmobBigBannerPanel clear is such a case.
        if (MarquonAds::AdmobBigBanner) {
            switch (nativetype) {
                case NativeAdtype::Exit:
                case NativeAdtype::Success:
                case NativeAdtype::Fail:
                case NativeAdtype::Pause:
                    if (MarquonAds::AdmobBigBannerPanel) {
                        engine::Log::write("Panel Banner");
                        requestBigBanner();
                        return;
                    }
                    break;
                case NativeAdtype::Levelloading:
                    if (MarquonAds::AdmobBigBannerLoading) {
                        engine::Log::write("Loading Banner");
                        requestBigBanner();
                        return;
                    }
                    break;
                case NativeAdtype::StartSplash:
                    if (MarquonAds::AdmobBigBannerSplash) {
                        requestBigBanner();
                        return;
                    }
                    break;
                // These types have no big banner and stay empty while AdmobBigBanner is set; when
                // it is clear they reach the ready wait like the others.
                case NativeAdtype::Simple:
                case NativeAdtype::Splashloading:
                case NativeAdtype::Panel:
                case NativeAdtype::FullScreen: return;
            }
        }
        startRoutine(ReadyToNative());
    } else if (priority == "fb") {
        startRoutine(ReadyToNative());
    }
}

// Stops the lock, poll and wait routines first, so that none of them can show the elements or ask
// for an ad after the steps below.
void NativeAdTest::disableNative() {
    IsPanelShowing = false;
    stopAllRoutines();
    setNativeBannerCheck(false);
    reload = true;
    setActive(gifSplash(), false);
    // Buttons still locked by this placement would otherwise stay unusable: their unlock routine
    // has just been stopped.
    if (MarquonAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
    if (nativeAd) nativeAd->dispose();
}

// ---- the ready wait and the show

engine::Routine NativeAdTest::ReadyToNative() { return readyWait(engine::Ref<NativeAdTest>(this)); }

// Static and given a reference instead of using this, because the coroutine can resume after the
// placement has been destroyed; the reference is read again only after the wait.
engine::Routine NativeAdTest::readyWait(engine::Ref<NativeAdTest> placement) {
    co_await engine::WaitRealSeconds{kReadyWaitSeconds};
    NativeAdTest* self = placement.get();
    // Run on another object (the AdMob adapter's), the wait may outlive the placement or its panel.
    if (!self || !self->object().activeInHierarchy()) co_return;
    // Needed beside the check above: a wait running on another object is not among the routines
    // disableNative() stops, so it has to notice by itself that the panel was switched off.
    if (!IsPanelShowing) co_return;
    if (adapters::houseHomeAdShowing) {
        nativeShowing = true;
        co_return;
    }
    self->showfbNative();
}

// Order matters here: is_curr_panel is set first because the lock, the call-to-action state and
// later the readiness poll all depend on it.
void NativeAdTest::showfbNative() {
    AdsManagerMainMenu::IsBigBannerShowing = false;
    if (isPanelSlot()) {
        is_curr_panel = true;
        AdCallingHelper::PanelActivate = true;
    }
    if (MarquonAds::FBBtnInteractableFill && is_curr_panel) {
        // The list is rebuilt at each showing, so it holds the buttons found now. The timed unlock
        // starts together with the lock, so the buttons come back even if the SDK never answers.
        btn_Array.clear();
        for (engine::Button* button : engine::findComponents<engine::Button>()) {
            button->interactable = false;
            btn_Array.emplace_back(button);
        }
        startRoutine(unlockAfter(kLockSeconds));
    }
    hideElements();

    // Set after the lock loop, which may have switched this button off as well. It stays usable
    // while the other buttons are locked, unless a delay switch applies to this slot or panel.
    const bool delayedSlot = Adplace == Adplacementtype::SplashLeft || Adplace == Adplacementtype::FullScreen ||
                             Adplace == Adplacementtype::LoadingLeft;
    if (engine::Button* cta = callToActionButton.get())
        cta->interactable =
            !((MarquonAds::FBDelayFill && delayedSlot) || (MarquonAds::FBDelayPanelFill && is_curr_panel));

    switch (nativetype) {
        // No request is made for this type: with its switch set the GIF is the content, otherwise
        // it goes to finalFailure() below.
        case NativeAdtype::Splashloading:
            if (MarquonAds::FBloadingFill) {
                if (onBootSlot(Adplacementtype::SplashRight) && adapters::NativeBootScreen::live.get())
                    adapters::NativeBootScreen::live.get()->setnextscentimer(kShownOnBootSeconds);
                if (engine::Object* gif = gifSplash()) {
                    hideElements();
                    gif->setActive(true);
                }
                return;
            }
            break;
        case NativeAdtype::Simple:
            // Both flags set means the last step, so a single failure leads straight to
            // finalFailure().
            check1 = check2 = true;
            request();
            return;
        case NativeAdtype::Panel:
            if (!MarquonAds::FBpanelFill) {
                hideElements();
                setActive(gifSplash(), true);
                return;
            }
            check1 = check2 = false;
            request();
            return;
        default:
            if (const bool* allowed = requestSwitchOf(nativetype); allowed && *allowed) {
                check1 = check2 = false;
                request();
                return;
            }
            break;
    }
    // A request switch is clear, or the type has a single ID.
    check1 = check2 = true;
    if (nativetype == NativeAdtype::FullScreen) {
        request();
    } else {
        finalFailure();
    }
}

// For Pause with check1 set and check2 clear the answer is FBNativePauseID; with both set it is
// FBNativePauseID_All.
std::string NativeAdTest::chooseID() const {
    const IdFamily family = familyOf(nativetype);
    const std::string* id = !check1 ? family.custom : !check2 ? family.plain : family.all;
    // The single-ID types have only their last step.
    if (!id) id = family.all;
    return id ? *id : std::string();
}

// Relies on the numeric order of Adplacementtype: the values 4 (Pause) to 9 (TimeUp) are panels. A
// new panel slot has to be placed inside that range.
bool NativeAdTest::isPanelSlot() const {
    const int slot = static_cast<int>(Adplace);
    return slot >= static_cast<int>(Adplacementtype::Pause) && slot <= static_cast<int>(Adplacementtype::TimeUp);
}

void NativeAdTest::request() {
    nativeID = chooseID();
    engine::Log::write("FBID +++++++++++++++++++  nativeID " + nativeID);
    // The previous ad is put away but kept until the next request: this may run inside its own
    // failure callback.
    if (nativeAd) nativeAd->dispose();
    // The move destroys the ad retired by the request before this one and keeps the latest alive,
    // so the callback that led here can still return into a living object.
    retiredAd_ = std::move(nativeAd);
    nativeAdLoaded = false;
    nativeAd = std::make_unique<platform::audience::NativeAd>(nativeID);
    nativeAd->registerWith(&object());
    // The callbacks are set before loadAd(), so an answer cannot arrive while they are still
    // empty.
    nativeAd->onLoaded = [this] { loaded(); };
    nativeAd->onFailedWithError = [this](const std::string& error) { failed(error); };
    nativeAd->onLoggedImpression = [] {};
    nativeAd->onClicked = [] {};
    nativeAd->loadAd();
}

// ---- loaded, shown, failed

void NativeAdTest::loaded() {
    NativeLoaded = true;
    nativeAdLoaded = true;
    engine::Log::write("---Images loaded.");
    // Each loaded ad gets its full number of polls, whatever count the ad before it had reached.
    count_coverdelaytime = 0;
    if (onBootSlot(Adplacementtype::SplashLeft) && adapters::NativeBootScreen::live.get())
        adapters::NativeBootScreen::live.get()->setnextscentimer(kLoadedOnBootSeconds);

    // The clickable areas are measured once the elements are laid out, so they are shown first.
    showElements();
    std::vector<platform::sandbox::ScreenRect> areas;
    for (const engine::Object* area : {objectOf(mediaView), objectOf(callToActionButton), objectOf(iconImage)})
        if (const auto rect = screenRectOf(area)) areas.push_back(*rect);
    nativeAd->registerViewsForInteraction(std::move(areas));
    adChoicesElement_.setAd(*nativeAd);

    if (advertiserName) advertiserName->text = nativeAd->advertiserName();
    if (socialContext) socialContext->text = nativeAd->socialContext();
    if (body) body->text = nativeAd->body();
    if (sponsored) sponsored->text = nativeAd->sponsoredLabel();
    if (engine::Object* cta = objectOf(callToActionButton))
        if (engine::Object* label = cta->findChild("Label"))
            if (auto* text = label->getComponent<engine::Text>()) text->text = nativeAd->callToAction();
    readinessPoll();
}

// The first call comes straight from loaded(). Without a delay the ad counts as shown at once;
// with one, the count goes from 0 to 12 with a 0.3 s wait before each further call. The switches
// are read again at every poll, so clearing one ends the delay at the next poll.
void NativeAdTest::readinessPoll() {
    const bool delayed = (Adplace == Adplacementtype::SplashLeft && MarquonAds::FBDelayFill) ||
                         (MarquonAds::FBDelayPanelFill && is_curr_panel) ||
                         (MarquonAds::FBDelayLoadingFill && Adplace == Adplacementtype::LoadingLeft);
    if (!delayed || count_coverdelaytime >= kDelayedPolls) {
        event_sucessnativeAD();
        return;
    }
    ++count_coverdelaytime;
    startRoutine(pollAgain());
}

engine::Routine NativeAdTest::pollAgain() {
    co_await engine::WaitRealSeconds{kPollSeconds};
    readinessPoll();
}

// Outside the boot's main slot the banner gives way to the native ad; in that slot the banner is
// left alone and the hand-off timer is set again, counted from now rather than from the load.
void NativeAdTest::event_sucessnativeAD() {
    const bool bootMainSlot = onBootSlot(Adplacementtype::SplashLeft);
    if (!bootMainSlot && AdsMainManagerController::instance) {
        AdsMainManagerController::instance->is_nativebanercheck = true;
        AdsMainManagerController::instance->hide_Banner();
        AdsMainManagerController::instance->hide_Banner();
    }
    if (bootMainSlot) {
        if (adapters::NativeBootScreen::live.get()) {
            adapters::NativeBootScreen::live.get()->setnextscentimer(kLoadedOnBootSeconds);
        } else {
            engine::Log::write("main camera or marquonal not found");
        }
    }
    showElements();
    // This unlock runs beside the 7 s one from showfbNative() and the earlier one wins. Without a
    // delay, an ad that loads 1 s after the lock frees the buttons at 1 + 2 = 3 s.
    if (is_curr_panel)
        startRoutine(unlockAfter(MarquonAds::FBDelayPanelFill ? kUnlockAfterShownDelayed : kUnlockAfterShown));
}

// Starting at the custom ID, the first failure requests the plain ID, the second the all ID, and
// the third ends in finalFailure().
void NativeAdTest::failed(const std::string& error) {
    engine::Log::write("Native ad failed to load with error: " + error);
    if (!check1) {
        check1 = true;
        request();
    } else if (!check2) {
        check2 = true;
        request();
    } else {
        finalFailure();
    }
}

// Comes from a spent chain or directly from showfbNative(). The buttons are freed first, since no
// shown ad will follow to unlock them early.
void NativeAdTest::finalFailure() {
    if (MarquonAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
    hideElements();
    if (onBootSlot(Adplacementtype::SplashLeft) && adapters::NativeBootScreen::live.get())
        adapters::NativeBootScreen::live.get()->on_secondsplash();
    // Set before the big banner is requested, so audienceFailed() already answers true during that
    // call.
    fbFail = true;
    // The GIF is the last resort: it appears when AdMob has failed too, when AdmobBigBanner is
    // clear, or when the type's own big-banner switch is clear.
    if (!admobFail && MarquonAds::AdmobBigBanner) {
        const bool* bigBanner = bigBannerSwitchOf(nativetype);
        if (!bigBanner) return;  // types without a big banner show nothing
        if (*bigBanner) {
            requestBigBanner();
            return;
        }
    }
    showGif();
}

void NativeAdTest::showGif() {
    AdsManagerMainMenu::IsBigBannerShowing = false;
    setNativeBannerCheck(false);
    setActive(gifSplash(), true);
}

// ---- buttons, elements, links

engine::Routine NativeAdTest::unlockAfter(double seconds) {
    // The switch and the panel mark are checked after the wait, not when the routine starts, so a
    // switch changed meanwhile takes effect.
    co_await engine::WaitRealSeconds{seconds};
    if (MarquonAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
}

// May run several times for one lock (time limit, shown, failed, switched off). The list is kept
// and setting the flag again changes nothing; buttons destroyed since the lock are skipped.
void NativeAdTest::unlockButtons() {
    for (const engine::Ref<engine::Button>& button : btn_Array)
        if (engine::Button* live = button.get()) live->interactable = true;
}

// The background belongs to the placement's own object, so it is made transparent instead of
// inactive: switching that object off would disable the placement itself. The media view, the icon
// and the GIF are not touched here.
void NativeAdTest::hideElements() {
    setActive(adChoices.get(), false);
    for (engine::Object* part : {objectOf(advertiserName), objectOf(socialContext), objectOf(body), objectOf(sponsored),
                                 objectOf(callToActionButton)})
        setActive(part, false);
    if (auto* background = object().getComponent<engine::Image>()) background->color = kHidden;
}

void NativeAdTest::showElements() {
    setActive(adChoices.get(), true);
    for (engine::Object* part : {objectOf(advertiserName), objectOf(socialContext), objectOf(body), objectOf(sponsored),
                                 objectOf(callToActionButton)})
        setActive(part, true);
    // The full-screen slot gets a nearly opaque backdrop (250/255, about 0.98), the other slots a
    // translucent one (150/255, about 0.59).
    const float alpha = (Adplace == Adplacementtype::FullScreen ? 250.0f : 150.0f) / 255.0f;
    if (auto* background = object().getComponent<engine::Image>()) background->color = {kGrey, kGrey, kGrey, alpha};
}

// Looked up at each use and null when the placement has no such child; callers pass the result
// through setActive or test it.
engine::Object* NativeAdTest::gifSplash() const { return object().findChild("GifSplash"); }

bool NativeAdTest::onBootSlot(Adplacementtype slot) const { return Adplace == slot && bootSceneActive(); }

// Does nothing before the current request has loaded, or when the ad carries no link.
void NativeAdTest::openAdchoicelink() {
    if (nativeAd && nativeAdLoaded && !nativeAd->adChoicesLinkUrl().empty())
        platform::Device::openUrl(nativeAd->adChoicesLinkUrl());
}

void NativeAdTest::on_smartbanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_smart_banner();
}
