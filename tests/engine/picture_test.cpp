/*
 * Runs the PNG encoder and the picture decoder on textures made in memory and on files from a
 * corpus folder. Patterned textures are encoded, decoded and compared byte by byte, while cut,
 * foreign or oversized input must come back as an error with a text. Size limits are tried with
 * PNGs that declare a size but hold no pixels, so a refusal must come from the header. The corpus
 * tests also cover hostile files and decodes that fail on several threads at once.
 */
#include "engine/picture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Bytes;
using engine::Texture;

// A texture whose every pixel differs from its neighbours, with varying alpha.
Texture patterned(int width, int height) {
    Texture texture = Texture::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = texture.pixel(x, y);
            // The sums wrap at 256: x = 40, y = 0 gives 280, stored as 24.
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(y * 13 + x * 3);
            p[2] = std::uint8_t(x ^ y);
            // Alpha stays between 56 and 255, so no pixel is fully transparent and a lost colour
            // would show.
            p[3] = std::uint8_t(255 - ((x + y) % 200));
        }
    }
    return texture;
}

// PNG stores numbers with the highest byte first, so 13 is written as 0, 0, 0, 13.
void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// A PNG that has only a signature and an IHDR chunk with the given size.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the chunk's data only: 4 bytes of width, 4 of height and the 5 below.
    appendBigEndian(out, 13);
    // Taken after the length because the checksum covers the type and the data, but not the
    // length.
    const std::size_t typeStart = out.size();
    for (char c : std::string("IHDR")) out.push_back(std::uint8_t(c));
    appendBigEndian(out, width);
    appendBigEndian(out, height);
    for (std::uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);  // 8-bit RGBA, no interlace
    appendBigEndian(out, std::uint32_t(crc32(0, out.data() + typeStart, uInt(out.size() - typeStart))));
    return out;
}

Bytes jpegOf(const Texture& texture, int quality) {
    Bytes out;
    // The writer hands over the file in pieces, so each call appends to the buffer that comes back
    // as context. A lambda without captures is needed to pass as a plain function pointer.
    auto write = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    stbi_write_jpg_to_func(write, &out, texture.width, texture.height, 4, texture.pixels.data(), quality);
    return out;
}

Bytes pngOf(const Texture& texture) {
    auto png = engine::encodePng(texture);
    EXPECT_TRUE(png.ok()) << png.error();
    // A failed encode is reported above and gives empty bytes, which the decoder refuses, so the
    // calling test goes on without reading a missing value.
    return png.ok() ? *png : Bytes{};
}

