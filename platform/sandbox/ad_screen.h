// AdScreen: what the sandbox ad networks have on the phone's screen, and the viewer who acts on it.
//
// One full-screen ad at a time (an interstitial, a rewarded video with its countdown, a splash),
// any number of banners (network, size, position, visibility) and native ads (their text fields,
// AdChoices link and clickable areas). The windowed backend draws them from the queries below and
// lets a player close(), complete(), skip() or click(); headless, the scripted viewer of the
// settings acts on each full-screen ad after a few seconds of real time.
//
// A full-screen ad covers the application (engine::Application::cover(): pause hooks, no game
// frames, silent audio) from the frame it appears until it leaves the screen, and also for the
// frame in which showing it fails. The stand-ins hear of every change through their hooks, always
// on the main thread and in a later frame than the act that caused it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/sandbox_settings.h"

namespace platform::sandbox {

enum class AdKind { Interstitial, RewardedVideo, Splash };
std::string_view adKindName(AdKind kind);  // "interstitial", "rewardedVideo", "splash"

struct FullScreenAd {
    int id = 0;
    Network network = Network::AdMob;
    AdKind kind = AdKind::Interstitial;
    std::string adUnit;
    double videoSeconds = 0.0;      // rewarded videos: the video's length; 0 for the other kinds
    double remainingSeconds = 0.0;  // rewarded videos: countdown to the end, real seconds
    bool completed = false;         // rewarded videos: watched to the end (the reward is earned)
};

// The stand-in's side of one full-screen ad. Every hook is optional.
struct FullScreenHooks {
    std::function<void()> opened;     // it is on screen
    std::function<void()> completed;  // a rewarded video reached its end (once)
    // It left the screen; watched: not skipped (a rewarded video: completed before it closed).
    std::function<void(bool watched)> closed;
    std::function<void()> clicked;
    std::function<void(const std::string& error)> failed;  // it could not be shown
    // The system destroyed its screen without closing it; when unset, closed(false) is called.
    std::function<void()> destroyedWithoutClose;
};

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Offset };

struct BannerAd {
    int id = 0;  // set by placeBanner()
    Network network = Network::AdMob;
    std::string kind = "banner";  // "banner", "native express"
    std::string adUnit;
    int width = 320;  // display units (points)
    int height = 50;
    bool fullWidth = false;  // spans the screen's width (width is then 0)
    BannerPosition position = BannerPosition::Bottom;
    double offsetY = 0.0;  // BannerPosition::Offset: distance from the top, display units
    bool visible = false;
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, from the top left
};

struct NativeAdView {
    int id = 0;  // set by placeNative()
    Network network = Network::AudienceNetwork;
    std::string adUnit;
    NativeAdContent content;
    bool adChoicesBound = false;  // the SDK's AdChoices element shows this ad's link
    std::vector<ScreenRect> clickableAreas;
};

class AdScreen {
public:
    // What is on screen.
    static std::optional<FullScreenAd> fullScreen();
    static std::vector<BannerAd> banners();  // every banner placed, hidden ones too
    static std::vector<NativeAdView> nativeAds();

    // Acts on the full-screen ad; nothing when none is on screen. complete() runs a rewarded
    // video to its end (the reward) and closes it; skip() leaves without the reward; close() on a
    // rewarded video is a skip until its countdown has run out.
    static void close();
    static void complete();
    static void skip();
    static void click();
    // The system destroys the ad's screen without a close (the game is sent to the background).
    static void destroyWithoutClose();
    static void clickBanner(int id);
    static void clickNative(int id);

    static const ViewerSettings& viewer();
    static void setViewer(const ViewerSettings& viewer);

    // For the stand-ins. present() puts the ad up in a later frame; it fails (hooks.failed) when
    // another full-screen ad is up or the ad unit's failShow is set.
    static void present(Network network, AdKind kind, std::string adUnit, FullScreenHooks hooks);
    static int placeBanner(BannerAd banner, std::function<void()> clicked);
    static void updateBanner(const BannerAd& banner);    // by id; nothing when it was removed
    static void setBannerVisible(int id, bool visible);  // likewise
    static void removeBanner(int id);
    static int placeNative(NativeAdView ad, std::function<void()> clicked);
    static void updateNative(const NativeAdView& ad);
    static void removeNative(int id);
};

}  // namespace platform::sandbox
