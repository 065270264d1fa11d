/*
 * Turns a GIF held in memory into full-canvas RGBA textures with delays, at once or as a
 * background job. giflib parses the records and pulls its input through a callback; the decoder
 * draws each image onto one shared canvas and copies that canvas into a texture per frame. A
 * graphics control extension applies to the image after it, and a frame's disposal is carried out
 * only when the next frame begins. Broken data between records ends the animation with the frames
 * decoded so far, while a frame that is damaged or over a limit fails the whole decode.
 */
#include "engine/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "engine/background.h"

namespace engine {
namespace {

// The cursor giflib reads through. It only views the bytes, so their owner must outlive the GIF
// handle.
struct MemoryInput {
    ByteView bytes;
    std::size_t position = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    if (length <= 0) return 0;
    // position never passes the size, so the subtraction cannot wrap. With 3 bytes left and 8
    // asked, 3 are copied; giflib takes the short count as a read error.
    const std::size_t count = std::min(std::size_t(length), input->bytes.size() - input->position);
    if (count == 0) return 0;
    std::memcpy(out, input->bytes.data() + input->position, count);
    input->position += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        // A deleter has no way to report a failed close, so the code is dropped.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string gifError(int code) {
    // GifErrorString returns null for codes it does not know; those become text such as "error
    // 42".
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Callers rule out zero and negative sizes first, since a negative value would turn huge in the
// casts. Multiplying as size_t avoids int overflow.
bool withinLimits(int width, int height, const GifLimits& limits) {
    return width <= limits.maxWidth && height <= limits.maxHeight &&
           std::size_t(width) * std::size_t(height) <= limits.maxPixels;
}

// What the graphics control extension says about the next frame.
struct FrameControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    int delayHundredths = 0;
};

// A frame's rectangle clipped to the canvas; empty when it lies wholly outside.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

class Decoder {
public:
    Decoder(GifFileType* gif, const GifLimits& limits) : gif_(gif), limits_(limits) {}

    Result<GifAnimation> run() {
        const int width = gif_->SWidth, height = gif_->SHeight;
        if (width <= 0 || height <= 0) return fail("GIF canvas has no pixels");
        if (!withinLimits(width, height, limits_)) return fail("GIF canvas too large: " + sizeText(width, height));
        animation_.width = width;
        animation_.height = height;
        canvasBytes_ = std::size_t(width) * std::size_t(height) * 4;
        if (canvasBytes_ > limits_.maxDecodedBytes) return overBudget();
        // All zero bytes means transparent black, so areas no frame draws on stay transparent.
        canvas_.assign(canvasBytes_, 0);

        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return endOfData();
            if (type == TERMINATE_RECORD_TYPE) break;
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension()) return endOfData();
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageHeader(gif_) == GIF_ERROR) return endOfData();
                // Unlike the record errors around it, a frame failure discards the frames already
                // decoded.
                if (Status frame = readFrame(); !frame) return fail(frame.error());
            } else {
                return endOfData();
            }
        }
        if (animation_.frames.empty()) return fail("GIF has no frames");
        return std::move(animation_);
    }

