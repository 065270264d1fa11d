#include "scenes/ui_parts.h"

namespace scenes::ui {

void place(engine::Object* object, Box box) {
    auto* rect = object->addComponent<engine::RectTransform>();
    rect->anchoredPosition = box.centre;
    rect->size = box.size;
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
    return label;
}

engine::Button* button(const char* name, engine::Object* parent, Box box, std::string label, engine::Color color) {
    engine::Object* object = panel(name, parent, box, color);
    text("Label", object, {{0.0, 0.0}, box.size}, std::move(label), int(box.size.y * 0.45));
    return object->addComponent<engine::Button>();
}

}  // namespace scenes::ui
