// The start-up ad sequence on the real boot scene, against a loopback configuration server: each
// branch of the one start-up ad in the order its lines come, the popups and what follows them,
// and when the first scene after the boot opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "adapters/ad_manager_template.h"
#include "adapters/native/native_ad_test.h"
#include "boot/fullinster_image_controller.h"
#include "boot/marquonlocal.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "hosts/popup_view.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "scenes/boot_scene.h"
#include "scenes/house_ad_scenes.h"
#include "scenes/native_parts.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"
#include "tests/sdk/sdk_test_support.h"
#include "tests/support/counting_server.h"
#include "tests/support/headless_test.h"

namespace {

using sdk_tests::ConfigDoc;
using Strings = std::vector<std::string>;
namespace sb = platform::sandbox;

// serveChain puts this in front of UserDetails.xml, so the local configuration is written as
// tUserDetails.xml, and SetUp stores the same value under GameId.
constexpr const char* kGameId = "t";
constexpr const char* kPicture = "/full/com.marquon.fullgame.jpg";
// Name under which serveChain writes the picture as a file of an earlier run: the last part of
// kPicture with .jpg replaced by %fullinster.png. A change to kPicture has to be made here too.
constexpr const char* kPictureCache = "com.marquon.fullgame%fullinster.png";

// The asset file and both served documents pass through this, with the one password the SDK's own
// constant gives.
std::string encrypted(const std::string& text) { return StringCipher::Encrypt(text, AGameUtils::Cipher_Passwords); }

// Gives the PNG as text because the server takes its bodies as strings. Each byte of the pixels is
// 200, so the picture is one flat colour.
std::string png() {
    auto texture = engine::Texture::blank(8, 6);
    std::fill(texture.pixels.begin(), texture.pixels.end(), std::uint8_t(200));
    return engine::asText(*engine::encodePng(texture));
}

// What the online game document switches per case.
struct Flags {
    bool popup = false;            // AD_NativePopup
    bool fullScreenHome = false;   // AD_FullScreenHome
    bool disableStartApp = false;  // DisableStartApp
    std::string nativeOrder = "";  // NativeAdOrder; AD_BigBanner with any
};

class StartupTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Prefs::setString("GameId", kGameId);
        // The indices are used elsewhere in the fixture: startBoot starts 1, houseAdOpen asks for
        // 3, and menuAt looks for the load of 4. The GUI scene is empty because just the moment of
        // its loading is tested.
        engine::SceneManager::addToBuild(1, "Boot", scenes::buildBootScene);
        engine::SceneManager::addToBuild(3, "FullScreenAd", scenes::buildFullScreenAdScene);
        engine::SceneManager::addToBuild(4, "GUI", [](engine::Scene&) {});
        // The default probe of startBoot. A test that wants no connectivity passes a path that is
        // not served.
        server.serve("/probe", "ok");
        server.serve(kPicture, png());
        // Every network fills nothing but the StartApp splash, which covers the game for 3 s.
        sb::SandboxSettings sandbox;
        // Zero goes to the whole list first and StartApp is raised after it; the other way round
        // the loop would switch StartApp off again.
        for (sb::Network n : sb::allNetworks) sandbox.network(n).fillProbability = 0.0;
        sandbox.network(sb::Network::StartApp).fillProbability = 1.0;
        // Equal bounds take the spread out of the latency, so the menu times can be checked to
        // within 0.2 s.
        sandbox.network(sb::Network::StartApp).minLatencySeconds = 1.5;
        sandbox.network(sb::Network::StartApp).maxLatencySeconds = 1.5;
        sb::Sandbox::configure(sandbox);
        // These 3.0 s are the "+ 3.0" in the expected menu times; the two have to change together.
        sb::AdScreen::setViewer({sb::ViewerAction::Close, 3.0});
        // The default is the first button, Ok. Tests that need another answer call answerDialogs
        // again before startBoot.
        answerDialogs(platform::DialogAnswer::First);
    }

    // The answer comes 2.0 s after a dialog opens, so a test that has stepped 1.0 s still finds
    // the dialog open. With None it is still open after 5 s, which the popup tests rely on to look
    // at a popup at rest.
    void answerDialogs(platform::DialogAnswer answer) {
        platform::NativeDialogPlugin::configure({.answers = {answer}, .answerSeconds = 2.0});
    }

    // The chain of documents with the flags of the case; the first house picture cached from an
    // earlier run when asked.
    void serveChain(Flags flags, bool pictureCached = false) {
        ConfigDoc local = ConfigDoc::local();
        local.set("AUR", server.url("/account.xml")).set("UR", server.url("/game.xml"));
        std::ofstream(assetFolder() / (std::string(kGameId) + "UserDetails.xml"), std::ios::binary)
            << encrypted(local.xml());
        ConfigDoc account = ConfigDoc::account();
        account.set("FullInsterUR_A", server.url(kPicture));
        server.serve("/account.xml", encrypted(account.xml()));
        ConfigDoc game = ConfigDoc::local().merge(account);
        game.set("AUR", server.url("/account.xml")).set("UR", server.url("/game.xml"));
        game.set("AD_NativePopup", flags.popup ? "true" : "false")
            .set("AD_FullScreenHome", flags.fullScreenHome ? "true" : "false")
            .set("DisableStartApp", flags.disableStartApp ? "true" : "false")
            .set("NativeAdOrder", flags.nativeOrder)
            .set("AD_BigBanner", flags.nativeOrder.empty() ? "false" : "true")
            .set("NativeURL", "com.marquon.stuntcar2")
            .set("NativeTitle", "New Game Available")
            .set("NativeGameName", "Stunt Car Extreme 2")
            .set("NativeBodyText", "Do you want to download a new version ?");
        server.serve("/game.xml", encrypted(game.xml()));
        if (pictureCached) {
            const std::string picture = png();
            ASSERT_TRUE(engine::Files::writeBytes(kPictureCache, engine::asBytes(picture)));
        }
    }

    void startBoot(const std::string& probe = "/probe") {
        // Starts the boot scene and then points its connectivity probe at the loopback server,
        // before the test steps any time.
        runtime().start(1);
        boot = engine::findComponent<Marquonlocal>();
        // A failed ASSERT leaves this helper and not the calling test; boot then stays null.
        ASSERT_NE(boot, nullptr);
        boot->connectivityProbeUrl = server.url(probe);
    }

    // Seconds since launch of the first trace line "<kind>\t<text>" at or after `from`.
    std::optional<double> at(const std::string& kindAndText, double from = 0.0) const {
        for (const auto& line : traceLines()) {
            // The tab in front makes the whole kind match and not just its tail. For
            // "2.5\ttime\t0" the search text "time\t0" fits and the result is 2.5.
            if (!line.ends_with("\t" + kindAndText)) continue;
            // stod reads the leading number and stops at the tab, so the line need not be split
            // first.
            const double seconds = std::stod(line);
            if (seconds >= from) return seconds;
        }
        // No value means the line has not come yet, which is why the tests assert menuAt() before
        // they read it.
        return std::nullopt;
    }
    // The trace names the load mode too: the menu replaces the scene ("single"), while the house
    // ad is added to it ("additive").
    std::optional<double> menuAt() const { return at("scene\tload 4 GUI single"); }
    // The trace lines among `wanted` ("kind\ttext"), in the order they came.
    Strings storyOf(const Strings& wanted) const {
        Strings found;
        for (const auto& line : traceLines()) {
            const auto tab = line.find('\t');
            // Cuts off the time. In a line without a tab, find gives npos, npos + 1 wraps to 0,
            // and the whole line is kept.
            const std::string rest = line.substr(tab + 1);
            // The order and the repeats come from the trace, not from `wanted`. A line that comes
            // twice is found twice, and a wanted line that is not expected shows up as a
            // difference, so one comparison checks order, number and absence.
            if (std::find(wanted.begin(), wanted.end(), rest) != wanted.end()) found.push_back(rest);
        }
        return found;
    }
    // Compares whole log lines, so a leading blank as in " native true" has to be part of the
    // text.
    int count(const std::string& line) const { return int(std::count(logLines().begin(), logLines().end(), line)); }
    static bool houseAdOpen() { return engine::SceneManager::isLoaded(3); }
    // Needs the house ad scene to be open, since the controller is used without a check; the
    // callers assert houseAdOpen() first.
    static double houseAdScale() {
        return engine::findComponent<FullInster_ImageController>()->transform().localScale().x;
    }

    testing_support::CountingServer server;
    // Null until startBoot has found it. The fixture does not delete it.
    Marquonlocal* boot = nullptr;
};

