/*
 * Encodes palette-indexed frames as an animated GIF, with giflib appending its output to a byte
 * buffer through a callback. The whole picture is validated first, so the later loops can index
 * without further checks. Records then go out in file order: the screen descriptor with the shared
 * palette, the loop extension, and for each frame its control block, descriptor and rows.
 */
#include "engine/gif_writer.h"

#include <gif_lib.h>

#include <cmath>
#include <memory>

namespace engine {

namespace {
// Returning the full length tells giflib that nothing was cut short.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

struct Closer {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

Status checked(const GifPicture& picture) {
    if (picture.width < 1 || picture.height < 1 || picture.width > 65535 || picture.height > 65535) {
        return fail("gif writer: bad size");
    }
    if (picture.palette.empty() || picture.palette.size() > 256) return fail("gif writer: bad palette");
    if (picture.frames.empty()) return fail("gif writer: no frames");
    const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
    for (const auto& frame : picture.frames) {
        if (frame.indices.size() != pixels) return fail("gif writer: frame of the wrong size");
        for (const std::uint8_t index : frame.indices) {
            if (index >= picture.palette.size()) return fail("gif writer: index past the palette");
        }
    }
    return done();
}
}  // namespace

Result<Bytes> encodeGif(const GifPicture& picture) {
    if (auto valid = checked(picture); !valid) return fail(valid.error());
    // Declared before the handle, because closing on an early return may still append to it.
    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, Closer> gif(EGifOpen(&out, appendBytes, &error));
    if (!gif) return fail("gif writer: cannot open the encoder");
    // Must precede the screen descriptor, which writes the version; true selects GIF89a, the
    // version that defines the extensions used below.
    EGifSetGifVersion(gif.get(), true);

    // Colour maps hold a power of two entries. Five colours need 3 bits, so the map has 8 entries,
    // the last three black; a single colour still takes 1 bit.
    int bits = 1;
    while ((1u << bits) < picture.palette.size()) ++bits;
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        colours[i] = {picture.palette[i][0], picture.palette[i][1], picture.palette[i][2]};
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    const int described = EGifPutScreenDesc(gif.get(), picture.width, picture.height, bits, 0, map);
    // giflib made its own copy for the descriptor, so this one is freed on success and failure
    // alike.
    GifFreeMapObject(map);
    if (described != GIF_OK) return fail("gif writer: screen descriptor");

    const GifByteType loop[] = {GifByteType(picture.loopCount & 0xff), GifByteType((picture.loopCount >> 8) & 0xff)};
    // The leading 1 marks the loop count sub-block, the same value the decoder looks for.
    const GifByteType loopBlock[] = {1, loop[0], loop[1]};
    EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif.get(), 3, loopBlock);
    EGifPutExtensionTrailer(gif.get());

    for (const auto& frame : picture.frames) {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, int(std::lround(frame.delaySeconds * 100.0)),
                                     NO_TRANSPARENT_COLOR};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, block);
        if (EGifPutImageDesc(gif.get(), 0, 0, picture.width, picture.height, false, nullptr) != GIF_OK) {
            return fail("gif writer: image descriptor");
        }
        for (int y = 0; y < picture.height; ++y) {
            auto* row = const_cast<GifPixelType*>(frame.indices.data() + std::size_t(y) * std::size_t(picture.width));
            if (EGifPutLine(gif.get(), row, picture.width) != GIF_OK) return fail("gif writer: image data");
        }
    }
    // Released first so that the deleter cannot close it a second time. Closing writes the
    // trailer, so its result decides whether the bytes are complete.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) != GIF_OK) return fail("gif writer: closing");
    return out;
}

}  // namespace engine
