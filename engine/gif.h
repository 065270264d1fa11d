// GIF decoding: GIF bytes into an animation of full-canvas RGBA frames with delays and a loop count.
//
// Every frame is the whole canvas as it looks once that frame is drawn: the previous frame's
// disposal (keep, clear to transparent, or restore what was there before it) is applied first,
// then the frame's pixels are drawn over it, skipping its transparent colour. Files are never
// trusted:
//   - a canvas or frame of zero size, or over the limits, refuses the file;
//   - frame rectangles reaching outside the canvas are clipped to it;
//   - a palette index past the frame's colour map draws nothing (treated as transparent);
//   - a frame with neither a local nor a global colour map refuses the file;
//   - more frames than the limit, or more decoded bytes than the budget, refuse the file, checked
//     from each frame's descriptor before anything is allocated for it;
//   - damaged image data refuses the file; a file that ends (or turns to garbage) between records
//     after at least one whole frame keeps the frames so far, since many encoders leave out the
//     trailer.
//
//     auto gif = engine::decodeGif(bytes);                 // on any thread
//     if (!gif) { engine::Log::write("gif: " + gif.error()); return; }
//
//     auto job = engine::decodeGifAsync(std::move(bytes)); // from the main thread
//     co_await job;                                       // in a routine
//     if (job->result()) show(*job->result());
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"
#include "engine/texture.h"

namespace engine {

struct GifLimits {
    int maxWidth = 4096;                  // pixels, canvas and each frame
    int maxHeight = 4096;                 // pixels, canvas and each frame
    std::size_t maxPixels = 4096 * 4096;  // width * height, canvas and each frame
    int maxFrames = 1000;                 // frames in one file
    // Budget of decoded bytes for the whole file: 4 per canvas pixel of every frame kept, plus 1 per
    // pixel of every frame rectangle read from the compressed data (which bounds the work too).
    // The decoder also keeps two canvases of scratch, bounded by the size limits above.
    std::size_t maxDecodedBytes = std::size_t(256) << 20;  // 256 MiB
};

struct GifFrame {
    std::shared_ptr<const Texture> texture;  // the whole canvas; point filtering, clamped wrapping
    // Seconds from the graphics control extension (hundredths in the file). A delay of 0, which
    // browsers replace with about 0.1 s, is kept as 0: players choose their own pace.
    double delaySeconds = 0.0;
};

struct GifAnimation {
    int width = 0;   // canvas pixels, > 0
    int height = 0;  // canvas pixels, > 0
    // Repeat count from the NETSCAPE2.0 (or ANIMEXTS1.0) application extension: 0 loops for ever,
    // n > 0 repeats n times after the first showing. -1 when the file has no such extension, which
    // means the animation plays once.
    int loopCount = -1;
    std::vector<GifFrame> frames;  // at least one
};

// Decodes a whole GIF file; safe to call from several threads at once.
Result<GifAnimation> decodeGif(ByteView bytes, const GifLimits& limits = {});

// A decode running in the background. Awaitable by routines (isDone); the result is set on the
// main thread at the start of a frame and read there.
class GifDecodeJob {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // The decoded animation or the error; only once isDone().
    const Result<GifAnimation>& result() const;

private:
    friend std::shared_ptr<GifDecodeJob> decodeGifAsync(Bytes bytes, GifLimits limits);
    std::optional<Result<GifAnimation>> result_;
    std::atomic<bool> done_{false};
};

// Starts decoding on a worker thread; the job is done in a later frame.
std::shared_ptr<GifDecodeJob> decodeGifAsync(Bytes bytes, GifLimits limits = {});

}  // namespace engine
