/*
 * Turns laid-out UI elements into ImGui draw commands, keeping nothing from one call to the next.
 * For each element, draw() flips its rectangle to top-left pixels and finds the button that
 * governs its look, then adds picture, plain face, slider, text and focus outline in that order,
 * so later ones lie on top. The look is a colour and alpha factor that pictures, faces and texts
 * multiply in. Text is wrapped, cut to its line limit and then placed line by line.
 */
#include "window/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "window/gl_textures.h"
#include "window/ui_fonts.h"

namespace window {

namespace {
struct Box {
    ImVec2 min, max;  // ImGui pixels, top-left origin
};

// `tint` scales only red, green and blue, `alpha` only the opacity, so a pressed button darkens
// without turning see-through.
ImU32 rgba(engine::Color c, float tint = 1.0f, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * tint, c.g * tint, c.b * tint, c.a * alpha));
}

// The tint a button gives its picture: as Unity-style colour blocks do, darker when pressed.
struct ButtonLook {
    float tint = 1.0f;
    float alpha = 1.0f;
};

ButtonLook lookOf(const engine::Button* button, const PointerState& pointer) {
    if (!button) return {};
    // The order sets the priority: a disabled button stays grey under the pointer, and a pressed
    // one, usually hovered too, takes the darker tint.
    if (!button->interactable) return {0.6f, 0.5f};
    if (button == pointer.pressed) return {0.75f, 1.0f};
    if (button == pointer.hovered) return {0.92f, 1.0f};
    return {};
}

void drawSprite(ImDrawList& list, GlTextures& textures, const engine::Image& image, Box box, ButtonLook look) {
    const double fill = std::clamp(image.fillAmount, 0.0, 1.0);
    ImVec2 max = box.max;
    // The fill runs from the left edge: a 200 pixel wide box at 0.25 draws 50 pixels.
    max.x = box.min.x + float((box.max.x - box.min.x) * fill);
    const engine::Sprite* sprite = image.sprite.get();
    const unsigned name = sprite ? textures.get(sprite->texture) : 0;
    // Without a sprite, or with no GL texture for it, the image becomes a plain rectangle of its
    // colour, still cut to its fill.
    if (!name) {
        list.AddRectFilled(box.min, max, rgba(image.color, look.tint, look.alpha));
        return;
    }
    const float w = float(sprite->texture->width), h = float(sprite->texture->height);
    const ImVec2 uv0(float(sprite->rect.x) / w, float(sprite->rect.y) / h);
    // The right texture edge shrinks by the same fraction as the box, so a partial picture is cut
    // off, not squeezed. A 64 texel sprite at x 128 of a 256 texel texture, filled to 0.25, spans
    // u from 0.5 to 144 / 256 = 0.5625.
    const ImVec2 uv1((float(sprite->rect.x) + float(sprite->rect.width) * float(fill)) / w,
                     float(sprite->rect.y + sprite->rect.height) / h);
    list.AddImage(ImTextureID(std::uintptr_t(name)), box.min, max, uv0, uv1, rgba(image.color, look.tint, look.alpha));
}

void drawButtonFace(ImDrawList& list, Box box, ButtonLook look) {
    const engine::Color face{0.93f, 0.93f, 0.95f, 1.0f};
    const engine::Color edge{0.45f, 0.45f, 0.5f, 1.0f};
    list.AddRectFilled(box.min, box.max, rgba(face, look.tint, look.alpha), 6.0f);
    list.AddRect(box.min, box.max, rgba(edge, look.tint, look.alpha), 6.0f, 0, 2.0f);
}