private:
    // The file stopped making sense between records: keep what was decoded, if anything.
    Result<GifAnimation> endOfData() {
        if (animation_.frames.empty()) return fail("GIF unreadable: " + gifError(gif_->Error));
        return std::move(animation_);
    }

    Error overBudget() const {
        return fail("GIF decodes to more than " + std::to_string(limits_.maxDecodedBytes) + " bytes");
    }

    bool readExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
        // Blocks start with their length byte.
        const bool loop =
            code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
            (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock gcb;
            // Fails when the block does not have the size of a control block; control_ then keeps
            // its earlier values.
            if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                control_ = {gcb.DisposalMode, gcb.TransparentColor, gcb.DelayTime};
            }
        }
        // The sub-blocks have to be read up to the terminator, where block becomes null, even for
        // extensions of no interest; otherwise the next record would be looked for in the middle
        // of this one.
        while (block) {
            if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
            // The count is stored low byte first after the id byte 1: a block of 3, 1, 5, 0 gives
            // 5, and 3, 1, 0, 1 gives 256.
            if (loop && block && block[0] >= 3 && block[1] == 1) animation_.loopCount = block[2] | (block[3] << 8);
        }
        return true;
    }

    Status readFrame() {
        const GifImageDesc& image = gif_->Image;
        // Counts from 0, so with maxFrames at 3 the frames 0 to 2 pass and number 3 is refused.
        const int number = int(animation_.frames.size());
        if (number >= limits_.maxFrames) {
            return fail("GIF has more than " + std::to_string(limits_.maxFrames) + " frames");
        }
        if (image.Width <= 0 || image.Height <= 0)
            return fail("GIF frame " + std::to_string(number) + " has no pixels");
        if (!withinLimits(image.Width, image.Height, limits_)) {
            return fail("GIF frame " + std::to_string(number) + " too large: " + sizeText(image.Width, image.Height));
        }
        // A frame's own colour map takes precedence over the one shared by the file.
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif_->SColorMap;
        if (!colours || !colours->Colors) return fail("GIF frame " + std::to_string(number) + " has no colour map");
        const std::size_t cost = canvasBytes_ + std::size_t(image.Width) * std::size_t(image.Height);
        // spent_ never exceeds the budget, so the subtraction cannot wrap. A 100x50 canvas costs
        // 20000 bytes and a 10x10 image 100 more, so a budget of 50000 takes two such frames
        // (40200) and refuses the third.
        if (cost > limits_.maxDecodedBytes - spent_) {
            return overBudget();
        }
        spent_ += cost;

        // The order matters: the previous frame's disposal must be applied before the canvas is
        // saved, and the save must come before drawing, or a later restore would bring back the
        // wrong picture.
        disposePrevious();
        const Area area = clip(image);
        if (control_.disposal == DISPOSE_PREVIOUS) saved_ = canvas_;
        setPalette(*colours);
        if (Status drawn = draw(image, area); !drawn) {
            return fail("GIF frame " + std::to_string(number) + " damaged: " + drawn.error());
        }

        auto texture = std::make_shared<Texture>();
        texture->width = animation_.width;
        texture->height = animation_.height;
        // A copy, because canvas_ goes on being changed by the following frames.
        texture->pixels = canvas_;
        texture->filter = TextureFilter::Point;
        texture->wrap = TextureWrap::Clamp;
        // Delays come in hundredths of a second and are stored in seconds: 10 becomes 0.1.
        animation_.frames.push_back({std::move(texture), control_.delayHundredths / 100.0});

        // Disposal and area are kept for the next readFrame. The control values are then reset, so
        // a frame without its own control extension does not inherit this one's transparency or
        // delay.
        pendingDisposal_ = control_.disposal;
        pendingArea_ = area;
        control_ = {};
        return done();
    }

    // On a canvas 100 wide, an image at 90 with width 20 gives 90 to 100. One at 120 gives 100 to
    // 100, which counts as empty.
    Area clip(const GifImageDesc& image) const {
        return {std::min(image.Left, animation_.width), std::min(image.Top, animation_.height),
                std::min(image.Left + image.Width, animation_.width),
                std::min(image.Top + image.Height, animation_.height)};
    }

    // Undefined disposal codes keep the canvas, like "unspecified" and "do not dispose".
    void disposePrevious() {
        if (pendingDisposal_ == DISPOSE_BACKGROUND && !pendingArea_.empty()) {
            // Cleared to transparent rather than to the background colour, as browsers do.
            const std::size_t rowBytes = std::size_t(pendingArea_.right - pendingArea_.left) * 4;
            for (int y = pendingArea_.top; y < pendingArea_.bottom; ++y) {
                std::memset(canvasAt(pendingArea_.left, y), 0, rowBytes);
            }
        } else if (pendingDisposal_ == DISPOSE_PREVIOUS && !saved_.empty()) {
            // Swapping avoids a copy. What ends up in saved_ is stale, but it is overwritten
            // before another frame can ask for a restore.
            std::swap(canvas_, saved_);
        }
        pendingDisposal_ = DISPOSAL_UNSPECIFIED;
    }

    // Depends on control_, so it must run before readFrame resets it. Palette entries past the map
    // may be left from an earlier frame; opaque_ keeps them from being used.
    void setPalette(const ColorMapObject& map) {
        const int count = std::clamp(map.ColorCount, 0, 256);
        for (int i = 0; i < 256; ++i) {
            // Indexes past the map draw nothing, like the transparent one.
            opaque_[i] = i < count && i != control_.transparentIndex;
            if (i < count) palette_[i] = {map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue, 255};
        }
    }

    // Reads every row of the frame (all of the data must be consumed) and draws the visible part.
    Status draw(const GifImageDesc& image, const Area& area) {
        row_.resize(std::size_t(image.Width));
        // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        static constexpr int passStart[] = {0, 4, 2, 1};
        static constexpr int passStep[] = {8, 8, 4, 2};
        const int passes = image.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = image.Interlace ? passStep[pass] : 1;
            for (int y = image.Interlace ? passStart[pass] : 0; y < image.Height; y += step) {
                if (DGifGetLine(gif_, row_.data(), image.Width) == GIF_ERROR) return fail(gifError(gif_->Error));
                const int canvasY = image.Top + y;
                if (canvasY < area.top || canvasY >= area.bottom) continue;
                const GifPixelType* source = row_.data() + (area.left - image.Left);
                std::uint8_t* target = canvasAt(area.left, canvasY);
                for (int x = area.left; x < area.right; ++x, ++source, target += 4) {
                    // A skipped pixel keeps what earlier frames left on the canvas, which is how
                    // partial frames build on each other.
                    if (opaque_[*source]) std::memcpy(target, palette_[*source].data(), 4);
                }
            }
        }
        return done();
    }

    std::uint8_t* canvasAt(int x, int y) {
        // Rows are packed without padding, 4 bytes per pixel: on a canvas 10 wide, x 3 and y 2 lie
        // at byte 92.
        return canvas_.data() + (std::size_t(y) * std::size_t(animation_.width) + std::size_t(x)) * 4;
    }

    GifFileType* gif_;
    // Held by reference, so the limits must outlive the decoder.
    const GifLimits& limits_;
    GifAnimation animation_;
    std::size_t canvasBytes_ = 0;
    std::size_t spent_ = 0;  // of limits_.maxDecodedBytes
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> saved_;  // the canvas before a frame that restores it afterwards
    std::vector<GifPixelType> row_;
    FrameControl control_;
    int pendingDisposal_ = DISPOSAL_UNSPECIFIED;
    Area pendingArea_;
    std::array<std::array<std::uint8_t, 4>, 256> palette_{};
    std::array<bool, 256> opaque_{};
};

}  // namespace