// ---- The branches of the one start-up ad ------------------------------------------------------

TEST_F(StartupTest, ThePopupThenAfterOkTheNextHouseAdChosenByCross) {
    serveChain({.popup = true, .fullScreenHome = true});
    startBoot();
    // One second is enough for the documents to be read and the popup to open, and too short for
    // the dialog's answer after 2 s.
    stepReal(1.0);
    EXPECT_TRUE(engine::findObject("NativePopup"));
    ASSERT_EQ(platform::NativeDialogPlugin::openDialogs().size(), 1u);
    const platform::DialogView dialog = platform::NativeDialogPlugin::openDialogs()[0];
    EXPECT_EQ(dialog.title, "New Game Available");
    EXPECT_EQ(dialog.message, "Do you want to download a new version ? Stunt Car Extreme 2");
    EXPECT_EQ(dialog.firstButton, "Ok");
    EXPECT_EQ(dialog.secondButton, "Cancel");
    EXPECT_EQ(dialog.url, std::string(sdk::build::kStoreWebUrl) + "/store/apps/details?id=com.marquon.stuntcar2");
    // The popup has stopped game time. The dialog still gets its answer, because that runs on real
    // time, while the cross after it waits for game time and so needs the scale back at 1.
    EXPECT_EQ(engine::Time::timeScale(), 0.0);

    stepReal(4.0);  // answered after 2 s; cross 1 s of game time later
    // Ok opens the same address the dialog was given.
    EXPECT_EQ(platform::Device::linksOpened().back(), dialog.url);
    ASSERT_TRUE(houseAdOpen());
    EXPECT_EQ(houseAdScale(), 0.8);
    // Stopped a second time, now by the house ad; the trace checked below shows the 1 between the
    // two zeros.
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_FALSE(engine::findObject("NativePopup"));
    // (A scene load takes effect at the end of its frame.)
    EXPECT_EQ(storyOf({"log\t native true", "time\t0", "log\tOK button pressed", "time\t1",
                       "scene\tload 3 FullScreenAd additive", "time\t0"}),
              (Strings{"log\t native true", "time\t0", "log\tOK button pressed", "time\t1", "time\t0",
                       "scene\tload 3 FullScreenAd additive"}));

    // The player closes the picture: the StartApp splash 1.5 s later, then the loading-screen native
    // ad (the home ad was shown already).
    const double closed = engine::Time::realtimeSinceStartup();
    // From here game time runs again, so the StartApp path and the boot timer can go on.
    engine::Ui::press("on_CloseButton");
    stepReal(8.0);
    // "HomeAd Called" is asked for and left out of the expected list: that is how its absence is
    // checked.
    EXPECT_EQ(
        storyOf({"log\tShowStartApp FuctionCalled*****************", "ad\tstartapp call StartAppWrapper.showSplash()",
                 "log\tHomeAd Called", "log\tloading Native called . . . . . . . . ."}),
        (Strings{"log\tShowStartApp FuctionCalled*****************", "ad\tstartapp call StartAppWrapper.showSplash()",
                 "log\tloading Native called . . . . . . . . ."}));
    // at() returns the first match, so this is the stop by the popup and not the later one by the
    // house ad.
    const double stopped = *at("time\t0");
    // Worked example: stopped at 0.2 and closed at 5.0 give a standstill of 5.0 - 0.2 - 1.0 = 3.8
    // s and a menu at 26 + 3.8 + 3 = 32.8 s. The steps of this test add up to 43 s, well beyond
    // that.
    stepReal(30.0);
    ASSERT_TRUE(menuAt());
    // 26 s of game time, the time scale at 0 from the popup to the close but for the second
    // between the dialog and cross, and the splash's 3 s.
    EXPECT_NEAR(*menuAt(), 26.0 + (closed - stopped - 1.0) + 3.0, 0.2);
}

