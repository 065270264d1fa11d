// The UI rectangle model: anchors, pivot, anchored position and size on the 1280 x 720 canvas
// scaled to the screen; what a pointer hits; Escape as the back button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec2;
using testing_support::HeadlessTest;

// Builds rectangles as objects on the canvas and reads back where the layout puts them, in screen
// pixels. The tests look boxes up by object name, so a name must be unique within a test.
class UiLayoutTest : public HeadlessTest {
protected:
    // An object with an image (so it is laid out) and the given rectangle.
    engine::RectTransform* box(const char* name, engine::Object* parent = nullptr) {
        engine::Object* object = engine::createObject(name, parent);
        object->addComponent<engine::Image>();
        // Left as it is, the rectangle is anchored and pivoted at the centre of its parent: a size
        // of 400 x 300 on the reference screen gives 440..840 x 210..510.
        return object->addComponent<engine::RectTransform>();
    }

    engine::ScreenBox boxOf(const char* name) {
        // Asks for the layout anew on each call, so a changed rectangle or scale shows at once,
        // without stepping a frame.
        for (const auto& element : engine::UiLayout::elements())
            if (element.object->name() == name) return element.box;
        // Marks the test as failed but lets it run on; the empty box is only there to have
        // something to return.
        ADD_FAILURE() << name << " is not laid out";
        return {};
    }
};

struct Placement {
    const char* name;
    // The size is added to the span between the anchors. Stretched from 0 to 1 with -40, the width
    // is 1280 - 40 = 1240, centred as 20..1260. The position moves the pivot away from the anchor:
    // corner 1280 with -10 gives a right edge at 1270.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 screen;                // screen size in pixels
    Vec2 expectMin, expectMax;  // pixels from the bottom-left
};

