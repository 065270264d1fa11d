// The boot scene against a loopback configuration server: the configuration chain, the timers
// and the offline and failure paths, checked by their log lines and their times.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "adapters/ad_manager_template.h"
#include "boot/marquonlocal.h"
#include "engine/animation.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/sandbox/sandbox.h"
#include "scenes/boot_scene.h"
#include "sdk/a_game_utils.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"
#include "tests/sdk/sdk_test_support.h"
#include "tests/support/counting_server.h"
#include "tests/support/headless_test.h"

namespace {

using sdk_tests::ConfigDoc;

std::string encrypted(const std::string& text) { return StringCipher::Encrypt(text, AGameUtils::Cipher_Passwords); }

class BootTest : public testing_support::HeadlessTest {
protected:
    static constexpr const char* kGameId = "t";

    void SetUp() override {
        HeadlessTest::SetUp();
        prepareLaunch();
        // The chain's own times: the start-up sequence's StartApp splash never fills here, so it
        // does not cover the game (the start-up ads have tests of their own).
        platform::sandbox::SandboxSettings sandbox;
        sandbox.network(platform::sandbox::Network::StartApp).fillProbability = 0.0;
        platform::sandbox::Sandbox::configure(sandbox);
        server.serve("/probe", "ok");
        writeAsset(std::string(kGameId) + "LoadText.txt", encrypted("Waxing the ramps\nFilling the nitro tanks"));
    }
    // What each launch needs in its store and build list: the game identifier, the boot and the
    // scene it hands over to.
    void prepareLaunch() {
        engine::Prefs::setString("GameId", kGameId);
        engine::SceneManager::addToBuild(1, "Boot", scenes::buildBootScene);
        engine::SceneManager::addToBuild(4, "GUI", [](engine::Scene&) {});
    }

    void writeAsset(const std::string& name, const std::string& text) {
        std::ofstream(assetFolder() / name, std::ios::binary) << text;
    }
    void writeLocalConfiguration(ConfigDoc doc) {
        doc.set("AUR", server.url("/account.xml")).set("UR", server.url("/game.xml"));
        writeAsset(std::string(kGameId) + "UserDetails.xml", encrypted(doc.xml()));
    }
    // The online game document: a full local configuration plus the account's lists.
    ConfigDoc gameDocument() const {
        return ConfigDoc::local()
            .merge(ConfigDoc::account())
            .set("AUR", server.url("/account.xml"))
            .set("UR", server.url("/game.xml"));
    }

    // A working set-up: the local configuration and both documents of the chain on the server.
    void serveTheWholeChain() {
        writeLocalConfiguration(ConfigDoc::local());
        server.serve("/account.xml", encrypted(ConfigDoc::account().xml()));
        server.serve("/game.xml", encrypted(gameDocument().xml()));
    }

    void startBoot() {
        runtime().start(1);
        boot = engine::findComponent<Marquonlocal>();
        ASSERT_NE(boot, nullptr);
        boot->connectivityProbeUrl = server.url("/probe");
    }

    // Seconds since launch at which build index 4 was loaded; none when it was not.
    std::optional<double> menuLoadedAt() const {
        for (const auto& line : traceLines())
            if (line.find("\tscene\tload 4 GUI single") != std::string::npos) return std::stod(line);
        return std::nullopt;
    }
    double barSpeed() const {
        return engine::findObject("LoadingBar")->getComponent<engine::Animator>()->getFloat("Barspeed");
    }
    // The log lines among `wanted`, in the order they were written.
    std::vector<std::string> loggedAmong(const std::vector<std::string>& wanted) const {
        std::vector<std::string> found;
        for (const auto& line : logLines())
            if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) found.push_back(line);
        return found;
    }

    testing_support::CountingServer server;
    Marquonlocal* boot = nullptr;
};