// With the picture already on disk the home ad is the first branch taken and the StartApp line
// does not appear; the splash follows after the close.
TEST_F(StartupTest, TheFullScreenHomeAdAtEightyPercentHoldsTheBootTimer) {
    serveChain({.fullScreenHome = true}, /*pictureCached=*/true);
    startBoot();
    stepReal(1.0);
    EXPECT_TRUE(logged("FULL HOME ADD ============================="));
    ASSERT_TRUE(houseAdOpen());
    EXPECT_EQ(houseAdScale(), 0.8);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_FALSE(engine::findObject("PanelHomeAd"));
    EXPECT_FALSE(logged("startApp in else ============================="));
    // This brings the clock to 30 s, past the 26 s at which the menu would open if game time had
    // not stopped.
    stepReal(29.0);
    EXPECT_FALSE(menuAt()) << "the boot timer stands still under the home ad";
    const double stopped = *at("time\t0");
    engine::Ui::press("on_CloseButton");
    // Closed at 30 s, with the stop at 0.2 s for example, the menu is due at 26 + 29.8 + 3 = 58.8
    // s; the test runs on to 70 s.
    stepReal(40.0);
    // The close starts the StartApp path 1.5 s later; its splash covers the game for 3 s.
    EXPECT_EQ(count("ShowStartApp FuctionCalled*****************"), 1);
    EXPECT_EQ(count("loading Native called . . . . . . . . ."), 1);
    ASSERT_TRUE(menuAt());
    EXPECT_NEAR(*menuAt(), 26.0 + (30.0 - stopped) + 3.0, 0.2);
}

