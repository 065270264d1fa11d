// Pictures: PNG and JPEG bytes into textures, and textures into PNG bytes.
//
// Pictures come from downloads, so the decoders are libpng and libjpeg-turbo, made for hostile
// input; plain PNGs (8 bits, not interlaced: engine/plain_png.h) take a faster reader of our own
// that hands any file it finds wrong to libpng. Decoding takes the picture's own size (a texture decoded into takes
// whatever size the file has) and refuses anything over the limits from the file's header alone, before any pixel
// memory is taken, so a hostile file that declares a huge size costs nothing; a progressive JPEG is also stopped once
// its scans pass a limit, so a file of thousands of empty scans costs little time. Other formats are refused. Decoding
// takes up to a few hundred milliseconds for a large picture: it belongs on a worker
// (WebRequestSettings::decodePicture), never in a frame. Both functions are safe to call from worker threads at the
// same time; every error text is the call's own.
//
//     auto texture = engine::decodePicture(bytes);
//     if (!texture) { engine::Log::write("picture: " + texture.error()); return; }
//     auto png = engine::encodePng(**texture);
#pragma once

#include <cstddef>
#include <memory>

#include "engine/bytes.h"
#include "engine/result.h"
#include "engine/texture.h"

namespace engine {

struct PictureLimits {
    int maxWidth = 4096;                  // pixels
    int maxHeight = 4096;                 // pixels
    std::size_t maxPixels = 4096 * 4096;  // width * height; 64 MiB of RGBA at the default
    // Scans of one JPEG file. Encoders write 1 (baseline) to about 10 (progressive); each scan
    // costs a pass over the whole picture, so a file of thousands of tiny scans would take minutes.
    int maxJpegScans = 100;
};

struct PngSettings {
    // zlib level, 0 (stored, fastest) to 9 (smallest); values outside are clamped. On GIF frames 3
    // is about twice as fast as zlib's default 6, for files about a third larger.
    int compressionLevel = 3;
};

// Decodes a PNG or JPEG file into an RGBA texture of the picture's size.
Result<std::shared_ptr<Texture>> decodePicture(ByteView bytes, const PictureLimits& limits = {});

// Encodes a texture as an 8-bit RGBA PNG file; fails for an empty texture.
Result<Bytes> encodePng(const Texture& texture, const PngSettings& settings = {});

}  // namespace engine
