// UI parts: the panels, texts and buttons the game's screens are put together from.
//
// Each part is placed by a Box: its centre relative to a point of its parent (its centre unless
// the box names a corner or an edge) and its size, in units of the 1280 x 720 canvas (x right,
// y up). A button has a face colour and a label text
// child named "Label"; the caller binds it to its operation.
//
//     engine::Object* pause = ui::panel("PausePanel", canvas, {{0, 0}, {520, 420}}, ui::kPanel);
//     ui::button("Resume", pause, {{0, 120}, {300, 70}}, "RESUME")->bind("OnResume", [play] { play->OnResume(); });
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace scenes::ui {

struct Box {
    engine::Vec2 centre{0.0};  // canvas units from the anchor
    engine::Vec2 size{100.0};  // canvas units
    // The point of the parent that `centre` is measured from, as fractions of its size (0, 0 the
    // bottom-left corner); a part held to a corner stays there whatever the screen's shape.
    engine::Vec2 anchor{0.5, 0.5};
};

inline constexpr engine::Vec2 kBottomLeft{0.0, 0.0};
inline constexpr engine::Vec2 kBottomRight{1.0, 0.0};
inline constexpr engine::Vec2 kTopLeft{0.0, 1.0};
inline constexpr engine::Vec2 kTopRight{1.0, 1.0};
inline constexpr engine::Vec2 kBottom{0.5, 0.0};
inline constexpr engine::Vec2 kTop{0.5, 1.0};
inline constexpr engine::Vec2 kLeft{0.0, 0.5};
inline constexpr engine::Vec2 kRight{1.0, 0.5};

inline constexpr engine::Color kPanel{0.08f, 0.10f, 0.16f, 0.92f};
inline constexpr engine::Color kButton{0.95f, 0.55f, 0.10f, 1.0f};
inline constexpr engine::Color kQuiet{0.25f, 0.30f, 0.40f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Gives an object its rectangle.
void place(engine::Object* object, Box box);
// Gives an object the full width of its parent, `height` units tall, its centre `y` units above
// the parent's bottom edge.
void alongBottom(engine::Object* object, double height, double y);
// The whole canvas: a root for a screen's parts.
engine::Object* canvas(const char* name);
// A coloured rectangle.
engine::Object* panel(const char* name, engine::Object* parent, Box box, engine::Color color);
// A text centred in its box.
engine::Text* text(const char* name, engine::Object* parent, Box box, std::string content, int fontSize,
                   engine::Color color = kWhite);
// A button with a face of `color` and a centred label.
engine::Button* button(const char* name, engine::Object* parent, Box box, std::string label,
                       engine::Color color = kButton);

}  // namespace scenes::ui
