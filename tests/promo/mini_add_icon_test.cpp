// The cross-promotion icon against a loopback server: drawing, caching, the slide of the next icon
// in real time, the close button's return in game time, and refused cache files.
#include <gtest/gtest.h>

#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "platform/device.h"
#include "promo/mini_add_icon.h"
#include "sdk/marquon_ads.h"
#include "tests/support/counting_server.h"
#include "tests/support/headless_test.h"

namespace {

// The icon code decodes what it fetches, so the server has to hand out a genuine PNG; a blank
// picture of 4 by 4 is enough.
std::string pngIcon() { return engine::asText(*engine::encodePng(engine::Texture::blank(4, 4))); }

class MiniAdIconTest : public testing_support::HeadlessTest {
protected:
    // Build index 0 must be registered before the runtime starts with it. The scene is empty: each
    // test fills the icon list first and places the icon itself.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Menu", [](engine::Scene&) {});
        runtime().start(0);
        MarquonAds::isBackFilledEnabled = true;
    }
    // The file name without .png serves as the app's package name: com.i.one.png leads to the
    // store link for com.i.one. Entries are appended to the static list, so repeated calls add up.
    void listIcons(const std::vector<std::string>& apps) {
        for (const auto& app : apps) {
            server.serve("/promo/" + app + ".png", pngIcon());
            MarquonAds::arlist.push_back(server.url("/promo/" + app + ".png"));
        }
    }
    // Keeps the component for iconX() and shown(), which dereference it, so this has to be called
    // before either of them, and again after a fresh launch.
    MiniADdIcon_script* placeIcon(bool rotate = true) {
        icon = promo::addMiniAdIcon(nullptr, {0, 1}, {20, -20}, 150.0, rotate)->getComponent<MiniADdIcon_script>();
        return icon;
    }
    // Zero is the resting place; the offset turns negative while a slide is under way.
    double iconX() const { return icon->object().getComponent<engine::RectTransform>()->anchoredPosition.x; }
    // All three conditions are needed: an active object may still have its image disabled or hold
    // no sprite yet.
    bool shown() const {
        const auto* image = icon->object().getComponent<engine::Image>();
        return icon->object().activeInHierarchy() && image->enabled() && image->sprite;
    }

    // Every test gets a new fixture and with it a new server, so request counts start at zero.
    testing_support::CountingServer server;
    MiniADdIcon_script* icon = nullptr;
};

TEST_F(MiniAdIconTest, WithOneUrlTheIconSlidesOntoItselfEveryCycleAndIsFetchedOnce) {
    listIcons({"com.i.one"});
    placeIcon();
    stepReal(1.0);
    EXPECT_TRUE(shown());
    EXPECT_EQ(icon->miniicon_url, "market://details?id=com.i.one");
    // Slides start 4 s after the draw and then every 2 s pause plus a 0.75 s slide.
    int slides = 0;
    // Remembers whether the icon was off its place in the previous frame, so a slide lasting many
    // frames is counted once, when it starts.
    bool away = false;
    for (double t = 0; t < 9.0; t += 1.0 / 60) {
        stepFrames(1);
        const bool moved = iconX() < -1.0;
        if (moved && !away) ++slides;
        away = moved;
    }
    // If the icon is drawn at once, the loop covers seconds 1 to 10 after the draw, and slides
    // start at 4, 6.75 and 9.5: three. The upper limit leaves room for one more.
    EXPECT_GE(slides, 3);
    EXPECT_LE(slides, 4);
    EXPECT_EQ(icon->tempaddpackage, "com.i.one");
    EXPECT_EQ(server.requests("/promo/com.i.one.png"), 1);
    ASSERT_TRUE(engine::Ui::press("OnMiniaddicon"));
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.i.one");
}

