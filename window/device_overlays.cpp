/*
 * Paints the phone's own surfaces (ads, dialogs, toasts) over the game through an ImGui draw list
 * and routes presses and the back key to them. Each draw() rebuilds the list of press targets in
 * painting order, and press() searches it from the end, so what was painted last answers first. A
 * press is therefore judged against the last frame drawn. The state of ads and dialogs stays in
 * AdScreen and NativeDialogPlugin, read afresh each frame and changed only through their calls;
 * toasts are kept here, gathered from the links and mails recorded so far.
 */
#include "window/device_overlays.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/time.h"
#include "engine/ui_layout.h"
#include "platform/ad_network.h"
#include "platform/device.h"
#include "platform/email_compose.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "window/ui_fonts.h"

namespace window {

namespace {
using engine::ScreenBox;
using engine::Vec2;
using platform::sandbox::AdScreen;
using platform::sandbox::Network;

// The card's size on the reference canvas, in canvas units.
constexpr double kCardWidth = 820.0, kCardHeight = 500.0, kCloseSize = 64.0, kCloseInset = 14.0;

// A native ad's clickable areas, as its placement registers them: media view, call-to-action, icon.
constexpr std::size_t kNativeMediaArea = 0, kNativeIconArea = 2;

// The colour at `share` of the way to black.
ImU32 darker(ImU32 color, double share) {
    // Scales one 8-bit channel in place: 200 at a share of 0.5 becomes 100. Alpha is masked in
    // unchanged.
    const auto channel = [&](int shift) { return ImU32(double((color >> shift) & 0xff) * (1.0 - share)) << shift; };
    return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) |
           (color & IM_COL32_A_MASK);
}

// A network's ads carry its name (from the one table of networks) on its colour.
struct NetworkLook {
    std::string name;
    ImU32 color;
};

NetworkLook lookOf(Network network) {
    const platform::AdNetworkInfo& info = platform::adNetworkInfo(network);
    // The brand colour is packed as 0xRRGGBB, so 0xFF8000 gives 255, 128, 0. It is repacked
    // through IM_COL32 because ImGui has its own channel order.
    const std::uint32_t c = info.brandColor;
    return {std::string(info.displayName), IM_COL32((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff, 255)};
}

const char* kindTitle(platform::sandbox::AdKind kind) {
    switch (kind) {
        case platform::sandbox::AdKind::Interstitial: return "Interstitial";
        case platform::sandbox::AdKind::RewardedVideo: return "Rewarded video";
        case platform::sandbox::AdKind::Splash: return "Splash";
    }
    return "";
}

ImVec2 im(Vec2 v) { return ImVec2(float(v.x), float(v.y)); }

ScreenBox centred(Vec2 screen, Vec2 size) {
    // Half of the space left over goes on each side: 820 x 500 on a 1280 x 720 screen runs from
    // (230, 110) to (1050, 610).
    const Vec2 min = (screen - size) * 0.5;
    return {min, min + size};
}

void text(ImDrawList& list, ImFont* font, float size, Vec2 at, ImU32 color, const std::string& line) {
    list.AddText(font, size, im(at), color, line.c_str());
}

void centredText(ImDrawList& list, ImFont* font, float size, double centreX, double y, ImU32 color,
                 const std::string& line) {
    // Measured with the same font and size it is drawn with, or the line would sit off centre. `y`
    // is the top of the line, not its middle.
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
    text(list, font, size, {centreX - width / 2, y}, color, line);
}

// The player's side of a full-screen ad's close button: a skip until a rewarded video is watched.
void closeFullScreen() { AdScreen::close(); }
}  // namespace

AdCardGeometry adCardGeometry(Vec2 screen) {
    // The scale comes from the screen passed in, not from the current canvas, so the geometry can
    // be asked for any size without a frame being drawn.
    const double s = engine::UiLayout::canvasScaleFor(screen);
    AdCardGeometry g;
    g.card = centred(screen, Vec2(kCardWidth, kCardHeight) * s);
    // The lower right corner of the button's box. At a scale of 1 on 1280 x 720 the card's top
    // right is (1050, 110), so this is (1036, 188) and the box starts at (972, 124).
    const Vec2 closeMax(g.card.max.x - kCloseInset * s, g.card.min.y + (kCloseInset + kCloseSize) * s);
    g.close = {closeMax - Vec2(kCloseSize * s), closeMax};
    return g;
}

// Banners, native ads and toasts do not count: the game stays playable around them.
bool DeviceOverlays::modal() { return AdScreen::fullScreen() || !platform::NativeDialogPlugin::openDialogs().empty(); }

void DeviceOverlays::target(ScreenBox box, std::function<void()> action, AdAction ad) {
    targets_.push_back({box, std::move(action), ad});
}

void DeviceOverlays::draw(ImDrawList& list, Vec2 screen) {
    // The order below is also the order of press priority: dialogs lie over a full-screen ad,
    // which lies over banners and native ads. Toasts are painted on top but add no target, so
    // presses go through them. They are collected just before being drawn, so a new one shows in
    // the same frame.
    targets_.clear();
    drawNatives(list, screen);
    drawBanners(list, screen);
    drawFullScreen(list, screen);
    drawDialogs(list, screen);
    collectToasts();
    drawToasts(list, screen);
}

bool DeviceOverlays::press(Vec2 point, AdAction* ad) {
    // Backwards, because targets overlap: the close button's box lies inside the card, which lies
    // inside the dimmed screen, and the button has to win.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->box.contains(point)) continue;
        // Set before the action runs. When no target is hit, the caller's value stays as it was.
        if (ad) *ad = it->ad;
        // A copy: the action may change what is on screen.
        const auto action = it->action;
        // A target without an action still ends the search and reports the press as taken; that is
        // how the dimmed backgrounds block what is under them.
        if (action) action();
        return true;
    }
    // An ad or dialog opened since the last draw has no targets yet, so a press that hits nothing
    // must still be kept from the game.
    return modal();
}

