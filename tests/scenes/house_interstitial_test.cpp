// The full-screen house ad: the saver's caching chain against a loopback server, the picture the
// controller of build index 3 chooses and shows, close and click, and hostile names and files.
#include <gtest/gtest.h>

#include <set>

#include "boot/fullinster_image_controller.h"
#include "boot/fullinster_image_saver.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "hosts/popup_view.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/house_ad_sources.h"
#include "mediation/house_screen_hold.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "scenes/house_ad_scenes.h"
#include "sdk/marquon_ads.h"
#include "tests/scenes/house_ads_fixture.h"
#include "tests/support/named_cases.h"

namespace {

using testing_support::PrintTo;

// A small PNG of one colour.
std::string pngOf(std::uint8_t red) {
    // Each pixel takes four bytes, so the loop writes the first byte (red) and the fourth (alpha,
    // 255 for opaque) of all 8 x 6 = 48 pixels.
    auto texture = engine::Texture::blank(8, 6);
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
        texture.pixels[i] = red;
        texture.pixels[i + 3] = 255;
    }
    return engine::asText(*engine::encodePng(texture));
}

// Helpers shared by the tests below. They depend on order: listApps() fills the static list and
// the server, startSaver() turns that list into files in the data folder, and openAd() then loads
// the screen that picks from them. The server belongs to the fixture, so its request counts carry
// on across relaunch().
class HouseInterstitialTest : public scenes_testing::HouseAdsTest {
protected:
    // Lists the apps (served as /promo/<app>.jpg unless `missing`) and starts a saver.
    void listApps(const std::vector<std::string>& apps, const std::set<std::string>& missing = {}) {
        // The list is static, so it is emptied first; a second call after relaunch() would
        // otherwise append the same apps again.
        MarquonAds::arlistfullinster.clear();
        for (std::size_t i = 0; i < apps.size(); ++i) {
            const std::string path = "/promo/" + apps[i] + ".jpg";
            // Each app gets its own red: 40, 80, 120 for the first three. The cast to one byte
            // wraps from the seventh app on (280 becomes 24). A missing app still enters the list
            // below, so the saver meets an address that the server does not answer with a picture.
            if (!missing.contains(apps[i])) server.serve(path, pngOf(std::uint8_t(40 * (i + 1))));
            MarquonAds::arlistfullinster.push_back(server.url(path));
        }
    }
    FuLLInster_ImageSaver* startSaver() {
        auto* saver = engine::createObject("Saver")->addComponent<FuLLInster_ImageSaver>();
        // The result of the wait is dropped on purpose: a chain that ends early leaves
        // is_iterationdone false, and the saver is returned after the 2 s for the test to look at.
        stepUntil([&] { return saver->is_iterationdone; }, 2.0);
        return saver;
    }
    bool cached(const std::string& app) const {
        // Looks at the name alone, built the way cacheFile() builds it; whether the file holds a
        // readable picture is a separate matter.
        return engine::Files::exists(engine::Folder::Data, app + "%fullinster.png");
    }
    // Loads the screen over the current scene and gives it three frames to start and show its
    // picture. The result is null if no controller is there by then, hence the ASSERT_NE in tests
    // that use it.
    FullInster_ImageController* openAd() {
        engine::SceneManager::load(3, engine::LoadMode::Additive);
        stepFrames(3);
        return engine::findComponent<FullInster_ImageController>();
    }
    bool adOpen() const { return engine::SceneManager::isLoaded(3); }
};

// A failed download stops the chain where it stands: the first file is kept, the third is not even
// requested, and is_iterationdone stays false. In that state the controller has to stay with entry
// 0, the one that is_firstAvailable vouches for.
TEST_F(HouseInterstitialTest, TheSecondOfThreeDownloadsFailingEndsTheChainAndEntryZeroIsAlwaysShown) {
    listApps({"com.a.one", "com.a.two", "com.a.three"}, {"com.a.two"});
    auto* saver = startSaver();
    EXPECT_TRUE(saver->is_firstAvailable);
    EXPECT_FALSE(saver->is_iterationdone);
    EXPECT_TRUE(cached("com.a.one"));
    EXPECT_FALSE(cached("com.a.three"));
    EXPECT_EQ(server.requests("/promo/com.a.three.jpg"), 0);
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
    // One opening would prove little: a uniform pick among three entries gives com.a.one five
    // times running in just 1 of 3^5 = 243 runs.
    for (int i = 0; i < 5; ++i) {
        auto* ad = openAd();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->temp_addpackage, "com.a.one");
        EXPECT_TRUE(FullInster_ImageController::HomeadIsShowing);
        ad->on_CloseButton();
        // The close needs a frame to take the scene away before the next round loads index 3
        // again.
        stepFrames(1);
    }
}