void drawSlider(ImDrawList& list, const engine::Slider& slider, Box box) {
    const float mid = (box.min.y + box.max.y) * 0.5f;
    const float height = box.max.y - box.min.y;
    const float track = std::max(4.0f, height * 0.3f);
    // The knob's centre travels the full width of the box, so at either end half the knob stands
    // outside it.
    const float x = box.min.x + (box.max.x - box.min.x) * float(slider.normalizedValue());
    const float alpha = slider.interactable ? 1.0f : 0.5f;
    list.AddRectFilled({box.min.x, mid - track / 2}, {box.max.x, mid + track / 2},
                       rgba({0.25f, 0.25f, 0.3f, 1}, 1, alpha), track / 2);
    list.AddRectFilled({box.min.x, mid - track / 2}, {x, mid + track / 2}, rgba({0.2f, 0.6f, 1.0f, 1}, 1, alpha),
                       track / 2);
    list.AddCircleFilled({x, mid}, std::max(6.0f, height * 0.45f), rgba({1, 1, 1, 1}, 1, alpha));
}

// Breaks `text` into lines no wider than `width` (at '\n' and between words).
std::vector<std::string_view> wrapLines(const ImFont& font, float size, std::string_view text, float width) {
    // The lines are views into `text`, not copies, so its characters must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        while (!paragraph.empty()) {
            const char* begin = paragraph.data();
            // ImGui wants the scale relative to the bake: 20 pixel text drawn from the 26 pixel
            // bake measures at 20 / 26.
            const char* stop = font.CalcWordWrapPositionA(size / font.FontSize, begin, begin + paragraph.size(), width);
            // Without this step a width too small for one character would loop forever.
            if (stop == begin) stop = begin + 1;  // at least one character per line
            lines.emplace_back(begin, std::size_t(stop - begin));
            paragraph.remove_prefix(std::size_t(stop - begin));
            while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
        }
        // Compares positions because `paragraph` is already used up here. A closing newline counts
        // too: "a\n" gives "a" and a blank line.
        if (end == start) lines.emplace_back();
        start = end + 1;
    }
    return lines;
}

void drawText(ImDrawList& list, const UiFonts& fonts, const engine::Text& text, Box box, double scale,
              ButtonLook look) {
    if (text.text.empty()) return;
    const float size = float(text.fontSize * scale);
    if (size < 1.0f) return;
    ImFont* font = fonts.pick(size);
    const float width = box.max.x - box.min.x;
    // A box narrower than the font size wraps at the font size instead, so it may be overrun.
    std::vector<std::string_view> lines = wrapLines(*font, size, text.text.str(), std::max(width, size));
    std::string shortened;  // the last line shown of a text cut to maxLines, with its "..."
    // A `maxLines` of 0 or less means no limit.
    if (text.maxLines > 0 && lines.size() > std::size_t(text.maxLines)) {
        lines.resize(std::size_t(text.maxLines));
        std::string_view last = lines.back();
        // Each try leaves its candidate in `shortened`, so when the loop stops on a fit the string
        // to draw is already there.
        const auto fits = [&](std::string_view line) {
            shortened = std::string(line) + "...";
            return font->CalcTextSizeA(size, FLT_MAX, 0.0f, shortened.data(), shortened.data() + shortened.size()).x <=
                   width;
        };
        // Whole UTF-8 characters come off the end until the line and its dots fit.
        while (!last.empty() && !fits(last)) {
            while (!last.empty() && (static_cast<unsigned char>(last.back()) & 0xC0) == 0x80) last.remove_suffix(1);
            // The loop above took the continuation bytes (10xxxxxx); this takes the character's
            // first byte. For a two-byte C3 A9, A9 goes there and C3 here.
            if (!last.empty()) last.remove_suffix(1);
            while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
        }
        // Reached when not even one character fits beside the dots, or the last line was blank;
        // the dots are then drawn even if wider than the box.
        if (last.empty()) shortened = "...";
        lines.back() = shortened;
    }
    // The alignment counts row by row, three to a row: 5 gives column 2 and row 1, right and
    // middle.
    const int column = int(text.alignment) % 3;  // left, centre, right
    const int row = int(text.alignment) / 3;     // upper, middle, lower
    const float lineHeight = size * 1.15f;
    const float total = lineHeight * float(lines.size());
    float y = box.min.y;
    // The block is placed as a whole: three lines of size 20 take 69 pixels, so in a box 100 high
    // they start 15.5 below its top. A block taller than the box overruns both edges equally here,
    // and the top edge when aligned low.
    if (row == 1) y = (box.min.y + box.max.y - total) * 0.5f;
    if (row == 2) y = box.max.y - total;
    const ImU32 color = rgba(text.color, look.tint, look.alpha);
    for (std::string_view line : lines) {
        // A blank line only moves down: ImGui reads an empty range with no data as a C string.
        if (line.empty()) {
            y += lineHeight;
            continue;
        }
        // Measured line by line, since centred and right-aligned lines each start at their own x.
        const float lineWidth = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
        float x = box.min.x;
        if (column == 1) x = (box.min.x + box.max.x - lineWidth) * 0.5f;
        if (column == 2) x = box.max.x - lineWidth;
        list.AddText(font, size, {x, y}, color, line.data(), line.data() + line.size());
        y += lineHeight;
    }
}

