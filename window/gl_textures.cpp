/*
 * Uploads an engine texture on its first lookup and returns the same GL name while that texture
 * lives. Entries are keyed by address and hold weak references, so an expired one found by a
 * lookup is deleted and uploaded afresh, and the sweep removes the rest. The GL context must be
 * current throughout.
 */
#include "window/gl_textures.h"

#include <epoxy/gl.h>

namespace window {

namespace {
unsigned upload(const engine::Texture& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = texture.filter == engine::TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrap == engine::TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Rows of 4-byte pixels always meet this alignment, so tightly packed data is read without
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    return name;
}
}  // namespace

GlTextures::~GlTextures() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
}

unsigned GlTextures::get(const std::shared_ptr<const engine::Texture>& texture) {
    if (!texture || texture->empty()) return 0;
    auto found = entries_.find(texture.get());
    if (found != entries_.end() && !found->second.source.expired()) return found->second.name;
    if (found != entries_.end()) {
        glDeleteTextures(1, &found->second.name);
        entries_.erase(found);
    }
    const unsigned name = upload(*texture);
    entries_.emplace(texture.get(), Entry{texture, name});
    return name;
}

void GlTextures::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace window