bool DeviceOverlays::back(AdAction* ad) {
    // Dialogs come before the ad, as they are painted over it, and the last in the list goes
    // first. One call closes one thing; `ad` is written only when the ad is closed.
    const auto& dialogs = platform::NativeDialogPlugin::openDialogs();
    if (!dialogs.empty()) {
        platform::NativeDialogPlugin::press(dialogs.back().id, platform::DialogAnswer::Close);
        return true;
    }
    if (AdScreen::fullScreen()) {
        if (ad) *ad = AdAction::Close;
        closeFullScreen();
        return true;
    }
    return false;
}

namespace {
// Window pixels per pixel of the phone's screen: the window shows the whole phone screen, whose
// height the device profile gives.
double windowPixelsPerDevicePixel(Vec2 screen) {
    // A 720 pixel high window showing a 1440 pixel high phone gives 0.5. The lower bound of 1
    // keeps an unset height from dividing by zero.
    return screen.y / double(std::max(platform::Device::settings().screenHeightPixels, 1));
}
}  // namespace

engine::ScreenBox bannerBox(const platform::sandbox::BannerAd& banner, Vec2 screen) {
    // Banner sizes and offsets are in the ad SDKs' display units (density-independent points).
    const double unit =
        platform::sandbox::Sandbox::settings().pixelsPerDisplayUnit * windowPixelsPerDevicePixel(screen);
    // With 3 pixels per display unit and a window at half the phone's size, a unit is 1.5 window
    // pixels and a 320 x 50 banner measures 480 x 75.
    const Vec2 size(banner.fullWidth ? screen.x : banner.width * unit, banner.height * unit);
    // Starts centred at the bottom; the cases below change only the axis that differs, so Top
    // keeps the centred x and BottomLeft keeps the bottom y.
    Vec2 at((screen.x - size.x) / 2, screen.y - size.y);  // Bottom
    using P = platform::sandbox::BannerPosition;
    switch (banner.position) {
        case P::Top: at.y = 0; break;
        case P::Bottom: break;
        case P::TopLeft: at = {0, 0}; break;
        case P::TopRight: at = {screen.x - size.x, 0}; break;
        case P::BottomLeft: at.x = 0; break;
        case P::BottomRight: at.x = screen.x - size.x; break;
        case P::Center: at.y = (screen.y - size.y) / 2; break;
        // The offset is measured down from the top edge, with the banner still centred across.
        case P::Offset: at.y = banner.offsetY * unit; break;
    }
    return {at, at + size};
}

