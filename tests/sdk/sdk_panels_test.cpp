// The SDK's scene objects: GameId persisting the game identifier, and the AdsStart test panel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/movie_player.h"
#include "sdk/a_game_utils.h"
#include "sdk/admob_banner_seam.h"
#include "sdk/ads_start.h"
#include "sdk/build_settings.h"
#include "sdk/game_id.h"
#include "sdk/marquon_ads.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

class SdkPanelsTest : public sdk_tests::SdkTest {
protected:
    // A scene with the test panel and its label; the next build index holds an empty scene.
    void openPanel() {
        engine::SceneManager::addToBuild(0, "SdkTest", [this](engine::Scene&) {
            engine::Object* panel = engine::createObject("AdsStart");
            // Both pointers are filled when the scene is built, so they are null until openPanel()
            // has run. The objects belong to the scene and not to the fixture.
            label_ = panel->addComponent<engine::Text>();
            panel_ = panel->addComponent<AdsStart>();
            panel_->maintext = label_;
        });
        engine::SceneManager::addToBuild(1, "Next", [](engine::Scene&) {});
        runtime().start(0);
        stepFrames(1);
    }

    AdsStart* panel_ = nullptr;
    engine::Text* label_ = nullptr;
};

// Stands in for the banner and counts the requests to hide it, so the test can tell one call from
// none or several.
struct BannerSpy : sdk::AdmobBannerSeam {
    int hidden = 0;
    void hidebanner() override { ++hidden; }
};

TEST_F(SdkPanelsTest, GameIdIsLoggedAndStoredWhenCreated) {
    engine::SceneManager::addToBuild(0, "SdkTest", [](engine::Scene&) {
        engine::createObject("GameId")->addComponent<GameId>()->gameid = "stuntcar";
    });
    // The scene is registered but not yet started, so the empty value proves that the identifier
    // found later was written by this launch.
    EXPECT_EQ(engine::Prefs::getString("GameId"), "");
    runtime().start(0);
    stepFrames(1);
    EXPECT_EQ(engine::Prefs::getString("GameId"), "stuntcar");
    EXPECT_TRUE(logged("stuntcar"));
}

TEST_F(SdkPanelsTest, PanelStartReportsHidesTheBannerAndShowsTheProduct) {
    BannerSpy banner;
    // Published before the panel opens, because the panel asks for the banner to be hidden while
    // it starts.
    sdk::AdmobBannerSeam::live.publish(&banner);
    platform::FacebookSdk::init([] {});
    stepFrames(1);
    openPanel();
    EXPECT_EQ(banner.hidden, 1);
    EXPECT_EQ(label_->text, AGameUtils::PRODUCT_NAME);
    // Stops the test unless there are exactly two events, as both are then read by index. Their
    // order is checked too: facebook first, flurry second.
    ASSERT_EQ(platform::Analytics::events().size(), 2u);
    EXPECT_EQ(platform::Analytics::events()[0].service, "facebook");
    EXPECT_EQ(platform::Analytics::events()[0].name, "Level-1");
    EXPECT_EQ(platform::Analytics::events()[0].value, 1.0);
    EXPECT_EQ(platform::Analytics::events()[1].service, "flurry");
    EXPECT_EQ(platform::Analytics::events()[1].name, "Level Fail");
    sdk::AdmobBannerSeam::live.withdraw(&banner);
}

TEST_F(SdkPanelsTest, PackagesDeveloperAndSiteButtons) {
    openPanel();
    // All entries get the same address, so the result does not depend on which of them the panel
    // uses.
    for (std::string& entry : MarquonAds::arrpackages) entry = "https://promo.example.com/icons/com.marquon.racer.png";
    panel_->printpackages();
    EXPECT_TRUE(logged("printhttps://promo.example.com/icons/com.marquon.racer.png"));
    // The 21 is the length of com.marquon.racer.png, the part after the last slash.
    EXPECT_TRUE(logged("lastpart-18getstringlenth21"));
    EXPECT_EQ(label_->text, "https://promo.example.com/icons/com.marquon.racer.png");

    // The spaces and the ampersand matter: the label shows the name unchanged, while the link
    // needs %20 and %26, since a bare ampersand would start a new query parameter.
    AGameUtils::MORE_APPS_DN = "Marquon Games & Co";
    panel_->get_domainname();
    EXPECT_EQ(label_->text, "Marquon Games & Co");
    const std::string store(sdk::build::kStoreWebUrl);
    // The list covers both buttons pressed so far, in order. The first link carries the package
    // name taken from the icon address, without its folders and .png.
    EXPECT_EQ(platform::Device::linksOpened(),
              (std::vector<std::string>{store + "/store/apps/details?id=com.marquon.racer",
                                        store + "/store/apps/developer?id=Marquon%20Games%20%26%20Co"}));

    MarquonAds::UR = "http://127.0.0.1:8642/config/game.xml";
    panel_->get_siteurl();
    EXPECT_EQ(label_->text, MarquonAds::UR);
    panel_->get_bundleindetifier();
    EXPECT_EQ(label_->text, platform::Device::settings().packageIdentifier);
}

// The name is the text between the last slash and the last dot. With no slash (file.png) or no dot
// (a/b) the input comes back whole. In base.dir/ads/img the only dot stands before the last slash,
// so nothing lies between them and the result is empty.
TEST(AdsStartProductNameTest, KeepsTextsItCannotSplit) {
    EXPECT_EQ(AdsStart::GetProductName("file.png"), "file.png");
    EXPECT_EQ(AdsStart::GetProductName("a/b"), "a/b");
    EXPECT_EQ(AdsStart::GetProductName("dir/a/com.x.y.png"), "com.x.y");
    EXPECT_EQ(AdsStart::GetProductName("base.dir/ads/img"), "");
}

TEST_F(SdkPanelsTest, MovieAndNextSceneButtons) {
    openPanel();
    panel_->showmovie();
    EXPECT_FALSE(platform::MoviePlayer::isPlaying()) << "no movie in the asset folder";
    // The stream is a temporary, so the file is written and closed before the next statement looks
    // for it. Its content is no real movie; the test needs only a file of that name.
    std::ofstream(assetFolder() / "loading.mp4") << "movie";
    panel_->showmovie();
    EXPECT_TRUE(platform::MoviePlayer::isPlaying());
    EXPECT_TRUE(platform::MoviePlayer::current()->cancelOnTouch);
    platform::MoviePlayer::touch();
    EXPECT_FALSE(platform::MoviePlayer::isPlaying());

    panel_->levelload();
    stepFrames(1);
    // Guards the dereference below. Index 1 is the empty scene that openPanel() registered after
    // the panel's own.
    ASSERT_NE(engine::SceneManager::activeScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
}

}  // namespace
