/*
 * Builds screen parts from smaller steps: a panel or a text creates its object, has place give it
 * a rectangle, then adds what it draws, and a button is a panel with a text child over its face.
 * No state is kept between calls; callers adjust or bind a part through the pointer they get back.
 */
#include "scenes/ui_parts.h"

#include <algorithm>

namespace scenes::ui {

namespace {
// Width of a capital letter of the UI font, in font sizes.
constexpr double kLabelCharWidth = 0.7;
}  // namespace

// Adds a rectangle without looking for an existing one, so the object should not have one yet.
// Both anchors are the same point, so the size does not stretch with the parent.
void place(engine::Object* object, Box box) {
    auto* rect = object->addComponent<engine::RectTransform>();
    rect->setAnchors(box.anchor, box.anchor);
    rect->anchoredPosition = box.centre;
    rect->size = box.size;
}

void alongBottom(engine::Object* object, double height, double y) {
    auto* rect = object->getComponent<engine::RectTransform>();
    if (!rect) rect = object->addComponent<engine::RectTransform>();
    // The anchors span the parent's width, so a width of 0 below means exactly as wide as the
    // parent.
    rect->setAnchors({0.0, 0.0}, {1.0, 0.0});
    rect->size = {0.0, height};
    rect->anchoredPosition = {0.0, y};
}

engine::Object* canvas(const char* name) {
    engine::Object* root = engine::createObject(name);
    root->addComponent<engine::RectTransform>()->stretchToParent();
    return root;
}

engine::Object* panel(const char* name, engine::Object* parent, Box box, engine::Color color) {
    engine::Object* object = engine::createObject(name, parent);
    place(object, box);
    object->addComponent<engine::Image>()->color = color;
    return object;
}

engine::Text* text(const char* name, engine::Object* parent, Box box, std::string content, int fontSize,
                   engine::Color color) {
    engine::Object* object = engine::createObject(name, parent);
    place(object, box);
    auto* label = object->addComponent<engine::Text>();
    label->text = std::move(content);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

engine::Button* button(const char* name, engine::Object* parent, Box box, std::string label, engine::Color color) {
    engine::Object* object = panel(name, parent, box, color);
    // As tall as the face allows, but narrow enough that the label stays on one line.
    const double fitting = box.size.x * 0.85 / (kLabelCharWidth * double(std::max<std::size_t>(label.size(), 1)));
    // For "RESUME" on a 300 x 70 face the height gives 31.5 and the width 255 / 4.2 = 60.7, so the
    // size is 31; 20 characters would get 18.
    const int size = int(std::min(box.size.y * 0.45, fitting));
    engine::Text* face = text("Label", object, {{0.0, 0.0}, box.size}, std::move(label), size);
    face->alignment = engine::TextAnchor::MiddleCenter;
    return object->addComponent<engine::Button>();
}

}  // namespace scenes::ui
