// The fast reader of plain PNGs against libpng: every colour type and row filter it takes, the
// formats it leaves to libpng, and damaged files, which must meet libpng's verdict either way.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "engine/picture.h"

namespace {

using engine::Bytes;

// Rows are filled by position and may stop early, so the order of the fields matters and the
// defaults describe a plain 8-bit picture.
struct Format {
    const char* name;
    int colourType;
    int bitDepth = 8;
    int filter = PNG_ALL_FILTERS;
    int paletteSize = 0;         // palette pictures: entries written
    int transparentEntries = 0;  // palette pictures: entries given an alpha
    bool interlaced = false;
    std::size_t chunkBytes = 8192;  // the writer's data chunk size: small ones make many chunks
};

// Samples for each pixel; a palette picture stores one index.
int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGBA: return 4;
    }
    return 1;  // palette
}

// A 37 x 23 picture of the format in libpng's writer, with samples that differ from their
// neighbours so every filter has work.
Bytes writePng(const Format& f) {
    constexpr int kWidth = 37, kHeight = 23;
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns a value
    // other than zero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << f.name;
        return {};
    }
    // libpng passes the output on in pieces; the callback finds the buffer through the pointer
    // registered here.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, f.bitDepth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Values wrap at 256; entry 1 is (5, 254, 31).
    for (int i = 0; i < f.paletteSize; ++i) palette.push_back({png_byte(i * 5), png_byte(255 - i), png_byte(i * 31)});
    // There may be fewer alphas than palette entries, and PNG treats the entries without one as
    // opaque. Nine entries get 0, 17 and so on up to 136.
    for (int i = 0; i < f.transparentEntries; ++i) alphas.push_back(png_byte(i * 17));
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    // With several filters allowed libpng picks one for each row; with a single one the whole
    // picture uses it.
    png_set_filter(png, 0, f.filter);
    // The buffer size sets how much data goes into one IDAT chunk. At 64 bytes the compressed
    // stream is spread over many chunks, which the reader has to join.
    png_set_compression_buffer_size(png, f.chunkBytes);
    png_write_info(png, info);
    // Bytes for each pixel, so an RGBA row has 37 x 4 = 148.
    const int samples = channelsOf(f.colourType) * (f.bitDepth / 8);
    std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(std::size_t(kWidth * samples)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kHeight; ++y) {
        // Palette indices are taken modulo the palette size, so none points past its end. Other
        // samples wrap at 256, and the product of column and row keeps neighbouring rows from
        // differing by a constant.
        for (int i = 0; i < kWidth * samples; ++i)
            rows[y][i] = png_byte(f.colourType == PNG_COLOR_TYPE_PALETTE ? (i * 3 + y * 7) % f.paletteSize
                                                                         : i * 11 + y * 29 + (i * y) % 13);
        // The rows already have their final size, so these pointers stay valid until the image is
        // written.
        pointers.push_back(rows[y].data());
    }
    // Writes the whole picture at once and makes the seven passes itself when the format is
    // interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's own reading of a file as RGBA pixels; empty when it refuses the file.
std::vector<std::uint8_t> libpngPixels(const Bytes& file) {
    png_image image{};
    // libpng's simplified reader refuses an image structure whose version isn't set.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // The format must be chosen before the size is worked out, as the size depends on it: 37 x 23
    // x 4 = 3404 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, the layout the decoded texture is compared
    // in.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

const Format kFormats[] = {
    {"grey", PNG_COLOR_TYPE_GRAY},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA},
    {"RGB", PNG_COLOR_TYPE_RGB},
    {"RGBA", PNG_COLOR_TYPE_RGBA},
    {"RGBA, no filter", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE},
    {"RGBA, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},
    {"RGBA, up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP},
    {"RGBA, average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
    {"RGB, Paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH},
    {"grey, average", PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_AVG},
    {"grey and alpha, Paeth", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_FILTER_PAETH},
    {"RGBA in data chunks of 64 bytes", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, 0, 0, false, 64},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, 40},
    {"palette with some alphas", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, 40, 9},
    {"palette of 256 with every alpha", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, 256, 256},
    // Left to libpng.
    {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, 0, 0, true},
    {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, 40, 9, true},
};

TEST(PlainPng, EveryFormatDecodesToLibpngsPixels) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const Bytes file = writePng(f);
        const std::vector<std::uint8_t> expected = libpngPixels(file);
        // An empty result means libpng refused the file, which would leave nothing to compare
        // with.
        ASSERT_FALSE(expected.empty());
        const auto decoded = engine::decodePicture(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ((*decoded)->width, 37);
        EXPECT_EQ((*decoded)->height, 23);
        // Compared as a plain condition, so a mismatch doesn't print thousands of bytes.
        EXPECT_TRUE((*decoded)->pixels == expected);
    }
}

// Index of the first byte of the first chunk of `type`'s data.
std::size_t chunkData(const Bytes& file, const std::string& type) {
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum. The walk starts after
    // the 8-byte signature; a header chunk with 13 bytes of data there puts the next chunk at 8 +
    // 13 + 12 = 33. The loop condition keeps the reads of length and type inside the file.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                   std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == type) return at + 8;
        at += length + 12;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

// Each fault makes the fast reader give the file to libpng, which names it.
TEST(PlainPng, DamagedPlainFilesAreRefusedWithLibpngsReason) {
    const Bytes rgba = writePng({"RGBA", PNG_COLOR_TYPE_RGBA});
    const Bytes palette = writePng({"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, 40, 9});
    // Takes the bytes by value, so the good file stays intact for the other cases.
    auto changed = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const std::size_t data = chunkData(rgba, "IDAT");
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A XOR with a value other than zero is sure to change the byte. Offset 4 in the palette is
    // the green of entry 1, so 254 becomes 1. The end chunk has no data and is exactly 12 bytes
    // long, so cutting those leaves the pixel data whole.
    const Case cases[] = {
        {"a data byte changed (the chunk's CRC no longer matches)",
         changed(rgba, data + 40, std::uint8_t(rgba[data + 40] ^ 0x5a))},
        {"a palette entry changed", changed(palette, chunkData(palette, "PLTE") + 4, 0x01)},
        {"cut before the end chunk", Bytes(rgba.begin(), rgba.end() - 12)},
        {"cut inside the data", Bytes(rgba.begin(), rgba.begin() + long(data) + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = engine::decodePicture(c.bytes);
        ASSERT_FALSE(decoded.ok());
        // The error must begin with this prefix; what follows is libpng's own reason and isn't
        // compared.
        EXPECT_EQ(decoded.error().rfind("picture data damaged: ", 0), 0u) << decoded.error();
    }
}

}  // namespace