TEST(Picture, PngRoundTripKeepsEveryPixelAndTheSize) {
    // Includes the smallest picture and both orientations of 7 x 3, so swapped width and height
    // would be noticed.
    for (auto [width, height] : {std::pair{1, 1}, {7, 3}, {3, 7}, {320, 100}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Texture original = patterned(width, height);
        auto decoded = engine::decodePicture(pngOf(original));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        // The first star opens the result, the second follows the pointer to the texture inside.
        const Texture& texture = **decoded;
        EXPECT_EQ(texture.width, width);
        EXPECT_EQ(texture.height, height);
        EXPECT_EQ(texture.pixels, original.pixels);
    }
}

TEST(Picture, PngRoundTripAtEveryCompressionLevel) {
    const Texture original = patterned(40, 30);
    // zlib's own levels end at 9, so -5 and 42 check that a level out of range still gives a
    // readable file with the same pixels.
    for (int level : {-5, 0, 1, 9, 42}) {
        auto png = engine::encodePng(original, {.compressionLevel = level});
        ASSERT_TRUE(png.ok()) << png.error();
        auto decoded = engine::decodePicture(*png);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ((*decoded)->pixels, original.pixels) << "level " << level;
    }
}

TEST(Picture, JpegDecodesToItsSizeWithOpaqueNearColours) {
    // Neither 33 nor 17 is a multiple of 8, so the JPEG has partly filled blocks at its right and
    // lower edges.
    Texture original = Texture::blank(33, 17);
    for (int y = 0; y < original.height; ++y) {
        for (int x = 0; x < original.width; ++x) {
            std::uint8_t* p = original.pixel(x, y);
            p[0] = y < 8 ? 220 : 20;  // red top half, blue bottom half
            p[2] = y < 8 ? 20 : 220;
            p[3] = 255;
        }
    }
    auto decoded = engine::decodePicture(jpegOf(original, 95));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const Texture& texture = **decoded;
    ASSERT_EQ(texture.width, 33);
    ASSERT_EQ(texture.height, 17);
    // Both samples lie well away from the colour change at row 8, where lossy compression blurs
    // most. The tolerance of 12 covers the rest of the loss.
    const std::uint8_t* top = texture.pixel(16, 2);
    const std::uint8_t* bottom = texture.pixel(16, 14);
    EXPECT_NEAR(top[0], 220, 12);
    EXPECT_NEAR(top[2], 20, 12);
    EXPECT_NEAR(bottom[0], 20, 12);
    EXPECT_NEAR(bottom[2], 220, 12);
    // JPEG carries no alpha, so the decoder has to fill it in.
    EXPECT_EQ(top[3], 255);
}

TEST(Picture, DamagedOrForeignBytesAreRefused) {
    const Bytes png = pngOf(patterned(64, 64));
    const Bytes jpeg = jpegOf(patterned(64, 64), 80);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cuts fall in different places. 20 bytes hold the signature (8), the chunk's length and
    // type (8) and the width, but no height. The last 20 bytes are the end chunk (12) and 8 more,
    // the checksum and final bytes of the chunk before it.
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ',', ' ', 't', 'e', 'x', 't'}},
        {"gif signature", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"png header only", pngHeaderOnly(64, 64)},
        {"png cut in the header", Bytes(png.begin(), png.begin() + 20)},
        {"png cut in the data", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"png without its last 20 bytes", Bytes(png.begin(), png.end() - 20)},
        {"jpeg cut before the frame header", Bytes(jpeg.begin(), jpeg.begin() + 12)},
    };
    for (const Case& c : cases) {
        auto decoded = engine::decodePicture(c.bytes);
        EXPECT_FALSE(decoded.ok()) << c.name;
        EXPECT_FALSE(decoded.error().empty()) << c.name;
    }
}

TEST(Picture, SizesOverTheLimitsAreRefusedFromTheHeader) {
    // Header-only files: decoding would fail anyway, so the error must name the size, and ASan
    // would report an allocation of the declared size had one been tried.
    for (auto [width, height] :
         {std::pair<std::uint32_t, std::uint32_t>{4097, 1}, {1, 4097}, {4096, 4097}, {8192, 8192}, {16000, 16000}}) {
        // The first two sizes break one side only. The largest, 16000 x 16000, would need
        // 1,024,000,000 bytes as RGBA.
        auto decoded = engine::decodePicture(pngHeaderOnly(width, height));
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find("too large"), std::string::npos)
            << width << "x" << height << ": " << decoded.error();
    }
    // Sizes past what the decoder itself handles are refused as well.
    EXPECT_FALSE(engine::decodePicture(pngHeaderOnly(100000, 100000)).ok());
    // The largest sides a PNG may declare. Only the refusal is checked here, not its wording, as
    // it may come from the decoder rather than from the limits.
    EXPECT_FALSE(engine::decodePicture(pngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF)).ok());
}

