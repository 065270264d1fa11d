// The cross-promotion icons of the menu and gameplay screens: each shows a listed app's icon
// inside the screen, on top where a player taps it, and the tap opens that app's store page.
#include <gtest/gtest.h>

#include <string>

#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "platform/device.h"
#include "promo/mini_add_icon.h"
#include "scenes/build_list.h"
#include "sdk/marquon_ads.h"
#include "tests/support/headless_test.h"

namespace {

class CrossPromotionIconsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Cached icons: no request is needed to show them.
        const engine::Bytes icon = *engine::encodePng(engine::Texture::blank(4, 4));
        for (const char* app : {"com.i.one", "com.i.two"}) {
            ASSERT_TRUE(engine::Files::writeBytes(std::string(app) + ".png", icon));
            MarquonAds::arlist.push_back(std::string("http://127.0.0.1:9/promo/") + app + ".png");
        }
        MarquonAds::isBackFilledEnabled = true;
        scenes::addBuildList();
    }

    // The icon that is on screen now; fails the test unless there is exactly one.
    static MiniADdIcon_script* iconOnScreen() {
        MiniADdIcon_script* found = nullptr;
        for (auto* icon : engine::findComponents<MiniADdIcon_script>()) {
            if (!icon->object().activeInHierarchy()) continue;
            EXPECT_EQ(found, nullptr) << "two icons on screen";
            found = icon;
        }
        return found;
    }

    // The icon shows a picture whole on the screen, on screens from 4:3 to 21:9, and a tap at its
    // centre opens its app's page.
    static void expectShownAndTappable(MiniADdIcon_script* icon) {
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->object().getComponent<engine::Image>();
        EXPECT_TRUE(image->enabled() && image->sprite);
        for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}, engine::Vec2{800, 600},
                                          engine::Vec2{1920, 1080}, engine::Vec2{2560, 1080}}) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            engine::UiLayout::setScreenSize(screen);
            std::optional<engine::ScreenBox> box;
            for (const engine::UiElement& e : engine::UiLayout::elements())
                if (e.object == &icon->object()) box = e.box;
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->min.x >= 0 && box->min.y >= 0 && box->max.x <= screen.x && box->max.y <= screen.y);
            const auto hit = engine::UiLayout::hit((box->min + box->max) * 0.5);
            ASSERT_TRUE(hit && hit->button);
            EXPECT_EQ(&hit->button->object(), &icon->object());
            if (screen.x == 1280) {
                hit->button->click();
                EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=" + icon->tempaddpackage);
            }
        }
        engine::UiLayout::setScreenSize({1280, 720});
    }
};

TEST_F(CrossPromotionIconsTest, TheMenuShowsOneIconAtItsRightEdge) {
    runtime().start(4);
    stepReal(1.0);
    expectShownAndTappable(iconOnScreen());
}

TEST_F(CrossPromotionIconsTest, TheGarageAndThePausePanelEachShowAnIcon) {
    runtime().start(5);
    stepReal(1.0);
    MiniADdIcon_script* garage = iconOnScreen();
    expectShownAndTappable(garage);

    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
    ASSERT_TRUE(engine::Ui::press("game_start"));
    stepReal(1.0);
    ASSERT_TRUE(engine::Ui::press("OnPause"));
    stepReal(1.0);
    MiniADdIcon_script* pause = iconOnScreen();
    EXPECT_NE(pause, garage);
    expectShownAndTappable(pause);
}

}  // namespace