// The flags are those of the test above and just the cached picture differs. The boot goes to
// StartApp first, and the house ad follows one second later.
TEST_F(StartupTest, TheStartAppSplashThenTheHomeAd) {
    serveChain({.fullScreenHome = true});
    startBoot();
    stepReal(2.0);
    EXPECT_EQ(storyOf({"log\tstartApp in else =============================",
                       "log\tstartApp =============================", "ad\tstartapp call StartAppWrapper.showSplash()",
                       "log\tHomeAd Called", "log\t homead true", "scene\tload 3 FullScreenAd additive"}),
              (Strings{"log\tstartApp in else =============================",
                       "log\tstartApp =============================", "ad\tstartapp call StartAppWrapper.showSplash()",
                       "log\tHomeAd Called", "log\t homead true", "scene\tload 3 FullScreenAd additive"}));
    // Measures the gap between the two log lines in the trace, which is independent of how long
    // the documents took to arrive.
    EXPECT_EQ(*at("log\tHomeAd Called") - *at("log\tstartApp ============================="), 1.0);
    ASSERT_TRUE(houseAdOpen());
    EXPECT_EQ(houseAdScale(), 0.8);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    // The flag stays "no" while the house ad is up and turns to "yes" with its close, checked
    // below.
    EXPECT_EQ(Marquonlocal::ShowstartAppFlag, "no");
    stepReal(4.0);  // past the splash
    // The house ad makes the only stop in this case, so the first match is the right one.
    const double stopped = *at("time\t0");
    const double closed = engine::Time::realtimeSinceStartup();
    engine::Ui::press("on_CloseButton");
    stepReal(1.0);
    EXPECT_EQ(Marquonlocal::ShowstartAppFlag, "yes");
    EXPECT_EQ(count("loading Native called . . . . . . . . ."), 1)
        << "the StartApp path was taken: the native ad follows";
    stepReal(30.0);
    ASSERT_TRUE(menuAt());
    // No 3.0 is added here. The splash covers the game while the time scale is already 0, so its
    // seconds lie inside closed - stopped and would be counted twice.
    EXPECT_NEAR(*menuAt(), 26.0 + (closed - stopped), 0.2);
}

