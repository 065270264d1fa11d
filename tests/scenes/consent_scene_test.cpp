// The consent screen (build index 0) and the menu's privacy and withdrawal panels: "ConsentAd"
// absent, 1 and 0 after a withdrawal, ticking and confirming, the skip on a later launch, the
// pictures and the privacy text from the asset folder, and their failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "boot/ads_consent_first_controller.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "platform/analytics.h"
#include "scenes/build_list.h"
#include "sdk/a_game_utils.h"
#include "sdk/build_settings.h"
#include "sdk/string_cipher.h"
#include "tests/support/headless_test.h"

namespace {

// Fills an asset folder, opens the consent screen or the menu, presses their buttons and checks
// the panels, labels, log, analytics events and the stored ConsentAd value. This text is the
// reference throughout: it is written encrypted, and the labels must show it again in plain form.
// Tests prepare files and stored values before the scene starts, then step frames before they
// look. A later launch is played by freshLaunch, after which the scenes have to be registered
// again while ConsentAd carries over.
constexpr const char* kPolicy = "Privacy policy\n\nThe game shows ads.";

// SetUp registers the scenes but writes no assets, so each test chooses which files exist; the
// test of missing files depends on that.
class ConsentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scenes::addBuildList();
    }

    // The asset folder holds the consent pictures, the panels' pictures and the encrypted text.
    void writeAssets() {
        for (const char* name : {"ConsentS1.jpg", "ConsentS2.jpg", "PrivacyPanel.jpg", "WithDrawpanel.jpg"})
            writePicture(name);
        // Encrypting here means that a label equal to kPolicy shows the text was decrypted, not
        // just copied from the file.
        writeAsset("UserContent.txt", StringCipher::Encrypt(kPolicy, AGameUtils::Cipher_Passwords));
    }
    // The bytes are PNG although the names end in .jpg, so the picture checks hold only if loading
    // does not rely on the extension.
    void writePicture(const std::string& name) {
        const auto png = engine::encodePng(engine::Texture::blank(8, 8));
        ASSERT_TRUE(png);
        writeAsset(name, std::string(png->begin(), png->end()));
    }
    void writeAsset(const std::string& name, const std::string& bytes) {
        // The game id goes in front of the name: ConsentS1.jpg is stored as stuntcarConsentS1.jpg.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a scene reads it.
        std::ofstream(assetFolder() / (std::string(sdk::build::kGameId) + name), std::ios::binary) << bytes;
    }

    void launch() {
        runtime().start(0);
        stepFrames(3);
    }
    static std::string sceneName() { return engine::SceneManager::activeScene()->name(); }
    // The tests take a failed search as hidden: ConsentTick is not found before the tick and is
    // found after it.
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }
    // An object that is hidden or has no image counts as having no picture, and so does an image
    // that is switched off or has no sprite.
    static bool hasPicture(const char* name) {
        const engine::Object* object = engine::findObject(name);
        const auto* image = object ? object->getComponent<engine::Image>() : nullptr;
        return image && image->enabled() && image->sprite;
    }
    static int flurryEvents(const std::string& name) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : platform::Analytics::events()) n += e.service == "flurry" && e.name == name;
        return n;
    }
    // Opens the menu from the boot's hand-over, as a run does.
    void openMenu() {
        engine::SceneManager::load("GUI");
        stepFrames(3);
    }
};

// The optional keeps a key that was never written apart from a stored 0; both must lead to the
// question.
struct StoredConsent {
    const char* name;
    std::optional<int> consentAd;  // none: the key was never written
    bool asks;
};

class ConsentOnLaunchTest : public ConsentTest, public ::testing::WithParamInterface<StoredConsent> {};

TEST_P(ConsentOnLaunchTest, TheScreenAsksUnlessConsentWasGiven) {
    writeAssets();
    // Written before start, because the first frame already acts on it.
    if (GetParam().consentAd) engine::Prefs::setInt("ConsentAd", *GetParam().consentAd);
    runtime().start(0);
    stepFrames(1);
    if (!GetParam().asks) {
        EXPECT_EQ(sceneName(), "Boot") << "the first frame opens the boot";
        return;
    }
    stepFrames(5);
    EXPECT_EQ(sceneName(), "Consent");
    EXPECT_TRUE(shown("ConsentUntick") && hasPicture("ConsentUntick"));
    EXPECT_FALSE(shown("ConsentTick"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), kPolicy);
    EXPECT_FALSE(engine::Ui::press("On_consentokbutton")) << "no confirming before the tick";
}