TEST_F(BootTest, WithoutANetworkTheMenuFollowsAboutThreeSecondsAfterTheStart) {
    writeLocalConfiguration(ConfigDoc::local());
    platform::Device::setReachability(platform::Reachability::NotReachable);
    startBoot();
    stepReal(1.0);
    EXPECT_EQ(barSpeed(), 10.0);
    stepReal(4.0);
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 3.0, 0.15);
    EXPECT_EQ(server.requests("/account.xml"), 0);
    // The start-up sequence still brings the ad layer to life, with no start-up ad.
    EXPECT_NE(engine::findObject(adapters::kAdManagerName), nullptr);
    bool consentCheck = false;
    for (const auto& event : platform::Analytics::events())
        consentCheck |= event.service == "flurry" && event.name == "Consent Check";
    EXPECT_TRUE(consentCheck);
    const std::vector<std::string> story{"localadscomplete", "NET (((((((((((((((((((((((((    = False",
                                         "QRT SDK::Internet not Available. Dont Expect any ads.", "L", "loadnextscene"};
    EXPECT_EQ(loggedAmong(story), story);
}

TEST_F(BootTest, AnAccountAnswerWithSiteInfoCountsAsMissing) {
    writeLocalConfiguration(ConfigDoc::local());
    server.serve("/account.xml", "<html><div class=\"site-info\">Hosted</div></html>");
    startBoot();
    stepReal(5.0);
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 1);
    EXPECT_TRUE(logged("L"));
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 3.0, 0.2);
    EXPECT_EQ(server.requests("/game.xml"), 0);
}

TEST_F(BootTest, BothDocumentsWalkTheChainAndTheMenuFollowsTheBootTimer) {
    serveTheWholeChain();
    startBoot();
    stepReal(2.0);
    EXPECT_EQ(loggedAmong({"localadscomplete", "Acount type complete", "Globalxml type complete", "G"}),
              (std::vector<std::string>{"localadscomplete", "Acount type complete", "Globalxml type complete", "G"}));
    EXPECT_EQ(Marquonlocal::xmltype, XML::Global);
    EXPECT_EQ(MarquonAds::isadIDS_loadcounter, 2);
    EXPECT_FALSE(menuLoadedAt());
    stepReal(23.5);
    EXPECT_EQ(barSpeed(), 30.0);  // the boot timer has fired
    stepReal(1.5);
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 26.0, 0.1);
    EXPECT_NE(engine::findObject(adapters::kAdManagerName), nullptr) << "the ad manager outlives the boot";
    EXPECT_EQ(server.requests("/account.xml"), 1);
    EXPECT_EQ(server.requests("/game.xml"), 1);
}

TEST_F(BootTest, NativeAdsExtendTheStay) {
    serveTheWholeChain();
    startBoot();
    stepReal(1.0);
    boot->setnextscentimer(5.0);  // a native ad shown
    boot->setnextscentimer(8.0);  // a native ad loaded
    stepReal(38.5);
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 39.0, 0.1);
}

TEST_F(BootTest, AnOnlineGameDocumentThatCannotBeFetchedLeavesTheMoveToTheBootTimer) {
    writeLocalConfiguration(ConfigDoc::local());
    server.serve("/account.xml", encrypted(ConfigDoc::account().xml()));
    startBoot();
    stepReal(3.0);
    EXPECT_EQ(loggedAmong({"Acount type complete", "L"}), (std::vector<std::string>{"Acount type complete", "L"}));
    EXPECT_FALSE(menuLoadedAt());
    stepReal(25.0);
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 26.0, 0.1);
}

TEST_F(BootTest, AMissingLocalConfigurationDownloadsNothing) {
    startBoot();
    stepReal(27.0);
    EXPECT_TRUE(logged("filenotfound"));
    EXPECT_EQ(Marquonlocal::xmltype, XML::Local);
    EXPECT_EQ(server.requests("/account.xml"), 0);
    ASSERT_TRUE(menuLoadedAt());
    EXPECT_NEAR(*menuLoadedAt(), 26.0, 0.1);
}