void DeviceOverlays::drawBanners(ImDrawList& list, Vec2 screen) {
    const double s = engine::UiLayout::canvasScale();
    ImFont* font = fonts_.pick(float(16 * s));
    for (const auto& banner : AdScreen::banners()) {
        if (!banner.visible) continue;
        const ScreenBox box = bannerBox(banner, screen);
        const Vec2 size = box.max - box.min;
        const NetworkLook look = lookOf(banner.network);
        list.AddRectFilled(im(box.min), im(box.max), look.color);
        list.AddRect(im(box.min), im(box.max), IM_COL32(255, 255, 255, 160), 0.0f, 0, 2.0f);
        // One line where it fits the banner; else the name over the ad unit, smaller if need be.
        const std::string title = look.name + " test " + banner.kind;
        const std::string line = title + "  " + banner.adUnit;
        const double centreX = (box.min.x + box.max.x) / 2, centreY = (box.min.y + box.max.y) / 2;
        // At most 40% of the height, so that the two-line layout below fits: it spans 1.1 font
        // sizes each side of the centre, 2.2 x 0.4 = 88% of the banner.
        float fontSize = float(std::min(16 * s, size.y * 0.4));
        const auto width = [&](const std::string& text) {
            return font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.c_str()).x;
        };
        const double room = size.x * 0.94;
        if (width(line) <= room) {
            centredText(list, font, fontSize, centreX, centreY - fontSize / 2, IM_COL32_WHITE, line);
        } else {
            // Both lines shrink by the factor the wider one needs: with room for 300 and a widest
            // line of 400, to 0.75 of the size. The cap of 1 stops short lines from being
            // enlarged.
            fontSize *= float(std::min(1.0, room / std::max(width(title), width(banner.adUnit))));
            centredText(list, font, fontSize, centreX, centreY - fontSize * 1.1, IM_COL32_WHITE, title);
            centredText(list, font, fontSize, centreX, centreY + fontSize * 0.1, IM_COL32_WHITE, banner.adUnit);
        }
        // Captured by value: the target is used after this loop, when the reference to the banner
        // may no longer hold.
        const int id = banner.id;
        target(box, [id] { AdScreen::clickBanner(id); });
    }
}

void DeviceOverlays::drawNatives(ImDrawList& list, Vec2 screen) {
    ImFont* font = fonts_.standard();
    const double k = windowPixelsPerDevicePixel(screen);  // the areas are in the phone's pixels
    for (const auto& ad : AdScreen::nativeAds()) {
        for (std::size_t i = 0; i < ad.clickableAreas.size(); ++i) {
            const auto& area = ad.clickableAreas[i];
            const ScreenBox box{Vec2(area.x, area.y) * k, Vec2(area.x + area.width, area.y + area.height) * k};
            // The SDK renders the ad's cover into the media view and its icon into the icon area
            // (registered in that order, the call-to-action between them).
            if (i == kNativeMediaArea) drawNativeCover(list, box, ad);
            if (i == kNativeIconArea) drawNativeIcon(list, box, ad);
            list.AddRect(im(box.min), im(box.max), IM_COL32(255, 210, 0, 200), 0.0f, 0, 2.0f);
            // The tag sits in the media view's top right corner at a fixed 78 x 18 window pixels,
            // whatever the scale. It has no target of its own, so a press on it counts as one on
            // the media view.
            if (i == 0 && ad.adChoicesBound) {
                const ImVec2 tag(float(box.max.x) - 78.0f, float(box.min.y));
                list.AddRectFilled(tag, {tag.x + 78.0f, tag.y + 18.0f}, IM_COL32(255, 255, 255, 220));
                list.AddText(font, 14.0f, {tag.x + 4.0f, tag.y + 2.0f}, IM_COL32(40, 90, 200, 255), "AdChoices");
            }
            const int id = ad.id;
            target(box, [id] { AdScreen::clickNative(id); });
        }
    }
}