INSTANTIATE_TEST_SUITE_P(Stored, ConsentOnLaunchTest,
                         ::testing::Values(StoredConsent{"absent", std::nullopt, true},
                                           StoredConsent{"given", 1, false}, StoredConsent{"withdrawn", 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConsentTest, TickUntickAndConfirmOpenTheBootAndTheNextLaunchSkipsTheScreen) {
    writeAssets();
    launch();
    ASSERT_TRUE(engine::Ui::press("On_tickbutton"));
    EXPECT_TRUE(shown("ConsentTick") && !shown("ConsentUntick"));
    EXPECT_TRUE(hasPicture("ConsentTick"));
    ASSERT_TRUE(engine::Ui::press("On_Untickbutton"));
    EXPECT_TRUE(!shown("ConsentTick") && shown("ConsentUntick"));
    ASSERT_TRUE(engine::Ui::press("On_tickbutton"));
    ASSERT_TRUE(engine::Ui::press("On_consentokbutton"));
    // Checked before any frame is stepped: the press itself stores the consent, while the change
    // of scene takes a frame more.
    EXPECT_EQ(engine::Prefs::getInt("ConsentAd"), 1);
    stepFrames(1);
    EXPECT_EQ(sceneName(), "Boot");

    freshLaunch();
    scenes::addBuildList();
    runtime().start(0);
    stepFrames(1);
    EXPECT_EQ(sceneName(), "Boot");
}

TEST_F(ConsentTest, ReturningToTheConsentSceneInTheSameRunDoesNotSkipIt) {
    writeAssets();
    engine::Prefs::setInt("ConsentAd", 1);
    runtime().start(0);
    stepFrames(2);
    ASSERT_EQ(sceneName(), "Boot");
    // The skip belongs to the start of a run. Coming back to index 0 later must show the screen
    // even though ConsentAd is still 1.
    engine::SceneManager::load(0);
    stepFrames(5);
    EXPECT_EQ(sceneName(), "Consent");
    EXPECT_FALSE(shown("ConsentUntick")) << "the unticked panel shows only while ConsentAd is 0";
    // The panel is hidden, so the path on the controller is what shows that the picture was still
    // looked up.
    EXPECT_TRUE(engine::findComponent<AdsConsentFirstController>()->imagePath1.ends_with("stuntcarConsentS1.jpg"));
}

TEST_F(ConsentTest, MissingPicturesAndTextOnlyPrintFileNotFound) {
    launch();
    EXPECT_EQ(sceneName(), "Consent");
    EXPECT_FALSE(shown("ConsentUntick")) << "a panel without its picture stays as it was";
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), "");
    int notFound = 0;
    // Only the consent screen's own files count here; the two menu panels' pictures are not looked
    // for until the menu opens.
    for (const std::string& line : logLines()) notFound += line.starts_with("filenotfound");
    EXPECT_EQ(notFound, 3) << "two pictures and the text";
}

TEST_F(ConsentTest, ATextThatDoesNotDecryptShowsEmptyLabels) {
    writeAssets();
    // This replaces the good text and leaves the pictures intact, so the text alone fails.
    writeAsset("UserContent.txt", "not a sealed text");
    launch();
    EXPECT_TRUE(shown("ConsentUntick"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), "");
}

TEST_F(ConsentTest, TheMenuConsentsAndWithdrawsAndAWithdrawalAsksAgainOnTheNextLaunch) {
    writeAssets();
    launch();
    ASSERT_TRUE(engine::Ui::press("On_tickbutton"));
    ASSERT_TRUE(engine::Ui::press("On_consentokbutton"));
    openMenu();
    EXPECT_TRUE(logged((assetFolder() / "stuntcarPrivacyPanel.jpg").string()));
    EXPECT_TRUE(logged((assetFolder() / "stuntcarWithDrawpanel.jpg").string()));
    EXPECT_FALSE(shown("PrivacyPopup"));

    ASSERT_TRUE(engine::Ui::press("OnPrivacyClick"));
    EXPECT_TRUE(logged("cliked"));
    EXPECT_TRUE(shown("PrivacyPanel") && hasPicture("PrivacyPanel"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), kPolicy);
    ASSERT_TRUE(engine::Ui::press("On_consentokMainbutton"));
    EXPECT_EQ(engine::Prefs::getInt("ConsentAd"), 1);
    // ConsentAd was already 1 from the first screen, so this event is the better proof that the
    // menu's button did its work.
    EXPECT_EQ(flurryEvents("Main Menu Consent Check"), 1);
    EXPECT_TRUE(logged("PrivacyEnd"));
    EXPECT_FALSE(shown("PrivacyPopup"));

    // Confirming closed the popup, so it has to be opened again to reach the withdrawal.
    ASSERT_TRUE(engine::Ui::press("OnPrivacyClick"));
    ASSERT_TRUE(engine::Ui::press("OpenWithdraw"));
    EXPECT_TRUE(shown("WithdrawPanel") && hasPicture("WithdrawPanel"));
    ASSERT_TRUE(engine::Ui::press("On_withdraw"));
    EXPECT_EQ(engine::Prefs::getInt("ConsentAd"), 0);
    EXPECT_EQ(flurryEvents("Main Menu Consent UnCheck"), 1);
    EXPECT_FALSE(shown("WithdrawPopup") || shown("PrivacyPopup"));

    freshLaunch();
    scenes::addBuildList();
    launch();
    EXPECT_EQ(sceneName(), "Consent");
    EXPECT_TRUE(shown("ConsentUntick"));
}

TEST_F(ConsentTest, TheMenuFillsItsLabelsFromTheTextReadBeforeWithoutReadingTheFileAgain) {
    writeAssets();
    launch();
    ASSERT_TRUE(engine::Ui::press("On_tickbutton"));
    ASSERT_TRUE(engine::Ui::press("On_consentokbutton"));
    // With the file gone, any second read would log filenotfound, which the last check rules out.
    std::filesystem::remove(assetFolder() / "stuntcarUserContent.txt");
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnPrivacyClick"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), kPolicy);
    // Loading the menu a second time shows that the text outlives the scene that displayed it.
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnPrivacyClick"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), kPolicy);
    EXPECT_FALSE(logged("filenotfound"));
}

TEST_F(ConsentTest, WithConsentFromAnEarlierRunTheMenuReadsTheTextItself) {
    writeAssets();
    engine::Prefs::setInt("ConsentAd", 1);
    // The stored consent skips the consent screen, so unlike in the test above nothing has read
    // the text before the menu opens.
    runtime().start(0);
    stepFrames(2);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnPrivacyClick"));
    EXPECT_EQ(engine::Ui::textOf("PrivacyText"), kPolicy);
}

}  // namespace