TEST_F(UiLayoutTest, RectanglesFollowTheirAnchorsOnEveryScreenSize) {
    // On 2560 x 1440 the scale is 2, so 400 x 300 becomes 800 x 600 around (1280, 720). In the
    // wide case the scale is 1.22474: 100 units are 122.474 pixels, and half of that, 61.237, lies
    // on each side of the middle height 360.
    const std::vector<Placement> cases = {
        {"centred", {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {400, 300}, {1280, 720}, {440, 210}, {840, 510}},
        {"centred, twice the reference",
         {0.5, 0.5},
         {0.5, 0.5},
         {0.5, 0.5},
         {0, 0},
         {400, 300},
         {2560, 1440},
         {880, 420},
         {1680, 1020}},
        {"top-right corner, 10 in",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {60, 60},
         {1280, 720},
         {1210, 650},
         {1270, 710}},
        {"bottom strip, stretched", {0, 0}, {1, 0}, {0.5, 0}, {0, 0}, {0, 100}, {1280, 720}, {0, 0}, {1280, 100}},
        {"margins of 20 all round", {0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {-40, -40}, {1280, 720}, {20, 20}, {1260, 700}},
        // A wider screen of the same height: scale sqrt(1.5 * 1) and the canvas widens.
        {"right edge of a wide screen",
         {1, 0.5},
         {1, 0.5},
         {1, 0.5},
         {0, 0},
         {100, 100},
         {1920, 720},
         {1920 - 122.474, 298.762},
         {1920, 421.237}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        engine::UiLayout::setScreenSize(c.screen);
        auto* rect = box(c.name);
        rect->setAnchors(c.anchorMin, c.anchorMax);
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.position;
        rect->size = c.size;
        const engine::ScreenBox placed = boxOf(c.name);
        // The expected values are written to three decimals, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(placed.min.x, c.expectMin.x, 1e-3);
        EXPECT_NEAR(placed.min.y, c.expectMin.y, 1e-3);
        EXPECT_NEAR(placed.max.x, c.expectMax.x, 1e-3);
        EXPECT_NEAR(placed.max.y, c.expectMax.y, 1e-3);
        engine::destroy(&rect->object());
        stepFrames(1);
    }
}

TEST_F(UiLayoutTest, ChildrenSitInTheirParentAndScaleWithItAboutItsPivot) {
    auto* panel = box("Panel");
    panel->size = {400, 300};  // 440..840 x 210..510
    auto* close = box("Close", &panel->object());
    // Both anchors and the pivot at (1, 1) tie the button's top-right corner to the panel's, (840,
    // 510). With 50 x 50 its lower left corner is (790, 460).
    close->setAnchors({1, 1}, {1, 1});
    close->pivot = {1, 1};
    close->size = {50, 50};
    engine::Object* label = engine::createObject("Label", &panel->object());  // no rectangle: fills the panel
    label->addComponent<engine::Text>();

    EXPECT_EQ(boxOf("Close").min, Vec2(790, 460));
    EXPECT_EQ(boxOf("Label").min, Vec2(440, 210));
    EXPECT_EQ(boxOf("Label").max, Vec2(840, 510));

    panel->object().transform().setLocalScale({0.5, 0.5, 1});  // about the panel's centre, (640, 360)
    // Half of 400 x 300 is 200 x 150 around (640, 360), which gives 540..740 x 285..435.
    EXPECT_EQ(boxOf("Panel").min, Vec2(540, 285));
    EXPECT_EQ(boxOf("Close").max, Vec2(740, 435));
    // The child shrinks as well: 25 x 25 pixels, still in the panel's corner (740, 435).
    EXPECT_EQ(boxOf("Close").min, Vec2(715, 410));

    // Drawing order: the panel before its children, in the children's order.
    std::vector<std::string> order;
    for (const auto& element : engine::UiLayout::elements()) order.push_back(element.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Close", "Label"}));
}

TEST_F(UiLayoutTest, APointerHitsTheTopPictureAndTheButtonItBelongsTo) {
    auto* under = box("Under");
    under->size = {200, 200};  // 540..740 x 260..460
    int underClicks = 0;
    under->object().addComponent<engine::Button>()->bind("under", [&] { ++underClicks; });

    auto* cover = box("Cover");  // a picture over the left half of it
    // The pivot in the middle of the right edge sits on the screen's centre, so the picture
    // reaches from there to the left.
    cover->pivot = {1, 0.5};
    cover->size = {100, 200};  // 540..640

    engine::Object* caption = engine::createObject("Caption", &under->object());  // text passes the pointer on
    caption->addComponent<engine::Text>()->text = "Go";

    auto* knob = box("Knob", &under->object());  // a picture on the button takes its clicks
    knob->size = {20, 20};
    // Puts the knob into the button's top-right corner, at 720..740 x 440..460.
    knob->setAnchors({1, 1}, {1, 1});
    knob->pivot = {1, 1};

    // Outside all the boxes; the result is empty.
    EXPECT_FALSE(engine::UiLayout::hit({100, 100}));
    // This point lies in both Cover and Under. Cover was made later and is on top; with no button
    // on it or above it in the tree, it takes the pointer and the button below gets nothing.
    const auto onCover = engine::UiLayout::hit({600, 300});
    ASSERT_TRUE(onCover);
    EXPECT_EQ(onCover->element.object->name(), "Cover");
    EXPECT_EQ(onCover->button, nullptr);

    // Right of Cover and inside the caption, which fills the button for lack of a rectangle. The
    // text is passed over, so the picture under it is hit.
    const auto onCaption = engine::UiLayout::hit({700, 360});
    ASSERT_TRUE(onCaption);
    EXPECT_EQ(onCaption->element.object->name(), "Under");
    ASSERT_NE(onCaption->button, nullptr);
    EXPECT_EQ(onCaption->button->operation(), "under");

    // Inside the knob. It has no button itself, so the one of its parent is found, while the
    // element reported is still the knob.
    const auto onKnob = engine::UiLayout::hit({735, 455});
    ASSERT_TRUE(onKnob);
    EXPECT_EQ(onKnob->element.object->name(), "Knob");
    EXPECT_EQ(onKnob->button, onCaption->button);
}

TEST_F(UiLayoutTest, EscapePressesTheBackButtonOfThePanelOnTop) {
    std::vector<std::string> pressed;
    // Later calls lie on top of earlier ones. The handler copies the name pointer, since the
    // parameter is gone when the button is pressed; pressed is held by reference and must outlive
    // the presses.
    auto backButton = [&](const char* name, bool interactable) {
        auto* button = box(name)->object().addComponent<engine::Button>();
        button->backButton = true;
        button->interactable = interactable;
        button->bind(name, [&pressed, name] { pressed.push_back(name); });
        return button;
    };
    backButton("MenuBack", true);
    engine::Object* dialog = &backButton("DialogBack", true)->object();
    // Lies above the dialog's button but is not interactable, so Escape must pass it over.
    // "Plain", higher still, is passed over because it is not marked as a back button.
    backButton("Disabled", false);
    box("Plain")->object().addComponent<engine::Button>()->bind("Plain", [&] { pressed.push_back("Plain"); });

    auto pressEscape = [&] {
        engine::Input::setKey(engine::Key::Escape, true);
        stepFrames(1);
        // Released, with a frame of its own, so that the next call counts as a new press and not
        // as a key still held.
        engine::Input::setKey(engine::Key::Escape, false);
        stepFrames(1);
    };
    pressEscape();
    // With the dialog off, the next usable back button down is the menu's, so the second press
    // goes there.
    dialog->setActive(false);
    pressEscape();
    EXPECT_EQ(pressed, (std::vector<std::string>{"DialogBack", "MenuBack"}));
}

}  // namespace
