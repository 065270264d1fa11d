// DeviceOverlays: the screens of the device around the game, drawn over the game and its UI with
// Dear ImGui: the sandbox networks' shown ads (full-screen cards, banners, the covers, icons and
// clickable areas of native ads), the native dialogs, and short toasts at the bottom for every link
// the game opens and every e-mail it composes.
//
// A full-screen ad is a card in the middle of a dimmed screen: the network's colour and name, the
// ad's kind and unit, a close button at its top-right corner and, for a rewarded video, the
// countdown to its reward. Clicking the card clicks the ad; the close button (or Escape, the
// phone's back key) closes it, which skips a rewarded video whose countdown has not run out.
// Dialogs are modal cards with their two buttons; Escape dismisses the top one.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui_layout.h"
#include "window/window_settings.h"

struct ImDrawList;

namespace platform::sandbox {
struct BannerAd;
struct NativeAdView;
}  // namespace platform::sandbox

namespace window {

class UiFonts;

// Where the full-screen ad's card and its close button are, in window pixels from the top-left.
struct AdCardGeometry {
    engine::ScreenBox card;
    engine::ScreenBox close;
};
AdCardGeometry adCardGeometry(engine::Vec2 screen);
// Where a shown banner stands, in window pixels from the top-left.
engine::ScreenBox bannerBox(const platform::sandbox::BannerAd& banner, engine::Vec2 screen);

class DeviceOverlays {
public:
    DeviceOverlays(const WindowSettings& settings, const UiFonts& fonts) : settings_(settings), fonts_(fonts) {}

    // Draws them all over what `list` holds, for a screen of `screen` pixels.
    void draw(ImDrawList& list, engine::Vec2 screen);
    // What a press on the overlays did to the full-screen ad, for recordings.
    enum class AdAction { None, Close, Click };
    // A press at `point` (window pixels from the top-left): acts on what it lands on and returns
    // true when the overlays took it (always while a full-screen ad or a dialog is up); `ad` says
    // what it did to the full-screen ad, if anything.
    bool press(engine::Vec2 point, AdAction* ad = nullptr);
    // The back key: closes the full-screen ad or dismisses the top dialog; false when neither is up.
    bool back(AdAction* ad = nullptr);
    // Whether a full-screen ad or a dialog holds the screen.
    static bool modal();

private:
    void drawBanners(ImDrawList& list, engine::Vec2 screen);
    void drawNatives(ImDrawList& list, engine::Vec2 screen);
    void drawNativeCover(ImDrawList& list, engine::ScreenBox box, const platform::sandbox::NativeAdView& ad);
    void drawNativeIcon(ImDrawList& list, engine::ScreenBox box, const platform::sandbox::NativeAdView& ad);
    void drawFullScreen(ImDrawList& list, engine::Vec2 screen);
    void drawDialogs(ImDrawList& list, engine::Vec2 screen);
    void drawToasts(ImDrawList& list, engine::Vec2 screen);
    void collectToasts();
    void target(engine::ScreenBox box, std::function<void()> action, AdAction ad = AdAction::None);

    struct Toast {
        std::string text;
        double until = 0.0;  // real seconds since launch
    };
    // What a press can land on, as last drawn, back to front.
    struct Target {
        engine::ScreenBox box;
        std::function<void()> action;
        AdAction ad = AdAction::None;
    };
    const WindowSettings& settings_;
    const UiFonts& fonts_;
    std::vector<Target> targets_;
    std::deque<Toast> toasts_;
    std::size_t linksSeen_ = 0;
    std::size_t mailsSeen_ = 0;
};

}  // namespace window