TEST_F(HouseInterstitialTest, OnceEveryEntryIsCachedEachOpeningShowsARandomOneAndTheNextRunNeedsNoNetwork) {
    listApps({"com.a.one", "com.a.two", "com.a.three"});
    auto* saver = startSaver();
    EXPECT_TRUE(saver->is_iterationdone);
    std::set<std::string> shown;
    // Twenty openings make it very likely that all three turn up: with a uniform pick, a given
    // entry is missed with a chance of (2/3)^20, about 0.0003.
    for (int i = 0; i < 20; ++i) {
        auto* ad = openAd();
        ASSERT_NE(ad, nullptr);
        shown.insert(ad->temp_addpackage);
        ad->on_CloseButton();
        stepFrames(1);
    }
    EXPECT_EQ(shown.size(), 3u);

    // Taken before the relaunch, so an unchanged total at the end shows that the second run lived
    // entirely on the files of the first.
    const int requests = server.totalRequests();
    relaunch();
    listApps({"com.a.one", "com.a.two", "com.a.three"});
    // Without network and without files is_firstAvailable stays false, as
    // NothingIsCachedWithoutNetworkOrOffAndroid shows, so the true values below come from the
    // cache.
    platform::Device::setReachability(platform::Reachability::NotReachable);
    saver = startSaver();
    EXPECT_TRUE(saver->is_firstAvailable);
    EXPECT_TRUE(saver->is_iterationdone);
    auto* ad = openAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->object().getComponent<engine::Image>()->enabled());
    EXPECT_EQ(server.totalRequests(), requests);
}

TEST_F(HouseInterstitialTest, TheBootsHomeAdShowsThePictureAtEightyPercentAndMediationsAtFullSize) {
    listApps({"com.a.one"});
    startSaver();
    struct Case {
        bool loadingScene;
        double scale;
    };
    for (const Case c : {Case{true, 0.8}, Case{false, 1.0}}) {
        // Set before the load because the controller reads it while opening. Opening also clears
        // it, which is checked below: a flag left true would shrink the next picture to 0.8 as
        // well.
        FullInster_ImageController::isLoadingScene = c.loadingScene;
        auto* ad = openAd();
        ASSERT_NE(ad, nullptr);
        EXPECT_DOUBLE_EQ(ad->transform().localScale().x, c.scale);
        EXPECT_DOUBLE_EQ(ad->transform().localScale().z, c.scale);
        EXPECT_FALSE(FullInster_ImageController::isLoadingScene);
        ad->on_CloseButton();
        stepFrames(1);
    }
}

