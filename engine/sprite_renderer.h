// SpriteRenderer: shows a sprite in the world on its object, as a flat picture in the object's XY
// plane facing -Z (towards a camera looking along the object's forward axis).
//
// The picture is the sprite's size in units (its pixels over pixels per unit) with the sprite's
// pivot at the object's position; Mesh::quad builds that rectangle. Disabling the component
// hides the picture and leaves the object as it is.
//
//     auto* picture = pickup->addComponent<engine::SpriteRenderer>();
//     picture->sprite = engine::Sprite::whole(texture, {0.5, 0.5}, 100.0);
#pragma once

#include "engine/color.h"
#include "engine/component.h"
#include "engine/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color;  // multiplies the picture
};

}  // namespace engine
