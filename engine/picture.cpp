#include "engine/picture.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

#include "engine/plain_png.h"

namespace engine {
namespace {

bool isPng(ByteView bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

bool isJpeg(ByteView bytes) { return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF; }

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

bool withinLimits(long long width, long long height, const PictureLimits& limits) {
    return width <= limits.maxWidth && height <= limits.maxHeight &&
           std::size_t(width) * std::size_t(height) <= limits.maxPixels;
}

Status refuseSize(long long width, long long height, const PictureLimits& limits) {
    return fail("picture too large: " + std::to_string(width) + "x" + std::to_string(height) + " (limit " +
                sizeText(limits.maxWidth, limits.maxHeight) + ", " + std::to_string(limits.maxPixels) + " pixels)");
}

// Takes the texture's pixel memory; false when there is not enough.
bool allocate(Texture& texture, int width, int height) {
    try {
        texture.pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    texture.width = width;
    texture.height = height;
    return true;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// libjpeg reports errors through a callback that must not return: it formats the message into this
// decode's own buffer and jumps back to the setjmp in readJpeg.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Called between scans and rows of input: ends a decode whose scans pass the limit.
struct JpegProgress {
    jpeg_progress_mgr manager;
    int maxScans;
};

void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (damaged but readable data) are neither printed nor fatal.
void onJpegMessage(j_common_ptr, int) {}

void onJpegProgress(j_common_ptr info) {
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number <= progress->maxScans) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", progress->maxScans);
    std::longjmp(errors->jump, 1);
}

// One JPEG decode. It lives in the caller of readJpeg, so that nothing readJpeg changes after its
// setjmp is a local of its own (those are indeterminate after the jump back).
struct JpegDecode {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegProgress progress;
    enum class Outcome { Decoded, Failed, TooLarge, NoMemory } outcome = Outcome::Failed;
    bool headerRead = false;
};

// Only trivially destructible locals live here: a libjpeg error jumps out past them.
void readJpeg(ByteView bytes, const PictureLimits& limits, Texture& texture, JpegDecode& d) {
    jpeg_decompress_struct& info = d.info;
    info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = onJpegError;
    d.errors.manager.emit_message = onJpegMessage;
    d.errors.message[0] = '\0';
    d.progress.manager.progress_monitor = onJpegProgress;
    d.progress.maxScans = limits.maxJpegScans;
    if (setjmp(d.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    info.progress = &d.progress.manager;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    d.headerRead = true;
    if (!withinLimits(info.image_width, info.image_height, limits)) {
        d.outcome = JpegDecode::Outcome::TooLarge;
        jpeg_destroy_decompress(&info);
        return;
    }
    // Grey, YCbCr and RGB files convert to RGBA; CMYK ones fail in jpeg_start_decompress.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The header was checked against the limits; a decoder that disagrees with it is not trusted.
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 4) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "picture size changed while decoding");
        jpeg_destroy_decompress(&info);
        return;
    }
    if (!allocate(texture, int(info.output_width), int(info.output_height))) {
        d.outcome = JpegDecode::Outcome::NoMemory;
        jpeg_destroy_decompress(&info);
        return;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = texture.pixel(0, int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    d.outcome = JpegDecode::Outcome::Decoded;
}

Status decodeJpeg(ByteView bytes, const PictureLimits& limits, Texture& texture) {
    JpegDecode d;
    readJpeg(bytes, limits, texture, d);
    const long long width = d.info.image_width, height = d.info.image_height;
    switch (d.outcome) {
        case JpegDecode::Outcome::Decoded: return done();
        case JpegDecode::Outcome::TooLarge: return refuseSize(width, height, limits);
        case JpegDecode::Outcome::NoMemory:
            return fail("out of memory for a " + sizeText(int(width), int(height)) + " picture");
        case JpegDecode::Outcome::Failed: break;
    }
    const char* stage = d.headerRead ? "picture data damaged: " : "picture header unreadable: ";
    return fail(stage + std::string(d.errors.message[0] ? d.errors.message : "unknown error"));
}

// libpng reports errors through a callback that must not return: it keeps the message in the
// call's own buffer (the error pointer) and jumps back to the setjmp in readPng or writePng.
struct PngErrorText {
    char text[128] = {};
};

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// One PNG decode. Like JpegDecode it lives in the caller, out of reach of the jump back.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorText error;
    ByteView bytes;
    std::size_t offset = 0;  // bytes handed to libpng so far
    bool decoded = false;
};

void onPngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
    if (length > d->bytes.size() - d->offset) png_error(png, "file ends inside the picture");
    std::memcpy(data, d->bytes.data() + d->offset, length);
    d->offset += length;
}

// Only trivially destructible locals live here: a libpng error jumps out past them. Every colour
// type and bit depth becomes 8-bit RGBA (16-bit samples keep their high byte); gamma and colour
// chunks are ignored, as textures take the stored values.
void readPng(std::uint32_t width, std::uint32_t height, Texture& texture, PngDecode& d) {
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, onPngError, onPngWarning);
    if (!d.png) {
        std::snprintf(d.error.text, sizeof d.error.text, "cannot start the PNG decoder");
        return;
    }
    d.info = png_create_info_struct(d.png);
    if (!d.info || setjmp(png_jmpbuf(d.png))) {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        return;
    }
    png_set_read_fn(d.png, &d, onPngRead);
    png_read_info(d.png, d.info);
    if (png_get_image_width(d.png, d.info) != width || png_get_image_height(d.png, d.info) != height)
        png_error(d.png, "picture size changed while decoding");
    png_set_expand(d.png);  // palette to RGB, grey below 8 bits to 8, transparency chunk to alpha
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != std::size_t(width) * 4) png_error(d.png, "unexpected output format");
    if (!allocate(texture, int(width), int(height))) png_error(d.png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < height; ++y) png_read_row(d.png, texture.pixel(0, int(y)), nullptr);
    png_read_end(d.png, nullptr);
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    d.decoded = true;
}

Status decodePng(ByteView bytes, const PictureLimits& limits, Texture& texture) {
    // The size is checked from the header chunk, which must come first, before libpng reads on.
    static constexpr std::uint8_t header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 8, header, sizeof header) != 0)
        return fail("picture header unreadable: no PNG header chunk");
    const std::uint32_t width = bigEndian32(bytes.data() + 16), height = bigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0) return fail("picture has no pixels");
    if (!withinLimits(width, height, limits)) return refuseSize(width, height, limits);

    if (plain_png::decode(bytes, width, height, texture)) return done();
    PngDecode d;
    d.bytes = bytes;
    readPng(width, height, texture, d);
    if (!d.decoded) return fail(std::string("picture data damaged: ") + d.error.text);
    return done();
}

// Writing: the bytes go to the output, the errors to the call's own buffer.
struct PngWriteState {
    Bytes* out = nullptr;
    PngErrorText error;
};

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
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.error, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(state.error.text, sizeof state.error.text, "cannot start the PNG encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!state.error.text[0])
            std::snprintf(state.error.text, sizeof state.error.text, "cannot start the PNG encoder");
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
    const bool png = isPng(bytes);
    if (!png && !isJpeg(bytes)) return fail("not a PNG or JPEG picture");
    if (bytes.size() > std::size_t(INT_MAX)) return fail("picture file too large");
    auto texture = std::make_shared<Texture>();
    const Status decoded = png ? decodePng(bytes, limits, *texture) : decodeJpeg(bytes, limits, *texture);
    if (!decoded) return fail(decoded.error());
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
        return fail(std::string("PNG encoding failed: ") + state.error.text);
    }
    return out;
}

}  // namespace engine