TEST(Picture, LimitsAreSettings) {
    const Bytes png = pngOf(patterned(64, 32));
    struct Case {
        engine::PictureLimits limits;
        bool accepted;
    };
    // The picture has 64 x 32 = 2048 pixels. Limits equal to its size accept it, and the other
    // rows each miss by one: width 63, height 31, or 2047 pixels.
    const Case cases[] = {
        {{64, 32, 64 * 32}, true},
        {{63, 32, 1 << 20}, false},
        {{64, 31, 1 << 20}, false},
        {{4096, 4096, 64 * 32 - 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::decodePicture(png, c.limits).ok(), c.accepted)
            << c.limits.maxWidth << "x" << c.limits.maxHeight << " " << c.limits.maxPixels;
    }
    // JPEG headers are checked the same way.
    EXPECT_FALSE(engine::decodePicture(jpegOf(patterned(64, 32), 80), {63, 32, 1 << 20}).ok());
}

Bytes corpusFile(const std::string& name) {
    // The folder is a macro that the build must define. A file that can't be opened fails the
    // expectation and yields empty bytes.
    std::ifstream in(std::filesystem::path(STUNT_PICTURE_CORPUS) / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    // This iterator reads raw bytes; the formatted one would skip those that look like white
    // space.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoder fuzz target's seeds, hostile ones included (tests/fuzz/hostile_jpegs.py wrote those).
TEST(Picture, HostileJpegsAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        // A table the scan names and the file never defines is an error, not whatever memory held.
        {"undefined-huffman-table.jpg", "Huffman table 0x03 was not defined"},
        // 10,000 empty scans over a 1024x1024 picture: stopped past the limit, not decoded for a minute.
        {"scan-bomb.jpg", "more than 100 scans"},
    };
    for (const Case& c : cases) {
        // Both files must fail for the named reason; any other error, such as one for an empty
        // file, doesn't count.
        auto decoded = engine::decodePicture(corpusFile(c.file));
        ASSERT_FALSE(decoded.ok()) << c.file;
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << c.file << ": " << decoded.error();
    }
    // The scan limit is a setting: a baseline file has one scan.
    const Bytes baseline = jpegOf(patterned(16, 16), 80);
    engine::PictureLimits oneScan, noScan;
    // The limit is inclusive: one scan passes a limit of 1 and fails a limit of 0.
    oneScan.maxJpegScans = 1;
    noScan.maxJpegScans = 0;
    EXPECT_TRUE(engine::decodePicture(baseline, oneScan).ok());
    EXPECT_FALSE(engine::decodePicture(baseline, noScan).ok());
}

TEST(Picture, EverySeedOfTheFuzzCorpusDecodesOrIsRefused) {
    for (const auto& entry : std::filesystem::directory_iterator(STUNT_PICTURE_CORPUS)) {
        const std::string name = entry.path().filename();
        auto decoded = engine::decodePicture(corpusFile(name));
        if (!decoded) {
            EXPECT_FALSE(decoded.error().empty()) << name;
            continue;
        }
        // PNG is lossless, so whatever a seed decoded to, JPEGs included, must survive being
        // encoded and read again unchanged.
        auto again = engine::decodePicture(pngOf(**decoded));
        ASSERT_TRUE(again.ok()) << name << ": " << again.error();
        EXPECT_EQ((*again)->pixels, (*decoded)->pixels) << name;
    }
}

// Each decode's error text is its own, also when workers fail at the same moment.
TEST(Picture, ErrorTextsOfDecodesOnSeveralThreadsStayApart) {
    const Bytes jpeg = jpegOf(patterned(64, 64), 80);
    const std::vector<Bytes> inputs = {
        corpusFile("undefined-huffman-table.jpg"),
        Bytes(jpeg.begin(), jpeg.begin() + 12),
        pngHeaderOnly(64, 64),
        pngHeaderOnly(8192, 8192),
    };
    // The text each input gives with no other decode running, used as the reference for the
    // threads.
    std::vector<std::string> alone;
    for (const Bytes& input : inputs) alone.push_back(engine::decodePicture(input).error());
    // One map for each worker, all made before the threads start. Each thread writes only to its
    // own element, so no lock is needed.
    std::vector<std::map<std::string, int>> mixedUp(inputs.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        workers.emplace_back([&, i] {
            // Many rounds make it likely that failures of different workers overlap.
            for (int round = 0; round < 200; ++round) {
                const std::string error = engine::decodePicture(inputs[i]).error();
                if (error != alone[i]) ++mixedUp[i][error];
            }
        });
    }
    // The maps may be read only after all workers have ended.
    for (auto& worker : workers) worker.join();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_FALSE(alone[i].empty()) << i;
        // The message is built only when the check fails, so begin() is not read on an empty map.
        EXPECT_TRUE(mixedUp[i].empty()) << alone[i] << " became " << mixedUp[i].begin()->first;
    }
}

TEST(Picture, EmptyTextureIsNotEncoded) {
    EXPECT_FALSE(engine::encodePng(Texture{}).ok());
    // A texture with a height but no width has no pixels either and gets the same ordinary error.
    EXPECT_FALSE(engine::encodePng(Texture::blank(0, 5)).ok());
}

TEST(Picture, TextureWithWrongPixelCountIsAProgrammerError) {
    // 4 x 4 pixels need 64 bytes and 63 are left. A texture that contradicts its own size throws,
    // unlike the empty one, which returns an error.
    Texture broken = Texture::blank(4, 4);
    broken.pixels.pop_back();
    EXPECT_THROW((void)engine::encodePng(broken), std::logic_error);
}

}  // namespace
