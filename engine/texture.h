// Texture: a picture in memory, as the renderer and the UI model's raw image take it.
//
// Pixels are RGBA, 8 bits per channel, not premultiplied, stored row by row with row 0 at the top
// of the picture (the order of PNG, JPEG and GIF files); pixel (x, y) starts at byte
// 4 * (y * width + x). Textures are shared as std::shared_ptr<const Texture> once made, so one
// decoded picture can back many sprites and be handed between threads without copies.
//
//     auto texture = std::make_shared<engine::Texture>(engine::Texture::blank(32, 32));
//     texture->pixels[0] = 255;                        // red of the top-left pixel
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// How the renderer samples a texture between pixels.
enum class TextureFilter {
    Bilinear,  // smooth; the default for photos and icons
    Point,     // nearest pixel; for pixel art and GIF frames
};

// What the renderer samples outside 0..1 texture coordinates.
enum class TextureWrap {
    Repeat,
    Clamp,  // the edge pixels continue
};

struct Texture {
    int width = 0;                     // pixels, >= 0
    int height = 0;                    // pixels, >= 0
    std::vector<std::uint8_t> pixels;  // RGBA8, width * height * 4 bytes, row 0 at the top
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;

    // A texture of the given size with every pixel transparent black.
    static Texture blank(int width, int height) {
        Texture texture;
        texture.width = width;
        texture.height = height;
        texture.pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        return texture;
    }

    bool empty() const { return width == 0 || height == 0; }
    // Bytes of one row.
    std::size_t stride() const { return std::size_t(width) * 4; }
    std::uint8_t* pixel(int x, int y) { return pixels.data() + std::size_t(y) * stride() + std::size_t(x) * 4; }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + std::size_t(y) * stride() + std::size_t(x) * 4;
    }
};

}  // namespace engine