TEST_F(StartupTest, TheStartAppSplashThenTheLoadingScreenNativeAd) {
    // With the three flags false neither a popup nor the home ad is due, which leaves the splash
    // and the native ad after it.
    serveChain({});
    startBoot();
    stepReal(2.0);
    EXPECT_EQ(storyOf({"log\tstartApp =============================", "ad\tstartapp call StartAppWrapper.showSplash()",
                       "log\tloading Native called . . . . . . . . .", "active\tNativeSlots/NativeMedium on"}),
              (Strings{"log\tstartApp =============================", "ad\tstartapp call StartAppWrapper.showSplash()",
                       "log\tloading Native called . . . . . . . . .", "active\tNativeSlots/NativeMedium on"}));
    // The static flag is the sign that native ads may start; the active panel in the trace is what
    // the player sees of it.
    EXPECT_TRUE(NativeAdTest::native_Start);
    EXPECT_FALSE(houseAdOpen());
    stepReal(30.0);
    ASSERT_TRUE(menuAt());
    EXPECT_NEAR(*menuAt(), 26.0 + 3.0, 0.2);  // the splash covered the game for 3 s
}

TEST_F(StartupTest, WithStartAppDisabledTheNativeAdAtOnceAndOnlyOnce) {
    serveChain({.disableStartApp = true});
    startBoot();
    stepReal(2.0);
    EXPECT_TRUE(logged("fbnative ============================="));
    EXPECT_FALSE(logged("startApp ============================="));
    EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************"));
    EXPECT_EQ(count("loading Native called . . . . . . . . ."), 1);
    // The boot timer's call of the sequence does nothing: it ran once.
    stepReal(26.0);
    EXPECT_EQ(count("fbnative ============================="), 1);
    EXPECT_EQ(count("loading Native called . . . . . . . . ."), 1);
    ASSERT_TRUE(menuAt());
    EXPECT_NEAR(*menuAt(), 26.0, 0.2);
}

// The boot scene has the banner positions, so the loading screen's native slot, with AdMob first in
// the native order, makes its big banner at the left, and the ad manager's normal-banner preload
// a view at the bottom.
TEST_F(StartupTest, TheLoadingScreensBigBannerIsMade) {
    serveChain({.disableStartApp = true, .nativeOrder = "admob"});
    startBoot();
    stepReal(3.0);
    ASSERT_TRUE(logged("loading Native called . . . . . . . . ."));
    ASSERT_TRUE(logged("request to big banner"));
    Strings views;
    for (const sb::AdEvent& e : sb::AdRecord::all())
        if (e.network == sb::Network::AdMob && e.name == "BannerView.create") views.push_back(e.args.at(2));
    EXPECT_NE(std::find(views.begin(), views.end(), "topLeft"), views.end()) << "the big banner";
    EXPECT_NE(std::find(views.begin(), views.end(), "bottom"), views.end()) << "the normal banner";
}

TEST_F(StartupTest, WithoutConnectivityNoAdAtAll) {
    // Both flags are on and the picture is cached, so the failed probe is what keeps the ads away.
    serveChain({.popup = true, .fullScreenHome = true}, /*pictureCached=*/true);
    startBoot("/no-such-probe");
    stepReal(30.0);
    EXPECT_TRUE(logged("NET (((((((((((((((((((((((((    = False"));
    // The ad manager is created without a connection too; it is the start-up ad that is held back.
    EXPECT_NE(engine::findObject(adapters::kAdManagerName), nullptr);
    for (const char* line :
         {" native true", "FULL HOME ADD =============================",
          "startApp in else =============================", "loading Native called . . . . . . . . ."})
        EXPECT_FALSE(logged(line)) << line;
    EXPECT_TRUE(platform::NativeDialogPlugin::openDialogs().empty());
    ASSERT_TRUE(menuAt());
    // The boot timer does not wait for connectivity, so a player who is offline reaches the menu
    // at the usual time.
    EXPECT_NEAR(*menuAt(), 26.0, 0.2);
}

// ---- Popups -----------------------------------------------------------------------------------

TEST_F(StartupTest, WithBothPopupFlagsOnlyTheNativePopupOpens) {
    // No answer keeps the dialog open for the whole test. An answer would lead on to the house ad
    // and hide which of the two came first.
    answerDialogs(platform::DialogAnswer::None);
    // The picture is cached so that the home ad could open at once; its absence below is then due
    // to the popup taking precedence.
    serveChain({.popup = true, .fullScreenHome = true}, /*pictureCached=*/true);
    startBoot();
    stepReal(5.0);
    EXPECT_EQ(platform::NativeDialogPlugin::openDialogs().size(), 1u);
    EXPECT_FALSE(houseAdOpen());
    EXPECT_FALSE(logged("FULL HOME ADD ============================="));
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
}