TEST_F(MiniAdIconTest, ItRotatesWhilePausedAndReturnsElevenSecondsOfGameTimeAfterTheClose) {
    listIcons({"com.i.one", "com.i.two", "com.i.three"});
    placeIcon();
    // At this scale 30 s of real time make 0.003 s of game time, so slides go on while the return
    // timer hardly moves.
    engine::Time::setTimeScale(0.0001);
    stepReal(1.0);
    const std::string first = icon->tempaddpackage;
    // Without a first app the comparison after the slide would prove nothing.
    ASSERT_NE(first, "");
    stepReal(4.0);  // the first slide, 4 s of real time after the draw, brings another app
    EXPECT_NE(icon->tempaddpackage, first);
    EXPECT_TRUE(shown());

    ASSERT_TRUE(engine::Ui::press("OnCrossbtn"));
    EXPECT_FALSE(icon->object().activeSelf());
    stepReal(30.0);  // paused: game time stands nearly still
    EXPECT_FALSE(icon->object().activeSelf());
    engine::Time::setTimeScale(1.0);
    // 10.5 s is still short of the 11 s delay; the further second below makes 11.5 and passes it.
    stepScaled(10.5);
    EXPECT_FALSE(icon->object().activeSelf());
    stepScaled(1.0);
    EXPECT_TRUE(icon->object().activeSelf());
    stepReal(1.0);
    EXPECT_TRUE(shown());
}

TEST_F(MiniAdIconTest, ACachedIconIsShownWithoutARequestAndAnIconWithoutAChildNeverSlides) {
    listIcons({"com.i.one", "com.i.two"});
    // Both icons are put in the data folder under their package names, so whichever is picked
    // first needs no request.
    ASSERT_TRUE(engine::Files::writeBytes("com.i.one.png", engine::asBytes(pngIcon())));
    ASSERT_TRUE(engine::Files::writeBytes("com.i.two.png", engine::asBytes(pngIcon())));
    placeIcon(false);
    // Ten seconds of frames at 60 a second go well past the 4 s after which a rotating icon starts
    // to slide. Comparing exactly with zero is right, since nothing may move it at all.
    for (int i = 0; i < 10 * 60; ++i) {
        stepFrames(1);
        ASSERT_EQ(iconX(), 0.0);
    }
    EXPECT_TRUE(shown());
    EXPECT_FALSE(icon->switchadicon);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(MiniAdIconTest, ACachedIconThatDoesNotDecodeIsDeletedAndAFailedFetchHidesTheIcon) {
    MarquonAds::arlist = {server.url("/promo/com.i.one.png")};
    // The file exists under the name the icon looks for but holds no picture, so the lookup
    // succeeds and the decoding fails.
    ASSERT_TRUE(engine::Files::writeBytes("com.i.one.png", engine::asBytes("not a picture")));
    placeIcon(false);
    stepReal(1.0);
    EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.i.one.png"));
    EXPECT_FALSE(shown());

    // The second half needs a launch without the first half's state, so the steps of SetUp are
    // repeated by hand.
    freshLaunch();
    engine::SceneManager::addToBuild(0, "Menu", [](engine::Scene&) {});
    runtime().start(0);
    MarquonAds::isBackFilledEnabled = true;
    MarquonAds::arlist = {server.url("/promo/com.i.one.png")};  // not served: 404
    placeIcon(false);
    stepReal(1.0);
    EXPECT_FALSE(icon->object().activeSelf());
    EXPECT_TRUE(logged("this run"));
}

// %2F is an encoded slash, so the name would decode to ../prefs, one folder up.
TEST_F(MiniAdIconTest, AnIconWhosePackageCouldLeaveTheDataFolderIsHiddenWithoutARequest) {
    // The picture is really served, so the zero count below shows that it was never asked for.
    server.serve("/promo/..%2Fprefs.png", pngIcon());
    MarquonAds::arlist = {server.url("/promo/..%2Fprefs.png")};
    placeIcon(false);
    stepReal(1.0);
    EXPECT_FALSE(icon->object().activeSelf());
    EXPECT_TRUE(logged("House ad refused: unsafe product name \"..%2Fprefs\""));
    EXPECT_EQ(server.totalRequests(), 0);
}

}  // namespace
