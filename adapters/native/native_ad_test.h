// NativeAdTest: a native ad placement, a panel that shows an Audience Network native ad from its
// parts (advertiser, body, social context, sponsored label, media view, icon, call to action and
// the AdChoices mark) and falls back to the AdMob big banner or to the house GIF of its child
// "GifSplash".
//
// Each placement carries its content type (which IDs, which request switch, which big-banner
// switch) and its slot (the boot's two slots, the loading screens, the game's panels, the
// full-screen panel). It stays empty until native_Start is set. Switched on, it asks the native
// priority which network goes first; Audience Network goes through the ready wait (2 s of real
// time, deferred while the house picture is up), a request that walks the custom, plain and all
// ID of its type on failures, and a readiness poll that decides when the ad counts as shown. In a
// panel slot it may lock every other button of the open scenes for a while. Switched off, it puts
// its ad away and runs its activation again when it is switched on next.
//
//     auto* native = panel->addComponent<NativeAdTest>();
//     native->nativetype = NativeAdtype::Pause;
//     native->Adplace = Adplacementtype::Pause;
//     native->body = bodyText; ...               // the parts, wired by the scene builder
//
// Every wait runs on real time (the game may be paused); callbacks of the SDK arrive through the
// placement's object, so none reaches a placement that is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adapters/admob/admob_native_fallback.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "platform/sandbox/audience_network.h"

// Content type: the family of placement IDs, the request switch and the big-banner switch.
enum class NativeAdtype {
    Simple = 0,
    Splashloading = 1,
    Panel = 2,
    StartSplash = 3,
    Levelloading = 4,
    Exit = 5,
    Success = 6,
    Fail = 7,
    Pause = 8,
    FullScreen = 9,
};

// Slot: the boot's two slots, the loading screens, the panel slots (Pause to TimeUp) and the
// full-screen slot.
enum class Adplacementtype {
    SplashLeft = 0,
    SplashRight = 1,
    LoadingLeft = 2,
    LoadingRight = 3,
    Pause = 4,
    Success = 5,
    Fail = 6,
    Exit = 7,
    CommericalBreak = 8,
    TimeUp = 9,
    FullScreen = 10,
};

class NativeAdTest : public engine::Behaviour, private adapters::AdmobNativeFallback {
public:
    // ---- Shared by all placements (reset at every launch) -------------------------------------
    // The placement switched on last; null once it is gone.
    static NativeAdTest* native_ins;
    // Placements stay empty until it is set (the boot's start-up sequence, the menu host).
    static bool native_Start;
    // From a placement's activation until a placement is switched off.
    static bool IsPanelShowing;
    // A placement was ready while the house picture was up; the house picture shows it on close.
    static bool nativeShowing;
    // Some native ad has loaded; the boot puts native_ins away at hand-off.
    static bool NativeLoaded;

    // ---- Set by the scene builder ----------------------------------------------------------------
    NativeAdtype nativetype = NativeAdtype::Simple;
    Adplacementtype Adplace = Adplacementtype::SplashLeft;
    engine::Ref<engine::Text> socialContext, advertiserName, body, sponsored;
    engine::Ref<engine::Image> mediaView, iconImage;  // areas the ad registers as clickable
    engine::Ref<engine::Button> callToActionButton;   // its label is a Text child named "Label"
    engine::Ref<engine::Object> adChoices;            // shows the SDK's AdChoices mark

    // ---- Per placement ---------------------------------------------------------------------------
    std::unique_ptr<platform::audience::NativeAd> nativeAd;  // latest request; null when put away
    bool nativeAdLoaded = false;                             // the loaded mark beside it
    std::string nativeID;                                    // placement ID of the current request
    bool check1 = false, check2 = false;                     // ID chain step: none = custom, check1 = plain, both = all
    int count_coverdelaytime = 0;                            // readiness polls made for the current ad
    bool is_curr_panel = false;                              // shown in a panel slot once; never cleared
    std::vector<engine::Ref<engine::Button>> btn_Array;      // buttons this placement locked
    bool admobFail = false, fbFail = false;
    bool reload = false;  // switched off: the next switching on runs the activation again ("enable")

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Shows the placement now: locks, then asks Audience Network (or falls back at once).
    void showfbNative();
    // The ready wait: 2 s of real time, then shows unless the panel is gone or the house picture
    // is up. Safe to run on another object: it ends when this placement is gone.
    engine::Routine ReadyToNative() override;
    // The GIF fall-back: switches "GifSplash" on.
    void showGif() override;
    // The disabling steps: puts the ad away and marks the placement for re-activation.
    void disableNative();
    // Opens the AdChoices link of the loaded ad.
    void openAdchoicelink();
    // Asks the AdMob adapter for its smart banner.
    void on_smartbanner();

    // The placement ID for the current step of the ID chain.
    std::string chooseID() const;
    bool isPanelSlot() const;

private:
    void setAdmobFail(bool failed) override { admobFail = failed; }
    bool audienceFailed() const override { return fbFail; }

    void activate();
    void hideElements();
    void showElements();
    void request();
    void loaded();
    void failed(const std::string& error);
    void finalFailure();
    void readinessPoll();
    void event_sucessnativeAD();
    void unlockButtons();
    engine::Object* gifSplash() const;
    bool onBootSlot(Adplacementtype slot) const;

    engine::Routine pollAgain();
    engine::Routine unlockAfter(double seconds);
    static engine::Routine readyWait(engine::Ref<NativeAdTest> placement);

    platform::audience::AdChoices adChoicesElement_;
    // The ad replaced by the latest request, kept (disposed of) until the next one: a request may
    // run inside the replaced ad's own callback.
    std::unique_ptr<platform::audience::NativeAd> retiredAd_;
};