// A result other than OK or Cancel leaves the popup up and the game stopped; nothing follows.
TEST_F(StartupTest, ADialogClosedOtherwiseChangesNothing) {
    answerDialogs(platform::DialogAnswer::Close);
    serveChain({.popup = true});
    startBoot();
    // Well past the answer after 2 s and the second a cross would need, so anything that was going
    // to follow would have come.
    stepReal(8.0);
    // The dialog itself is gone while the popup object behind it stays.
    EXPECT_TRUE(platform::NativeDialogPlugin::openDialogs().empty());
    EXPECT_TRUE(engine::findObject("NativePopup"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_FALSE(logged("OK button pressed"));
    EXPECT_FALSE(logged("Cancel button pressed"));
    EXPECT_FALSE(logged("ShowStartApp FuctionCalled*****************"));
    EXPECT_FALSE(houseAdOpen());
}

// Cancel with the full-screen flag on but no picture stored: cross goes to the StartApp path, or
// with StartApp disabled to the loading-screen native ad.
class CrossWithoutAPicture : public StartupTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each value of DisableStartApp, with `line` as the sign of the path expected.
TEST_P(CrossWithoutAPicture, TakesTheStartAppOrTheNativePath) {
    const bool disableStartApp = GetParam();
    const std::string line =
        disableStartApp ? "loading Native called . . . . . . . . ." : "ShowStartApp FuctionCalled*****************";
    answerDialogs(platform::DialogAnswer::Second);
    // SetUp has served the picture already. It has to go before the boot starts, or the download
    // would store it and cross would open the house ad.
    server.withdraw(kPicture);
    serveChain({.popup = true, .fullScreenHome = true, .disableStartApp = disableStartApp});
    startBoot();
    // Falls between two events: the answer 2 s after the dialog opened and the cross one second of
    // game time later. The log line is therefore not due yet; the next 1.2 s take the clock to 3.7
    // s, past the cross.
    stepReal(2.5);
    ASSERT_TRUE(logged("Cancel button pressed"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(logged(line));
    stepReal(1.2);
    EXPECT_TRUE(logged(line));
    EXPECT_FALSE(houseAdOpen());
    EXPECT_EQ(Marquonlocal::ShowstartAppFlag, "no");
}

// Bool() runs the test with false and then true.
INSTANTIATE_TEST_SUITE_P(StartAppOnOrOff, CrossWithoutAPicture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, where GoogleTest accepts
                             // letters and digits but no blanks.
                             return info.param ? std::string("StartAppDisabled") : std::string("StartApp");
                         });

TEST_F(StartupTest, ThePopupPictureOpensTheStorePage) {
    answerDialogs(platform::DialogAnswer::None);
    serveChain({.popup = true});
    startBoot();
    stepReal(1.0);
    ASSERT_TRUE(engine::Ui::press("OnImageClick"));
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.marquon.stuntcar2");
    AdIDs::NativeURL.clear();
    engine::findComponent<PopupView>()->OnImageClick();
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=");
}

// The cross closes the popup and the game goes on; the start-up sequence never runs again, so
// there is one ad manager and one popup in the whole run.
TEST_F(StartupTest, ThePopupsCrossClosesItForGood) {
    answerDialogs(platform::DialogAnswer::None);
    serveChain({.popup = true});
    startBoot();
    stepReal(1.0);
    ASSERT_EQ(engine::Time::timeScale(), 0.0);
    ASSERT_TRUE(engine::Ui::press("OnCrossClick"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(engine::findObject("NativePopup"));
    stepReal(30.0);
    ASSERT_TRUE(menuAt());
    EXPECT_EQ(count(" native true"), 1);
    EXPECT_EQ(engine::findComponents<AdsMainManagerController>().size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(StartupTest, ASecondCallWithoutReArmingDoesNothing) {
    serveChain({});
    startBoot();
    stepReal(2.0);
    ASSERT_TRUE(logged("startApp ============================="));
    // Calls the sequence by hand after its first run. No cross was pressed, so it is not re-armed
    // and the count stays at 1.
    boot->loadstart_upads();
    EXPECT_EQ(count("startApp in else ============================="), 1);
    // Takes the clock to 32 s, beyond the boot timer, which makes its own call.
    stepReal(30.0);
    EXPECT_EQ(count("startApp in else ============================="), 1) << "the boot timer's call does nothing";
}

// FullAd shows the home ad only while the ad manager exists and no full-screen ad came from the
// boot yet; changeid hands the configured app identifier to the Facebook SDK.
TEST_F(StartupTest, FullAdTakesTheHomeAdPathOnlyOnce) {
    serveChain({.fullScreenHome = true});
    startBoot();
    stepReal(2.0);
    // The home ad has to have been shown once already, or the count of 1 below would not prove
    // that FullAd added none.
    ASSERT_TRUE(logged("HomeAd Called"));
    engine::Ui::press("on_CloseButton");
    // Lets the close take effect before FullAd is called, so the picture still being up is not
    // what holds the second ad back.
    stepFrames(1);
    boot->FullAd();
    stepFrames(2);
    EXPECT_EQ(count("HomeAd Called"), 1);
    boot->changeid();
    EXPECT_EQ(platform::FacebookSdk::appId(), AdIDs::FBAnalyticID);
}

}  // namespace

namespace {

// A placement that was ready while the house picture was up is shown when the picture closes,
// as long as a panel is active and the placement is still on screen.
class HousePictureAndNatives : public testing_support::HeadlessTest, public ::testing::WithParamInterface<bool> {};

// The parameter says whether the placement's panel is still active when the picture closes; that
// alone decides whether an ad is requested.
TEST_P(HousePictureAndNatives, ClosingThePictureShowsTheWaitingPlacement) {
    const bool panelStillOpen = GetParam();
    engine::SceneManager::addToBuild(0, "Screen", [](engine::Scene&) {});
    engine::SceneManager::addToBuild(3, "FullScreenAd", scenes::buildFullScreenAdScene);
    runtime().start(0);
    sb::SandboxSettings sandbox;
    // With nothing filled no ad appears, and the identifier the placement holds is what shows that
    // a request was made.
    for (sb::Network n : sb::allNetworks) sandbox.network(n).fillProbability = 0.0;
    sb::Sandbox::configure(sandbox);
    // A one-entry order and a recognisable identifier, so the last check can name the network that
    // was asked.
    MarquonAds::setdata_orderstring(5, "fb");
    AdIDs::FBNativeID_All = "fb-native-all";
    adapters::createAdManager({});
    NativeAdTest::native_Start = true;
    engine::Object* panel = engine::createObject("PausePanel");
    NativeAdTest* native =
        scenes::nativePlacement("Native", panel, {{0, 0}, {600, 400}}, NativeAdtype::Simple, Adplacementtype::Pause);

    // Set by hand: the scene with the picture is loaded later, after the ready wait has seen the
    // flag.
    FullInster_ImageController::HomeadIsShowing = true;
    stepReal(2.5);  // the ready wait finds the house picture up
    // The placement counts as showing although it has requested nothing; this is the waiting state
    // that the close has to resolve.
    ASSERT_TRUE(NativeAdTest::nativeShowing);
    ASSERT_TRUE(native->nativeID.empty());
    AdCallingHelper::PanelActivate = true;
    // Switched off before the picture closes, so in this case the placement is no longer on screen
    // at that moment.
    if (!panelStillOpen) panel->setActive(false);
    // Loaded for its close button, which clears the flag and wakes the placement as it would in
    // the game.
    engine::SceneManager::load(3, engine::LoadMode::Additive);
    stepFrames(2);
    ASSERT_TRUE(engine::Ui::press("on_CloseButton"));
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    // The identifier stays empty when the panel is closed, so no request goes out for a placement
    // nobody can see.
    EXPECT_EQ(native->nativeID, panelStillOpen ? "fb-native-all" : "") << "requested again";
}

INSTANTIATE_TEST_SUITE_P(PanelOpenOrClosed, HousePictureAndNatives, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PanelOpen") : std::string("PanelClosed");
                         });

}  // namespace