TEST_F(BootTest, LoadingWordsSplitAtLineFeedsOnlyAndRotate) {
    writeAsset(std::string(kGameId) + "LoadText.txt", encrypted("Waxing the ramps\r\nFilling the nitro tanks\r\n"));
    startBoot();
    stepReal(1.5);
    EXPECT_EQ(boot->loading_Words, (std::vector<std::string>{"Waxing the ramps\r", "Filling the nitro tanks\r", ""}));
    const std::string shown = engine::Ui::textOf("LoadingText");
    EXPECT_TRUE(shown.ends_with("...")) << shown;
}

// Icons are pictures checked before they are written: a body that is no picture is never cached.
TEST_F(BootTest, TheChainCachesTheCrossPromotionIcons) {
    const std::string icon = engine::asText(*engine::encodePng(engine::Texture::blank(4, 4)));
    ConfigDoc account = ConfigDoc::account();
    account.set("PackageA", server.url("/promo/com.marquon.racer.png"));
    account.set("PackageB", server.url("/promo/com.marquon.bikes.png"));
    account.set("PackageC", server.url("/promo/com.marquon.trucks.png"));
    server.serve("/promo/com.marquon.racer.png", icon);
    server.serve("/promo/com.marquon.bikes.png", icon);
    server.serve("/promo/com.marquon.trucks.png", "\x89PNG fake icon bytes");
    ConfigDoc game = gameDocument();
    game.merge(account);
    writeLocalConfiguration(ConfigDoc::local());
    server.serve("/account.xml", encrypted(account.xml()));
    server.serve("/game.xml", encrypted(game.xml()));
    startBoot();
    stepReal(3.0);
    EXPECT_EQ(engine::Files::readText(engine::Folder::Data, "com.marquon.racer.png").value(), icon);
    EXPECT_EQ(engine::Files::readText(engine::Folder::Data, "com.marquon.bikes.png").value(), icon);
    // The third is no picture: the chain ends there, and nothing of it is written.
    EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.marquon.trucks.png"));
    bool refused = false;
    for (const auto& line : logLines()) refused |= line.starts_with("House icon refused (");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
}

// An online game document that turns backfill off ("no") after an account document turned it on:
// on Android the pre-cache stops at once; off Android it walks arrpackages, which still holds
// the account document's packages, and caches their icons.
TEST_F(BootTest, WithBackfillOffOnlyAndroidSkipsTheIcons) {
    for (const auto& [kind, cached] :
         {std::pair{engine::PlatformKind::Android, false}, std::pair{engine::PlatformKind::Desktop, true}}) {
        SCOPED_TRACE(kind == engine::PlatformKind::Android ? "android" : "desktop");
        restartRuntime(engine::RuntimeSettings{});
        prepareLaunch();
        platform::DeviceSettings device;
        device.platform = kind;
        platform::Device::configure(device);

        const std::string icon = "/promo/com.marquon.racer.png";
        ConfigDoc account = ConfigDoc::account();
        account.set("PackageA", server.url(icon));
        server.serve(icon, engine::asText(*engine::encodePng(engine::Texture::blank(4, 4))));
        writeLocalConfiguration(ConfigDoc::local());
        server.serve("/account.xml", encrypted(account.xml()));
        server.serve("/game.xml", encrypted(gameDocument().merge(account).set("BackFillEnabled", "no").xml()));
        const int before = server.requests(icon);
        startBoot();
        stepReal(3.0);
        ASSERT_TRUE(logged("G"));
        EXPECT_FALSE(MarquonAds::isBackFilledEnabled);
        EXPECT_EQ(server.requests(icon), before + (cached ? 1 : 0));
        EXPECT_EQ(engine::Files::exists(engine::Folder::Data, "com.marquon.racer.png"), cached);
    }
}

TEST_F(BootTest, ALaterVisitReadsNothingAndDoesNotMoveOn) {
    serveTheWholeChain();
    startBoot();
    stepReal(27.0);
    ASSERT_TRUE(menuLoadedAt());
    engine::SceneManager::load(1);
    stepFrames(1);
    engine::Log::clearCaptured();
    stepReal(30.0);
    EXPECT_FALSE(logged("localadscomplete"));
    EXPECT_FALSE(logged("loadnextscene"));
    EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
}

}  // namespace
