#include "engine/picture.h"

#include <png.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace engine {
namespace {

bool isPng(ByteView bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

bool isJpeg(ByteView bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown error";
}

// libpng reports errors through a callback that must not return; it jumps back to the setjmp in
// writePng with the message kept here.
struct PngWriteState {
    Bytes* out = nullptr;
    char error[128] = {};
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        state->out->insert(state->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) png_error(png, "out of memory");
}

void onPngFlush(png_structp) {}

// Only trivially destructible locals live here: a libpng error jumps out past them.
bool writePng(const Texture& texture, int level, PngWriteState& state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(state.error, sizeof state.error, "cannot start the PNG encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!state.error[0]) std::snprintf(state.error, sizeof state.error, "cannot start the PNG encoder");
        return false;
    }
    png_set_write_fn(png, &state, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, png_uint_32(texture.width), png_uint_32(texture.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    for (int y = 0; y < texture.height; ++y) png_write_row(png, texture.pixel(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Result<std::shared_ptr<Texture>> decodePicture(ByteView bytes, const PictureLimits& limits) {
    if (!isPng(bytes) && !isJpeg(bytes)) return fail("not a PNG or JPEG picture");
    if (bytes.size() > std::size_t(INT_MAX)) return fail("picture file too large");
    const int length = int(bytes.size());

    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return fail("picture header unreadable: " + stbReason());
    }
    if (width <= 0 || height <= 0) return fail("picture has no pixels");
    if (width > limits.maxWidth || height > limits.maxHeight ||
        std::size_t(width) * std::size_t(height) > limits.maxPixels) {
        return fail("picture too large: " + sizeText(width, height) + " (limit " +
                    sizeText(limits.maxWidth, limits.maxHeight) + ", " + std::to_string(limits.maxPixels) +
                    " pixels)");
    }

    int decodedWidth = 0, decodedHeight = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &decodedWidth, &decodedHeight, &channels, 4);
    if (!pixels) return fail("picture data damaged: " + stbReason());
    // The header was checked against the limits; a decoder that disagrees with it is not trusted.
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(pixels);
        return fail("picture size changed while decoding");
    }
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return texture;
}

Result<Bytes> encodePng(const Texture& texture, const PngSettings& settings) {
    if (texture.empty()) return fail("cannot encode an empty texture as PNG");
    STUNT_CHECK(texture.width > 0 && texture.height > 0);
    STUNT_CHECK(texture.pixels.size() == texture.stride() * std::size_t(texture.height));

    Bytes out;
    PngWriteState state;
    state.out = &out;
    if (!writePng(texture, std::clamp(settings.compressionLevel, 0, 9), state)) {
        return fail(std::string("PNG encoding failed: ") + state.error);
    }
    return out;
}

}  // namespace engine
