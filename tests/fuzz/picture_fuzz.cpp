// Fuzz target: any bytes through the PNG/JPEG decoder. It must refuse or decode without a fault;
// a decoded picture must survive a PNG round trip unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the defaults keep each run fast; the checks are the same.
    engine::PictureLimits limits;
    limits.maxWidth = 2048;
    limits.maxHeight = 2048;
    limits.maxPixels = 1024 * 1024;

    auto texture = engine::decodePicture(engine::ByteView(data, size), limits);
    if (!texture) return 0;
    const engine::Texture& picture = **texture;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > limits.maxWidth ||
        picture.height > limits.maxHeight) {
        __builtin_trap();
    }
    if (picture.pixels.size() != picture.stride() * std::size_t(picture.height)) __builtin_trap();

    auto png = engine::encodePng(picture, {.compressionLevel = 0});
    if (!png) __builtin_trap();
    auto again = engine::decodePicture(*png, limits);
    if (!again || (*again)->pixels != picture.pixels) __builtin_trap();
    return 0;
}
