// A portrait window (720 x 1280, a phone held upright): the game plays in a band of the narrowest
// shape its layout is made for, across the middle, with black bars above and below; no button of
// the menu, the level page, the garage or the driving panel runs into another or out of the band,
// and the mouse clicks them where they are drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/window/window_test.h"

namespace {

using platform::sandbox::AdScreen;
using window_testing::Rgb;

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kBand = 480;                       // 720 / 1.5
constexpr int kBandTop = (kHeight - kBand) / 2;  // 400

class PortraitWindowTest : public window_testing::GameInWindowTest {
protected:
    window::WindowSettings windowSettings() const override { return {.width = kWidth, .height = kHeight}; }

    // Every clickable button on the screen, by name, in window pixels from the top-left.
    static std::vector<std::pair<std::string, SDL_Rect>> buttons() {
        std::vector<std::pair<std::string, SDL_Rect>> out;
        const double height = engine::UiLayout::screenSize().y;
        for (const engine::UiElement& element : engine::UiLayout::elements()) {
            const auto* button = element.object->getComponent<engine::Button>();
            if (!button || !button->isActiveAndEnabled()) continue;
            const engine::ScreenBox& b = element.box;
            out.push_back(
                {element.object->name(),
                 {int(b.min.x), kBandTop + int(height - b.max.y), int(b.max.x - b.min.x), int(b.max.y - b.min.y)}});
        }
        return out;
    }
    // No two buttons overlap, and each lies inside the band.
    static void expectApart(const char* screen) {
        const auto all = buttons();
        ASSERT_FALSE(all.empty()) << screen;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const SDL_Rect& a = all[i].second;
            EXPECT_GE(a.x, 0) << screen << ": " << all[i].first;
            EXPECT_LE(a.x + a.w, kWidth) << screen << ": " << all[i].first;
            EXPECT_GE(a.y, kBandTop) << screen << ": " << all[i].first;
            EXPECT_LE(a.y + a.h, kBandTop + kBand) << screen << ": " << all[i].first;
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(SDL_HasIntersection(&a, &all[j].second))
                    << screen << ": " << all[i].first << " and " << all[j].first;
        }
    }
    void clickOn(const char* name) {
        for (const auto& [found, box] : buttons())
            if (found == name) return click(box.x + box.w / 2, box.y + box.h / 2);
        FAIL() << name << " is not on the screen";
    }
    static bool black(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }
};

TEST_F(PortraitWindowTest, TheGamePlaysInABandAcrossTheMiddleWithNothingOverlapped) {
    engine::Prefs::setInt("tip", 1);  // the tip was shown on an earlier launch
    runtime().start(0);
    ASSERT_TRUE(stepUntil([] { return sceneIs("GUI"); }, 60.0));
    stepFrames(2);
    if (engine::findObject("DailyRewardPanel")) {
        ASSERT_TRUE(engine::Ui::press("CloseDailyRewardPanel"));
    }
    ASSERT_FALSE(engine::findObject("DailyRewardPanel"));
    EXPECT_EQ(engine::UiLayout::screenSize(), engine::Vec2(kWidth, kBand));

    const engine::Texture menu = screenshot("portrait_menu");
    ASSERT_EQ(menu.height, kHeight);
    EXPECT_EQ(count(menu, 0, 0, kWidth, kBandTop - 2, black), kWidth * (kBandTop - 2)) << "the bar above";
    EXPECT_EQ(count(menu, 0, kBandTop + kBand + 2, kWidth, kHeight, black), kWidth * (kBandTop - 2)) << "below";
    EXPECT_LT(count(menu, 0, kBandTop + 2, kWidth, kBandTop + kBand - 2, black), kWidth * kBand / 2) << "the menu";
    expectApart("menu");

    clickOn("Play");
    stepFrames(2);
    screenshot("portrait_levels");
    expectApart("level page");
    ASSERT_TRUE(engine::Ui::press("LevelSelection", 0));
    ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay") || AdScreen::fullScreen().has_value(); }, 30.0));
    if (AdScreen::fullScreen()) AdScreen::close();
    ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay"); }, 30.0));
    stepFrames(2);
    screenshot("portrait_garage");
    expectApart("garage");

    clickOn("Select");  // DRIVE, clicked where it is drawn
    stepFrames(2);
    ASSERT_TRUE(engine::findObject("RcPanel")) << "the click reached DRIVE";
    screenshot("portrait_drive");
    expectApart("driving panel");
}

}  // namespace
