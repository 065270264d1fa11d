// Fuzz target: any bytes through the GIF decoder. It must refuse or decode without a fault, and a
// decoded animation must be well formed.
#include <cstddef>
#include <cstdint>

#include "engine/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the defaults keep each run fast; the checks are the same.
    engine::GifLimits limits;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxPixels = 512 * 512;
    limits.maxFrames = 200;
    limits.maxDecodedBytes = std::size_t(16) << 20;

    auto gif = engine::decodeGif(engine::ByteView(data, size), limits);
    if (!gif) return 0;
    if (gif->width <= 0 || gif->height <= 0 || gif->frames.empty()) __builtin_trap();
    if (int(gif->frames.size()) > limits.maxFrames) __builtin_trap();
    for (const engine::GifFrame& frame : gif->frames) {
        const engine::Texture& texture = *frame.texture;
        if (texture.width != gif->width || texture.height != gif->height) __builtin_trap();
        if (texture.pixels.size() != texture.stride() * std::size_t(texture.height)) __builtin_trap();
        if (frame.delaySeconds < 0.0) __builtin_trap();
    }
    return 0;
}
