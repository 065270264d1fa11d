// GlTextures: the GL textures of the engine's textures, uploaded the first time they are drawn.
//
// Engine textures are immutable once shared, so each is uploaded once and kept while it lives;
// a texture whose last owner let go is deleted at the next sweep (once per frame), which also
// keeps a new texture at a freed address from reusing the old picture.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/texture.h"

namespace window {

class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL name of the texture; 0 for an empty one.
    unsigned get(const std::shared_ptr<const engine::Texture>& texture);
    // Deletes the GL textures of engine textures that are gone.
    void sweep();

private:
    struct Entry {
        std::weak_ptr<const engine::Texture> source;
        unsigned name = 0;
    };
    std::unordered_map<const engine::Texture*, Entry> entries_;
};

}  // namespace window
