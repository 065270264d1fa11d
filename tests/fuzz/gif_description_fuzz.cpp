// Fuzz target: any text as a GIF cache description. It must refuse or parse without a fault; a
// parsed description must stay within the limits it was read with, and the text the cache writes
// for it must parse back to the same description.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "promo/my_gif_manager.h"

namespace {
bool sameDescription(const promo::GifDescription& a, const promo::GifDescription& b) {
    return a.name == b.name && a.id == b.id && a.count == b.count && a.width == b.width && a.height == b.height &&
           a.delays == b.delays;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so the fuzzer reaches the budget checks with short inputs.
    engine::GifLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    limits.maxPixels = 256 * 256;
    limits.maxFrames = 200;
    limits.maxDecodedBytes = std::size_t(4) << 20;
    const auto description =
        promo::parseGifDescription(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!description) return 0;

    const promo::GifDescription& d = *description;
    if (d.count < 1 || d.count > limits.maxFrames) __builtin_trap();
    if (d.delays.size() != std::size_t(d.count)) __builtin_trap();
    if (d.width < 1 || d.width > limits.maxWidth || d.height < 1 || d.height > limits.maxHeight) __builtin_trap();
    if (std::size_t(d.width) * std::size_t(d.height) > limits.maxPixels) __builtin_trap();
    if (std::size_t(d.width) * std::size_t(d.height) * 4 * std::size_t(d.count) > limits.maxDecodedBytes)
        __builtin_trap();
    for (const double delay : d.delays)
        if (!(delay >= 0.0)) __builtin_trap();

    // The writer's form of the same GIF (frames without pixels: only the delays are written).
    std::vector<engine::GifFrame> frames;
    for (const double delay : d.delays) frames.push_back({nullptr, delay});
    const MyGifManager gif(d.name, d.id, std::move(frames), d.count, d.width, d.height);
    const auto back = promo::parseGifDescription(gif.descriptionText(), limits);
    if (!back || !sameDescription(*back, d)) __builtin_trap();
    return 0;
}