void DeviceOverlays::drawNativeCover(ImDrawList& list, ScreenBox box, const platform::sandbox::NativeAdView& ad) {
    const ImU32 color = lookOf(ad.network).color;
    const ImU32 dark = darker(color, 0.6);
    // The corners go clockwise from the upper left, so the network's colour is at the top and
    // fades to 40% of its brightness at the bottom.
    list.AddRectFilledMultiColor(im(box.min), im(box.max), color, color, dark, dark);
    // A road running to the horizon, under the advertiser's name.
    const Vec2 size = box.max - box.min;
    // In a 200 x 100 box the road's tip is at (100, 45) and its foot runs from 30 to 170 along the
    // bottom edge.
    const ImVec2 horizon(float(box.min.x + size.x / 2), float(box.min.y + size.y * 0.45));
    list.AddTriangleFilled(horizon, {float(box.min.x + size.x * 0.15), float(box.max.y)},
                           {float(box.min.x + size.x * 0.85), float(box.max.y)}, IM_COL32(40, 40, 48, 230));
    // Bound by height and width, so the name suits both flat and narrow views: 400 x 200 gives the
    // smaller of 32 and 36.
    const float fontSize = float(std::min(size.y * 0.16, size.x * 0.09));
    centredText(list, fonts_.pick(fontSize), fontSize, (box.min.x + box.max.x) / 2, box.min.y + size.y * 0.18,
                IM_COL32_WHITE, ad.content.advertiserName);
}

void DeviceOverlays::drawNativeIcon(ImDrawList& list, ScreenBox box, const platform::sandbox::NativeAdView& ad) {
    const Vec2 size = box.max - box.min;
    list.AddRectFilled(im(box.min), im(box.max), lookOf(ad.network).color, float(size.y * 0.2));
    const std::string initial = ad.content.advertiserName.substr(0, 1);
    // The letter takes 60% of the height and starts 20% down, which leaves the same margin below.
    const float fontSize = float(size.y * 0.6);
    centredText(list, fonts_.pick(fontSize), fontSize, (box.min.x + box.max.x) / 2, box.min.y + size.y * 0.2,
                IM_COL32_WHITE, initial);
}