template <typename T>
const T* enabledComponent(const engine::Object& object) {
    // A disabled component counts as missing, so callers test only for null.
    const T* component = object.getComponent<T>();
    return component && component->enabled() ? component : nullptr;
}

// The button whose look a picture or text takes: on the object itself or on its parent (a
// button's caption is its child).
const engine::Button* owningButton(const engine::Object& object) {
    // The object's own button wins; a disabled one falls through to the direct parent, and no
    // higher ancestor is asked.
    if (auto* own = enabledComponent<engine::Button>(object)) return own;
    return object.parent() ? enabledComponent<engine::Button>(*object.parent()) : nullptr;
}
}  // namespace

void UiRenderer::draw(ImDrawList& list, const std::vector<engine::UiElement>& elements, double screenHeight,
                      const PointerState& pointer) {
    for (const engine::UiElement& element : elements) {
        const engine::Object& object = *element.object;
        // The flip swaps the vertical edges: on a 1080 high screen, a box from y 100 to 200 runs
        // from 880 down to 980.
        const Box box{{float(element.box.min.x), float(screenHeight - element.box.max.y)},
                      {float(element.box.max.x), float(screenHeight - element.box.min.y)}};
        const engine::Button* button = owningButton(object);
        const ButtonLook look = lookOf(button, pointer);
        const auto* image = enabledComponent<engine::Image>(object);
        if (image) drawSprite(list, textures_, *image, box, look);
        const auto* raw = enabledComponent<engine::RawImage>(object);
        if (raw) {
            // Unlike an Image, a RawImage without a GL texture draws nothing, yet it still keeps
            // the plain face below away.
            if (const unsigned name = textures_.get(raw->texture))
                list.AddImage(ImTextureID(std::uintptr_t(name)), box.min, box.max, {0, 0}, {1, 1},
                              rgba(raw->color, look.tint, look.alpha));
        }
        // Asks for the object's own button, not `button`, or a caption would paint a face of its
        // own over its parent's.
        if (!image && !raw && enabledComponent<engine::Button>(object)) drawButtonFace(list, box, look);
        if (const auto* slider = enabledComponent<engine::Slider>(object)) drawSlider(list, *slider, box);
        if (const auto* text = enabledComponent<engine::Text>(object))
            drawText(list, fonts_, *text, box, element.scale.y, look);
        // The null test matters: without a focus, each object lacking a button would match null
        // and be outlined.
        if (pointer.focused && object.getComponent<engine::Button>() == pointer.focused) {
            // The outline scales with the layout but stays at least 3 pixels thick, and is pushed
            // out by its own thickness to leave the element uncovered.
            const float width = float(std::max(3.0, 4.0 * element.scale.y));
            list.AddRect({box.min.x - width, box.min.y - width}, {box.max.x + width, box.max.y + width},
                         IM_COL32(255, 255, 255, 255), 6.0f, 0, width);
        }
    }
}

}  // namespace window
