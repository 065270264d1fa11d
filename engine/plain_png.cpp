#include "engine/plain_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine::plain_png {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isType(const std::uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

// Colour types of the header chunk.
constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

int channelsOf(int colourType) {
    switch (colourType) {
        case kGrey: return 1;
        case kRgb: return 3;
        case kPalette: return 1;
        case kGreyAlpha: return 2;
        case kRgba: return 4;
    }
    return 0;
}

// The predictor that is closest to a + b - c, without branches.
inline std::uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b;
    const int abDistance = pa <= pb ? pa : pb;
    return std::uint8_t(abDistance <= pc ? ab : c);
}

// Undoes one row's filter from `in` into `out`; `previous` is the row above, unfiltered (zeros for
// the first row). `Bpp` bytes make a pixel. `out` may start before `in` in the same buffer: each
// byte of `in` is read before the byte at its place is written. False for an unknown filter type.
template <std::size_t Bpp>
bool unfilter(int filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* previous, std::size_t length) {
    switch (filter) {
        case 0: std::memmove(out, in, length); return true;
        case 1:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = in[i];
            for (std::size_t i = Bpp; i < length; ++i) out[i] = std::uint8_t(in[i] + out[i - Bpp]);
            return true;
        case 2: {
            // In blocks of 16 read whole before written, so `out` may trail `in` in one buffer.
            std::size_t i = 0;
            for (; i + 16 <= length; i += 16) {
                std::uint8_t block[16], above[16];
                std::memcpy(block, in + i, 16);
                std::memcpy(above, previous + i, 16);
                for (int k = 0; k < 16; ++k) block[k] = std::uint8_t(block[k] + above[k]);
                std::memcpy(out + i, block, 16);
            }
            for (; i < length; ++i) out[i] = std::uint8_t(in[i] + previous[i]);
            return true;
        }
        case 3:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = std::uint8_t(in[i] + (previous[i] >> 1));
            for (std::size_t i = Bpp; i < length; ++i)
                out[i] = std::uint8_t(in[i] + ((out[i - Bpp] + previous[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = std::uint8_t(in[i] + previous[i]);
            for (std::size_t i = Bpp; i < length; ++i)
                out[i] = std::uint8_t(in[i] + paeth(out[i - Bpp], previous[i], previous[i - Bpp]));
            return true;
    }
    return false;
}

bool unfilterRow(int filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* previous,
                 std::size_t length, int channels) {
    switch (channels) {
        case 1: return unfilter<1>(filter, in, out, previous, length);
        case 2: return unfilter<2>(filter, in, out, previous, length);
        case 3: return unfilter<3>(filter, in, out, previous, length);
        case 4: return unfilter<4>(filter, in, out, previous, length);
    }
    return false;
}

// One row of samples into RGBA pixels, a whole pixel stored at a time.
void expand(int colourType, const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
            const std::array<std::uint8_t, 256 * 4>& palette) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
        std::uint8_t pixel[4];
        switch (colourType) {
            case kGrey:
                pixel[0] = pixel[1] = pixel[2] = in[x];
                pixel[3] = 255;
                break;
            case kGreyAlpha:
                pixel[0] = pixel[1] = pixel[2] = in[2 * x];
                pixel[3] = in[2 * x + 1];
                break;
            case kRgb:
                pixel[0] = in[3 * x];
                pixel[1] = in[3 * x + 1];
                pixel[2] = in[3 * x + 2];
                pixel[3] = 255;
                break;
            default: std::memcpy(pixel, &palette[in[x] * 4u], 4); break;  // kPalette
        }
        std::memcpy(out, pixel, 4);
    }
}

struct Decompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool decode(ByteView bytes, std::uint32_t width, std::uint32_t height, Texture& texture) {
    // The signature (8 bytes) and the header chunk (8 + 13 + 4) were found by the caller.
    if (bytes.size() < 33) return false;
    const std::uint8_t* header = bytes.data() + 16;
    const int bitDepth = header[8], colourType = header[9], interlace = header[12];
    const int channels = channelsOf(colourType);
    if (bitDepth != 8 || channels == 0 || header[10] != 0 || header[11] != 0 || interlace != 0) return false;

    // Indices past the palette's end read as opaque black, as libpng has them.
    std::array<std::uint8_t, 256 * 4> palette{};
    for (std::size_t i = 0; i < 256; ++i) palette[i * 4 + 3] = 255;
    bool paletteSeen = false, transparencySeen = false;

    // The chunks: every critical one checked by its CRC, the picture data gathered in order.
    std::vector<ByteView> data;
    std::size_t dataSize = 0;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        if (bytes.size() - at < 12) return false;
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return false;
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* body = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && libdeflate_crc32(0, type, length + 4) != bigEndian32(body + length)) return false;
        if (isType(type, "IDAT")) {
            if (colourType == kPalette && !paletteSeen) return false;
            data.emplace_back(body, length);
            dataSize += length;
        } else if (isType(type, "PLTE")) {
            if (length % 3 != 0 || length / 3 > 256 || !data.empty() || paletteSeen) return false;
            for (std::uint32_t i = 0; i < length / 3; ++i) std::memcpy(&palette[i * 4], body + 3 * i, 3);
            paletteSeen = true;
        } else if (isType(type, "tRNS")) {
            // A transparent colour of grey or RGB pictures is left to libpng.
            if (colourType != kPalette || !paletteSeen || transparencySeen || length > 256 || !data.empty())
                return false;
            for (std::uint32_t i = 0; i < length; ++i) palette[i * 4 + 3] = body[i];
            transparencySeen = true;
        } else if (isType(type, "IEND")) {
            ended = true;
        } else if (critical && !isType(type, "IHDR")) {
            return false;  // an unknown critical chunk
        } else if (isType(type, "IHDR") && at != 8) {
            return false;
        }
        at += std::size_t(length) + 12;
    }
    if (data.empty()) return false;

    // One stream: the data chunks are parts of it, joined when there are several.
    std::unique_ptr<std::uint8_t[]> joined;
    ByteView stream = data.front();
    // The rows, each behind its filter byte, are inflated into the end of the texture's own memory
    // and unfiltered from there towards its start: a row's pixels never reach the rows not read
    // yet. RGBA rows are unfiltered in place; the others through two rows of their own samples
    // (this one and the one above) and widened to RGBA.
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    const std::size_t filteredSize = (rowBytes + 1) * height;
    const std::size_t pixelsSize = std::size_t(width) * std::size_t(height) * 4;
    std::unique_ptr<std::uint8_t[]> samples;
    try {
        if (data.size() > 1) {
            joined.reset(new std::uint8_t[dataSize]);
            std::size_t at = 0;
            for (ByteView part : data) {
                std::memcpy(joined.get() + at, part.data(), part.size());
                at += part.size();
            }
            stream = ByteView(joined.get(), dataSize);
        }
        if (colourType != kRgba) samples.reset(new std::uint8_t[2 * rowBytes]);
        texture.pixels.resize(std::max(pixelsSize, filteredSize));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::uint8_t* const buffer = texture.pixels.data();
    std::uint8_t* const filtered = buffer + (texture.pixels.size() - filteredSize);
    const std::unique_ptr<libdeflate_decompressor, Decompressor> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return false;
    std::size_t inflated = 0;
    if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), filtered, filteredSize, &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != filteredSize)
        return false;

    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    const std::uint8_t* previous = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = filtered + std::size_t(y) * (rowBytes + 1);
        std::uint8_t* pixels = buffer + std::size_t(y) * width * 4;
        std::uint8_t* out = colourType == kRgba ? pixels : samples.get() + (y % 2) * rowBytes;
        if (!unfilterRow(row[0], row + 1, out, previous, rowBytes, channels)) return false;
        if (colourType != kRgba) expand(colourType, out, pixels, width, palette);
        previous = out;
    }
    texture.pixels.resize(pixelsSize);
    texture.width = int(width);
    texture.height = int(height);
    return true;
}

}  // namespace engine::plain_png