void DeviceOverlays::drawFullScreen(ImDrawList& list, Vec2 screen) {
    const auto ad = AdScreen::fullScreen();
    if (!ad) return;
    const double s = engine::UiLayout::canvasScale();
    const AdCardGeometry g = adCardGeometry(screen);
    const NetworkLook look = lookOf(ad->network);
    list.AddRectFilled({0, 0}, im(screen), IM_COL32(0, 0, 0, 215));
    target({{0, 0}, screen}, nullptr);  // the dimmed screen around the card swallows presses

    list.AddRectFilled(im(g.card.min), im(g.card.max), look.color, float(18 * s));
    const double centreX = (g.card.min.x + g.card.max.x) / 2;
    const float big = float(56 * s), medium = float(30 * s), small = float(22 * s);
    centredText(list, fonts_.pick(big), big, centreX, g.card.min.y + 90 * s, IM_COL32_WHITE, look.name);
    centredText(list, fonts_.pick(medium), medium, centreX, g.card.min.y + 170 * s, IM_COL32(255, 255, 255, 230),
                std::string("Test ") + kindTitle(ad->kind));
    centredText(list, fonts_.pick(small), small, centreX, g.card.min.y + 220 * s, IM_COL32(255, 255, 255, 200),
                "ad unit " + (ad->adUnit.empty() ? std::string("(none)") : ad->adUnit));
    centredText(list, fonts_.pick(small), small, centreX, g.card.max.y - 150 * s, IM_COL32(255, 255, 255, 200),
                "Tap the card to click the ad");

    if (ad->kind == platform::sandbox::AdKind::RewardedVideo) {
        // Remaining time is rounded up, so 4.2 seconds reads as 5 and the count does not show 0
        // while part of a second is left.
        char line[64];
        if (ad->completed)
            std::snprintf(line, sizeof line, "Video complete");
        else
            std::snprintf(line, sizeof line, "Video ends in %d s", int(std::ceil(ad->remainingSeconds)));
        centredText(list, fonts_.pick(medium), medium, centreX, g.card.max.y - 110 * s, IM_COL32_WHITE, line);
        // A 30 second video with 7.5 left is 0.75 done. One without a length counts as done, which
        // avoids dividing by zero; the clamp below keeps the bar inside its track.
        const double done = ad->videoSeconds > 0 ? 1.0 - ad->remainingSeconds / ad->videoSeconds : 1.0;
        const ImVec2 barMin(float(g.card.min.x + 60 * s), float(g.card.max.y - 50 * s));
        const ImVec2 barMax(float(g.card.max.x - 60 * s), float(g.card.max.y - 34 * s));
        list.AddRectFilled(barMin, barMax, IM_COL32(255, 255, 255, 70), 8.0f);
        list.AddRectFilled(barMin, {barMin.x + (barMax.x - barMin.x) * float(std::clamp(done, 0.0, 1.0)), barMax.y},
                           IM_COL32_WHITE, 8.0f);
    }
    // Added after the backdrop and before the close button, so it takes the presses on the card
    // except those on the button.
    target(
        g.card, [] { AdScreen::click(); }, AdAction::Click);

    // The close button: a white disc with a dark cross.
    const ImVec2 c(float((g.close.min.x + g.close.max.x) / 2), float((g.close.min.y + g.close.max.y) / 2));
    // The disc fills its box, but the whole square takes presses, corners included.
    const float r = float(kCloseSize * s / 2);
    list.AddCircleFilled(c, r, IM_COL32_WHITE, 32);
    const float arm = r * 0.4f, width = std::max(2.0f, r * 0.14f);
    list.AddLine({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, IM_COL32(40, 40, 40, 255), width);
    list.AddLine({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, IM_COL32(40, 40, 40, 255), width);
    target(g.close, closeFullScreen, AdAction::Close);
}

void DeviceOverlays::drawDialogs(ImDrawList& list, Vec2 screen) {
    const auto& dialogs = platform::NativeDialogPlugin::openDialogs();
    if (dialogs.empty()) return;
    const double s = engine::UiLayout::canvasScale();
    list.AddRectFilled({0, 0}, im(screen), IM_COL32(0, 0, 0, 140));
    // One backdrop for all open dialogs, added before their buttons; it also covers the targets of
    // an ad beneath.
    target({{0, 0}, screen}, nullptr);
    const float titleSize = float(30 * s), bodySize = float(22 * s);
    for (const auto& dialog : dialogs) {
        // Every card has the same size and centre, so the last dialog in the list hides the
        // others; it is also the one that back() closes.
        const ScreenBox card = centred(screen, Vec2(640, 320) * s);
        list.AddRectFilled(im(card.min), im(card.max), IM_COL32(250, 250, 250, 255), float(8 * s));
        const Vec2 pad(32 * s, 28 * s);
        text(list, fonts_.pick(titleSize), titleSize, card.min + pad, IM_COL32(20, 20, 20, 255), dialog.title);
        // The message starts 56 units below the top of the title and wraps at the card's inner
        // width, 640 - 2 x 32 = 576 units.
        list.AddText(fonts_.pick(bodySize), bodySize, im(card.min + pad + Vec2(0, 56 * s)), IM_COL32(60, 60, 60, 255),
                     dialog.message.c_str(), nullptr, float(card.size().x - 2 * pad.x));
        // The two buttons at the bottom right, the first one rightmost (as Android places them).
        const Vec2 buttonSize(180 * s, 56 * s);
        const int id = dialog.id;
        const std::pair<const std::string*, platform::DialogAnswer> buttons[] = {
            {&dialog.firstButton, platform::DialogAnswer::First},
            {&dialog.secondButton, platform::DialogAnswer::Second}};
        // The lower right corner of the next button. It moves left by 196 units (180 and a gap of
        // 16) after each button drawn; an empty label is skipped without moving it, so a lone
        // second button takes the rightmost place.
        Vec2 right(card.max.x - pad.x, card.max.y - pad.y);
        for (const auto& [label, answer] : buttons) {
            if (label->empty()) continue;
            const ScreenBox box{right - buttonSize, right};
            list.AddRectFilled(im(box.min), im(box.max), IM_COL32(0, 121, 107, 255), float(6 * s));
            centredText(list, fonts_.pick(bodySize), bodySize, (box.min.x + box.max.x) / 2,
                        (box.min.y + box.max.y - bodySize) / 2, IM_COL32_WHITE, *label);
            target(box, [id, a = answer] { platform::NativeDialogPlugin::press(id, a); });
            right.x -= buttonSize.x + 16 * s;
        }
    }
}

void DeviceOverlays::collectToasts() {
    // Read once, so all toasts gathered in this call expire together. New ones go to the back with
    // the same duration, which is why expiry below need only look at the front.
    const double now = engine::Time::realtimeSinceStartup();
    const auto& links = platform::Device::linksOpened();
    const bool launches = platform::Device::settings().launchBrowser;
    // The counter remembers how far the list has been read, so each link is announced once, even
    // when several open between two frames. This relies on the list only growing.
    for (; linksSeen_ < links.size(); ++linksSeen_)
        toasts_.push_back({(launches ? "opened " : "would open ") + links[linksSeen_], now + settings_.toastSeconds});
    const auto& mails = platform::EmailCompose::composed();
    // Mails are followed by their own counter in the same way.
    for (; mailsSeen_ < mails.size(); ++mailsSeen_) {
        const auto& mail = mails[mailsSeen_];
        toasts_.push_back({"e-mail composed to " + mail.recipient + ": " + mail.productName + " " + mail.version +
                               " (" + mail.packageName + ")",
                           now + settings_.toastSeconds});
    }
    while (!toasts_.empty() && toasts_.front().until <= now) toasts_.pop_front();
}

void DeviceOverlays::drawToasts(ImDrawList& list, Vec2 screen) {
    const double s = engine::UiLayout::canvasScale();
    const float size = float(20 * s);
    ImFont* font = fonts_.pick(size);
    double bottom = screen.y - 40 * s;
    // Newest first, from 40 units above the bottom edge upwards, so a new toast pushes the older
    // ones up.
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, it->text.c_str());
        const Vec2 pad(18 * s, 10 * s);
        // At a scale of 1 a text of 200 x 20 gets a box of 236 x 40. Rounding by half the height
        // then makes the ends semicircles.
        const Vec2 boxSize(extent.x + 2 * pad.x, extent.y + 2 * pad.y);
        const ScreenBox box{{(screen.x - boxSize.x) / 2, bottom - boxSize.y}, {(screen.x + boxSize.x) / 2, bottom}};
        list.AddRectFilled(im(box.min), im(box.max), IM_COL32(30, 30, 30, 225), float(boxSize.y / 2));
        text(list, font, size, box.min + pad, IM_COL32_WHITE, it->text);
        bottom = box.min.y - 10 * s;
    }
}

}  // namespace window
