// Sprite: a rectangle of a shared texture placed in the world or the UI, as the UI model's image
// component holds it.
//
// The rectangle is in texture pixels with the origin at the texture's top-left corner and y
// growing downwards, like the texture's rows. The pivot is the point of the rectangle that sits at
// the sprite's position, as fractions of its size: (0, 0) the top-left corner, (0.5, 0.5) the
// centre, (1, 1) the bottom-right corner. Pixels per unit give the size in world units.
//
//     engine::Sprite icon = engine::Sprite::whole(texture, {0.5, 0.5}, 128.0);
//     engine::Vec2 size = icon.sizeInUnits();          // 512 x 512 pixels -> 4 x 4 units
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

struct PixelRect {
    int x = 0;       // pixels from the texture's left edge
    int y = 0;       // pixels from the texture's top edge
    int width = 0;   // pixels, >= 0
    int height = 0;  // pixels, >= 0
};

struct Sprite {
    std::shared_ptr<const Texture> texture;  // empty for no picture
    PixelRect rect;                          // inside the texture
    Vec2 pivot{0.5, 0.5};                    // fractions of the rectangle, each 0..1
    double pixelsPerUnit = 100.0;            // > 0

    // A sprite of the whole texture (an empty texture gives an empty rectangle).
    static Sprite whole(std::shared_ptr<const Texture> texture, Vec2 pivot, double pixelsPerUnit) {
        PixelRect rect;
        if (texture) rect = {0, 0, texture->width, texture->height};
        return Sprite{std::move(texture), rect, pivot, pixelsPerUnit};
    }

    // The rectangle's size in world units.
    Vec2 sizeInUnits() const { return Vec2(rect.width, rect.height) / pixelsPerUnit; }
};

}  // namespace engine
