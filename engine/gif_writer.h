// GIF writing: palette-indexed full-canvas frames into an animated GIF file (giflib's encoder).
//
// For pictures the program makes itself (the demo's house ads, fixtures of tests and benchmarks),
// not for re-encoding outside pictures. Every frame covers the whole canvas and replaces the one
// before it; the file loops for ever unless loopCount says otherwise.
//
//     engine::GifPicture picture{.width = 64, .height = 64, .palette = {{0, 0, 0}, {255, 0, 0}}};
//     picture.frames.push_back({std::vector<std::uint8_t>(64 * 64, 1), 0.1});
//     auto bytes = engine::encodeGif(picture);
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"

namespace engine {

struct GifWriterFrame {
    std::vector<std::uint8_t> indices;  // width * height palette indices, row 0 at the top
    double delaySeconds = 0.1;          // stored in hundredths
};

struct GifPicture {
    int width = 0;                                     // pixels, 1..65535
    int height = 0;                                    // pixels, 1..65535
    std::vector<std::array<std::uint8_t, 3>> palette;  // RGB, 1..256 colours
    std::vector<GifWriterFrame> frames;                // at least one
    int loopCount = 0;                                 // 0 loops for ever
};

// Encodes the picture; fails for empty or inconsistent input (an index past the palette included).
Result<Bytes> encodeGif(const GifPicture& picture);

}  // namespace engine