TEST_F(HouseInterstitialTest, CloseRaisesTheClosingEventAndClickOpensTheStoreInstead) {
    listApps({"com.a.one"});
    startSaver();
    int closings = 0;
    AdsMainManagerController::crossbtn.subscribe([&] { ++closings; });

    openAd();
    // The clock is stopped by hand, with no HouseScreenHold taken, so the 1.0 read after the press
    // has to come from the close itself.
    engine::Time::setTimeScale(0.0);
    ASSERT_TRUE(engine::Ui::press("on_CloseButton"));
    stepFrames(1);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(adOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);

    openAd();
    engine::Time::setTimeScale(0.0);
    ASSERT_TRUE(engine::Ui::press("on_ClickAdButton"));
    stepFrames(1);
    // Still 1, the count from the close above: a click leaves the screen without raising crossbtn.
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(adOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    // Fatal on an empty list, since back() on it would be undefined. The id in the link is the
    // listed file name without its folder and extension: /promo/com.a.one.jpg gives com.a.one.
    ASSERT_FALSE(platform::Device::linksOpened().empty());
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.a.one");
}

TEST_F(HouseInterstitialTest, NothingIsCachedWithoutNetworkOrOffAndroid) {
    listApps({"com.a.one"});
    platform::Device::setReachability(platform::Reachability::NotReachable);
    EXPECT_FALSE(startSaver()->is_firstAvailable);

    // Starts the second half with a new launch, so that the platform is what stops the saver this
    // time.
    relaunch();
    listApps({"com.a.one"});
    platform::DeviceSettings desktop;
    desktop.platform = engine::PlatformKind::Desktop;
    platform::Device::configure(desktop);
    EXPECT_FALSE(startSaver()->is_firstAvailable);
    EXPECT_FALSE(cached("com.a.one"));
    // Covers both halves, as the server outlives the relaunch: the saver gives up before sending a
    // request, not after a failed one.
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(HouseInterstitialTest, ProductNamesThatCouldLeaveTheDataFolderAreRefused) {
    // The names hold an encoded slash in either letter case, an encoded zero byte, 200 characters,
    // and a raw control byte. The last literal is split in two because a hex escape takes every
    // hex digit that follows: "\x01b" would be the single byte 0x1b.
    for (const std::string& name :
         {std::string("..%2Fescape"), std::string("a%2fb"), std::string("a%00b"), std::string(200, 'x'),
          std::string("a\x01"
                      "b")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FuLLInster_ImageSaver::cacheFile("http://h/promo/" + name + ".jpg"));
        // The log line repeats the name in tamed form: at most 64 characters, so 64 of the 200
        // x's, and the control byte as a question mark.
        EXPECT_TRUE(logged(std::string("House ad refused: unsafe product name \"") +
                           (name[1] == '\x01' ? "a?b" : name.substr(0, 64)) + "\""));
    }
    // The counterpart to the refusals: dots within a name are fine, and the extension gives way to
    // the cache suffix.
    EXPECT_EQ(FuLLInster_ImageSaver::cacheFile("http://h/promo/com.a.one.jpg"), "com.a.one%fullinster.png");

    // A refused first entry is skipped: nothing of it is fetched and the house ad stays closed.
    MarquonAds::arlistfullinster = {server.url("/promo/..%2Fescape.jpg"), server.url("/promo/com.a.two.jpg")};
    server.serve("/promo/com.a.two.jpg", pngOf(9));
    auto* saver = startSaver();
    // The second entry is served and sound, yet it does not stand in for the first:
    // is_firstAvailable speaks for entry 0 alone, while the chain still runs to its end.
    EXPECT_FALSE(saver->is_firstAvailable);
    EXPECT_TRUE(saver->is_iterationdone);
    EXPECT_EQ(server.requests("/promo/..%2Fescape.jpg"), 0);
}

TEST_F(HouseInterstitialTest, ADownloadThatIsNoPictureIsRefusedAndTheChainGoesOn) {
    listApps({"com.a.one", "com.a.two", "com.a.three"});
    // Has to follow listApps(), which has just served a real picture at this path. The request
    // succeeds and only its content is wrong, so the chain moves on to the third app, unlike after
    // a failed download.
    server.serve("/promo/com.a.two.jpg", "<html>captive portal</html>");
    auto* saver = startSaver();
    EXPECT_TRUE(saver->is_firstAvailable);
    EXPECT_TRUE(saver->is_iterationdone);
    EXPECT_TRUE(cached("com.a.one"));
    EXPECT_FALSE(cached("com.a.two"));
    EXPECT_TRUE(cached("com.a.three"));
    EXPECT_EQ(server.requests("/promo/com.a.two.jpg"), 1);
    EXPECT_FALSE(logged("Internet not connected-- couldnot find icon"));

    // The next run fetches only what it does not have: the refused entry, once.
    const int requests = server.totalRequests();
    relaunch();
    listApps({"com.a.one", "com.a.two", "com.a.three"});
    // Served again because listApps() has put the good picture back at this path.
    server.serve("/promo/com.a.two.jpg", "<html>captive portal</html>");
    EXPECT_TRUE(startSaver()->is_iterationdone);
    EXPECT_EQ(server.totalRequests(), requests + 1);
    EXPECT_EQ(server.requests("/promo/com.a.two.jpg"), 2);
}

// A picture that cannot be shown leaves nothing on screen and reports no impression: the screen
// goes as its close would take it and gives back the time scale.
struct UnshownCase {
    const char* name;
    bool damagedCache;  // else: not cached, and the download for the show fails
};

class UnshownPicture : public HouseInterstitialTest, public ::testing::WithParamInterface<UnshownCase> {};

TEST_P(UnshownPicture, EndsTheScreenWithNothingReported) {
    // The saver first succeeds with a good picture, so is_firstAvailable is true and the screen
    // does open; the damage is done afterwards.
    listApps({"com.a.one"});
    ASSERT_TRUE(startSaver()->is_firstAvailable);
    if (GetParam().damagedCache) {
        // The eight signature bytes are correct and what follows is not a PNG, so a check of the
        // signature alone would accept this file.
        ASSERT_TRUE(
            engine::Files::writeBytes("com.a.one%fullinster.png", engine::asBytes("\x89PNG\r\n\x1a\ntruncated")));
    } else {
        // Both steps are needed: a file left in place would be shown from disk, and a server still
        // answering would supply the picture for the show.
        ASSERT_TRUE(engine::Files::remove("com.a.one%fullinster.png"));
        server.withdraw("/promo/com.a.one.jpg");
    }
    int closings = 0;
    AdsMainManagerController::crossbtn.subscribe([&] { ++closings; });
    const std::size_t eventsBefore = platform::Analytics::events().size();

    mediation::HouseScreenHold::hold();
    engine::SceneManager::load(3, engine::LoadMode::Additive);
    stepFrames(1);
    // Proves that the screen did open, so that the wait below sees it close rather than finding it
    // absent from the start.
    ASSERT_TRUE(adOpen());
    stepUntil([&] { return !adOpen(); }, 2.0);
    EXPECT_FALSE(adOpen());
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(closings, 1) << "the banner of the scene below comes back";
    // Starts at the count taken before the load, so events from the launch and the saver are left
    // out. Other events are allowed here; just the impression is not.
    for (std::size_t i = eventsBefore; i < platform::Analytics::events().size(); ++i)
        EXPECT_NE(platform::Analytics::events()[i].name, "ADShow fullscreen");
    // A damaged file is gone, so the next run fetches it again.
    EXPECT_FALSE(cached("com.a.one"));
}

INSTANTIATE_TEST_SUITE_P(Failures, UnshownPicture,
                         ::testing::Values(UnshownCase{"DamagedCache", true}, UnshownCase{"DownloadFails", false}),
                         testing_support::caseName);

TEST_F(HouseInterstitialTest, AShownPictureReportsItsImpression) {
    listApps({"com.a.one"});
    startSaver();
    const std::size_t eventsBefore = platform::Analytics::events().size();
    openAd();
    ASSERT_GT(platform::Analytics::events().size(), eventsBefore);
    EXPECT_EQ(platform::Analytics::events().back().name, "ADShow fullscreen");
}

// The house screens hold the game as a network's full-screen ad does; their close gives back the
// time scale in force before they opened: paused under the pause panel stays paused.
struct HoldCase {
    const char* name;
    int scene;          // 2: the GIF screen, 3: the house picture
    const char* close;  // the operation of its close button
    double before;      // the time scale when it opened
};

// Takes hold() before the load, which stops the clock, and then closes the screen by its own
// button. The cases with a scale of 0.0 matter most: a close that simply wrote 1.0 would pass over
// driving and fail over the pause panel.
class HouseScreens : public HouseInterstitialTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HouseScreens, HoldsTheGameAndItsCloseGivesBackTheTimeScale) {
    const HoldCase& c = GetParam();
    listApps({"com.a.one"});
    startSaver();
    // Comes before hold(), so that this is the scale in force when the hold begins and the one the
    // close has to bring back.
    engine::Time::setTimeScale(c.before);
    mediation::HouseScreenHold::hold();
    engine::SceneManager::load(c.scene, engine::LoadMode::Additive);
    stepFrames(3);
    ASSERT_TRUE(engine::SceneManager::isLoaded(c.scene));
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    ASSERT_TRUE(engine::Ui::press(c.close));
    stepFrames(1);
    EXPECT_FALSE(engine::SceneManager::isLoaded(c.scene));
    EXPECT_EQ(engine::Time::timeScale(), c.before);
}

INSTANTIATE_TEST_SUITE_P(Screens, HouseScreens,
                         ::testing::Values(HoldCase{"PictureOverDriving", 3, "on_CloseButton", 1.0},
                                           HoldCase{"PictureOverPause", 3, "on_CloseButton", 0.0},
                                           HoldCase{"PictureClickedOverPause", 3, "on_ClickAdButton", 0.0},
                                           HoldCase{"GifOverDriving", 2, "OnSceneExitbtn", 1.0},
                                           HoldCase{"GifOverPause", 2, "OnSceneExitbtn", 0.0}),
                         testing_support::caseName);

// The boot's home ad asked for in the frame that the menu's single load replaces every scene: the
// picture never reaches the screen, so no impression is reported and the game is not held.
TEST_F(HouseInterstitialTest, APictureReplacedInTheFrameItOpensIsNotCounted) {
    listApps({"com.a.one"});
    startSaver();
    auto* popups = engine::createObject("Popups")->addComponent<PopupView>();
    // Lets the popup component start before it is used.
    stepFrames(1);
    const std::size_t eventsBefore = platform::Analytics::events().size();
    // No frame may pass between this call and the load below; a step here would let the picture
    // open and count as shown.
    popups->HomeAd();
    engine::SceneManager::load(0);
    stepFrames(3);
    EXPECT_FALSE(adOpen());
    EXPECT_EQ(platform::Analytics::events().size(), eventsBefore);
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_FALSE(mediation::HouseScreenHold::held());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

// The screen goes without either of its buttons. HomeadIsShowing and the hold are static state
// that outlives the scene, so its removal has to clear them; otherwise the next scene would start
// with time stopped.
TEST_F(HouseInterstitialTest, APictureRemovedByASceneChangeClearsWhatItSet) {
    listApps({"com.a.one"});
    startSaver();
    mediation::HouseScreenHold::hold();
    openAd();
    ASSERT_TRUE(FullInster_ImageController::HomeadIsShowing);
    engine::SceneManager::load(0);  // the next scene replaces the one the picture covered
    stepFrames(2);
    EXPECT_FALSE(adOpen());
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_FALSE(mediation::HouseScreenHold::held());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

}  // namespace
