/*
 * Turns the object tree into a flat list of screen rectangles and answers pointer queries from
 * that list. elements() sets up a frame that covers the whole screen in canvas units, then place()
 * walks down from each root, handing every object's rectangle and scale on to its children. hit()
 * builds the list afresh and reads it backwards, so layout is never cached. What lasts between
 * calls is the screen size, which the callback given to ProcessState sets back to the reference
 * size.
 */
#include "engine/ui_layout.h"

#include <cmath>

#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace engine {

namespace {
const CanvasSettings kCanvas;

struct LayoutState {
    Vec2 screen = kCanvas.referenceSize;
};

LayoutState& state() {
    static LayoutState s;
    return s;
}

const bool registered = ProcessState::add([] { state() = LayoutState{}; });

bool hasUi(const Object& object) {
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        if (dynamic_cast<const Text*>(c) || dynamic_cast<const Image*>(c) || dynamic_cast<const RawImage*>(c) ||
            dynamic_cast<const Button*>(c) || dynamic_cast<const Slider*>(c))
            return true;
    }
    return false;
}

// Text is left out on purpose: an object with only a label is listed by elements() but cannot be
// hit.
bool takesPointer(const Object& object) {
    auto enabled = [](const Component* c) { return c && c->enabled(); };
    return enabled(object.getComponent<Image>()) || enabled(object.getComponent<RawImage>()) ||
           enabled(object.getComponent<Button>()) || enabled(object.getComponent<Slider>());
}

// Maps a parent's own units to screen pixels: screen = offset + scale * local.
struct Frame {
    Vec2 offset{0.0};
    Vec2 scale{1.0};
    Vec2 min{0.0};  // the parent's rectangle in its own units
    Vec2 max{0.0};
};

// An object without a RectTransform passes its parent's frame on unchanged, its own transform
// scale included in what is ignored. Each element is added before its children, so children and
// later siblings are drawn on top.
void place(Object& object, const Frame& parent, std::vector<UiElement>& out) {
    Vec2 min = parent.min;
    Vec2 max = parent.max;
    Frame own = parent;
    if (const auto* rect = object.getComponent<RectTransform>()) {
        const Vec2 span = parent.max - parent.min;
        const Vec2 anchorLow = parent.min + rect->anchorMin * span;
        const Vec2 anchorHigh = parent.min + rect->anchorMax * span;
        // The size adds to the anchor span. With a parent 1280 wide, anchors 0 and 1 and size -40,
        // the width is 1240; with pivot 0.5 and no anchored position it runs from 20 to 1260.
        const Vec2 size = anchorHigh - anchorLow + rect->size;
        const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rect->pivot + rect->anchoredPosition;
        min = pivotAt - size * rect->pivot;
        max = min + size;
        // The transform's scale works about the pivot.
        const Vec3 scale = object.transform().localScale();
        const Vec2 s(scale.x, scale.y);
        // Keeps the pivot where it was: with pivot 100, scale 2 and an identity parent the offset
        // is -100, so 100 stays at 100 while 110 moves to 120.
        own.offset = parent.offset + parent.scale * (pivotAt - pivotAt * s);
        own.scale = parent.scale * s;
    }
    own.min = min;
    own.max = max;
    if (hasUi(object)) {
        const Vec2 a = own.offset + own.scale * min;
        const Vec2 b = own.offset + own.scale * max;
        // A negative scale swaps the corners, and ScreenBox::contains() needs min below max.
        out.push_back({&object, {glm::min(a, b), glm::max(a, b)}, glm::abs(own.scale)});
    }
    for (Object* child : object.children())
        if (child->activeInHierarchy() && !child->isDestroyed()) place(*child, own, out);
}
}  // namespace

// At least one pixel each way keeps the canvas scale above zero, since elements() divides by it.
void UiLayout::setScreenSize(Vec2 pixels) { state().screen = glm::max(pixels, Vec2(1.0)); }
Vec2 UiLayout::screenSize() { return state().screen; }

double UiLayout::canvasScale() { return canvasScaleFor(state().screen); }

double UiLayout::canvasScaleFor(Vec2 pixels) {
    const Vec2 ratio = glm::max(pixels, Vec2(1.0)) / kCanvas.referenceSize;
    // A 2560 x 720 screen has ratios 2 and 1, so the scale is about 1.414 and the canvas about
    // 1810 x 509 units.
    return std::sqrt(ratio.x * ratio.y);
}

std::vector<UiElement> UiLayout::elements() {
    const double scale = canvasScale();
    Frame canvas;
    canvas.scale = Vec2(scale);
    canvas.max = state().screen / scale;
    std::vector<UiElement> out;
    for (Object* object : activeObjects())
        if (!object->parent() && !object->isDestroyed()) place(*object, canvas, out);
    return out;
}

std::optional<UiHit> UiLayout::hit(Vec2 point) {
    const std::vector<UiElement> all = elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!it->box.contains(point) || !takesPointer(*it->object)) continue;
        UiHit hit{*it};
        // Climbs to the nearest object with an enabled button or slider, so an image inside a
        // button clicks that button. With none found, the hit is still returned and covers what
        // lies behind it.
        for (Object* at = it->object; at && !hit.button && !hit.slider; at = at->parent()) {
            if (auto* button = at->getComponent<Button>(); button && button->enabled()) hit.button = button;
            if (auto* slider = at->getComponent<Slider>(); slider && slider->enabled()) hit.slider = slider;
        }
        return hit;
    }
    return std::nullopt;
}

}  // namespace engine