Result<GifAnimation> decodeGif(ByteView bytes, const GifLimits& limits) {
    // Declared before the handle so that it is destroyed after it; giflib keeps a pointer to it.
    MemoryInput input{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&input, readFromMemory, &error));
    if (!gif) return fail("GIF unreadable: " + gifError(error));
    return Decoder(gif.get(), limits).run();
}

std::shared_ptr<GifDecodeJob> decodeGifAsync(Bytes bytes, GifLimits limits) {
    auto job = std::make_shared<GifDecodeJob>();
    // The closure owns the bytes and a share of the job, so both stay alive even if the caller
    // drops its pointer.
    auto work = [job, bytes = std::move(bytes), limits] {
        // The budget keeps allocations bounded, but a worker must not die of a failed one.
        try {
            job->result_.emplace(decodeGif(bytes, limits));
        } catch (const std::bad_alloc&) {
            job->result_.emplace(fail("GIF decoding ran out of memory"));
        }
    };
    // The release store comes after result_ is written, so a thread that sees the flag through an
    // acquire load also sees the complete result.
    auto finish = [job] { job->done_.store(true, std::memory_order_release); };
    Background::submit(std::move(work), std::move(finish));
    return job;
}

// Asking before the job is done is a programmer error and trips the check. A failed decode is
// still a result, so callers must test it for an error.
const Result<GifAnimation>& GifDecodeJob::result() const {
    STUNT_CHECK(isDone() && result_.has_value());
    return *result_;
}

}  // namespace engine
