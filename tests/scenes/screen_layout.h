// Checks of a screen's layout on screens of several shapes, for the scene tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace testing_support {

// Every button a player can reach (one that a panel on top does not cover) lies whole on the
// screen and clear of the other reachable buttons, on screens from 4:3 to 21:9; `state` names
// the screen in failures.
inline void expectButtonsOnScreenAndApart(const char* state) {
    for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}, engine::Vec2{800, 600},
                                      engine::Vec2{1920, 1080}, engine::Vec2{2560, 1080}}) {
        engine::UiLayout::setScreenSize(screen);
        std::vector<engine::UiElement> buttons;
        for (const engine::UiElement& e : engine::UiLayout::elements()) {
            const auto* button = e.object->getComponent<engine::Button>();
            const auto hit = engine::UiLayout::hit((e.box.min + e.box.max) * 0.5);
            if (button && hit && hit->button == button) buttons.push_back(e);
        }
        ASSERT_FALSE(buttons.empty()) << state;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const engine::ScreenBox& a = buttons[i].box;
            EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= screen.x && a.max.y <= screen.y)
                << state << " " << screen.x << "x" << screen.y << ": " << buttons[i].object->name()
                << " leaves the screen";
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::ScreenBox& b = buttons[j].box;
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                EXPECT_TRUE(apart) << state << " " << screen.x << "x" << screen.y << ": " << buttons[i].object->name()
                                   << " overlaps " << buttons[j].object->name();
            }
        }
    }
    engine::UiLayout::setScreenSize({1280, 720});
}

}  // namespace testing_support
