/*
 * Checks a GIF decoder with files made on the spot: a small description of canvas and frames is
 * encoded by giflib, then handed to the decoder as bytes. Damaged files come from patching or
 * cutting those bytes at offsets fixed by the format. Results are compared as RGBA pixels of the
 * whole canvas, so a frame also shows what earlier frames and their disposals left. The last tests
 * run the decoder as an asynchronous job under a headless runtime, where a routine waits for the
 * result.
 */
#include "engine/gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Bytes;
using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
constexpr Rgba clear{0, 0, 0, 0};
// Palette indexes of the colours above in every fixture's colour map.
constexpr std::uint8_t R = 0, G = 1, B = 2, W = 3;

struct FrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indexes;  // width * height, rows from the top
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delayHundredths = 0;
    bool control = true;  // write a graphics control extension
    bool interlace = false;
};

// An empty loopCount writes no loop extension, which differs from 0, a count that is written.
// loopId must have 11 characters, because that many bytes are read from it.
struct GifSpec {
    int width = 0, height = 0;
    std::vector<FrameSpec> frames;
    std::optional<int> loopCount;        // NETSCAPE2.0 extension when set
    const char* loopId = "NETSCAPE2.0";  // 11 characters
    int colourBits = 2;                  // global colour map of 1 << bits entries, R G B W first
};

GifSpec canvas(int width, int height) {
    GifSpec spec;
    spec.width = width;
    spec.height = height;
    return spec;
}

// giflib's output callback. UserData is the pointer given to EGifOpen, here the byte vector, and
// returning less than length would make giflib report a write error.
int writeToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Encodes a GIF with giflib's own encoder.
Bytes buildGif(const GifSpec& spec) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
    EXPECT_NE(gif, nullptr);
    // Extensions belong to GIF89a, and the version is written together with the screen descriptor,
    // so it has to be set before that.
    EGifSetGifVersion(gif, true);
    // The map has 2^colourBits entries, 4 for 2 bits and 8 for 3. Entries past the four named
    // colours stay black.
    std::vector<GifColorType> colours(std::size_t(1) << spec.colourBits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < 4 && i < colours.size(); ++i) {
        const Rgba c = std::array{red, green, blue, white}[i];
        colours[i] = {c[0], c[1], c[2]};
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    EXPECT_EQ(EGifPutScreenDesc(gif, spec.width, spec.height, 8, 0, map), GIF_OK);
    // giflib made its own copy in the call above, so this one can go.
    GifFreeMapObject(map);
    if (spec.loopCount) {
        // Sub-block 1 holds the count in 16 bits, low byte first: 5 becomes 1, 5, 0 and 65535
        // becomes 1, 255, 255.
        const GifByteType count[] = {1, GifByteType(*spec.loopCount & 0xFF), GifByteType(*spec.loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, spec.loopId);
        EGifPutExtensionBlock(gif, 3, count);
        EGifPutExtensionTrailer(gif);
    }
    for (const FrameSpec& frame : spec.frames) {
        if (frame.control) {
            // A control extension applies to the image that follows, so it goes before the
            // descriptor. With control off, the delay, disposal and transparent index of the
            // FrameSpec do not reach the file.
            GraphicsControlBlock gcb{frame.disposal, false, frame.delayHundredths, frame.transparent};
            GifByteType block[4];
            EGifGCBToExtension(&gcb, block);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        }
        EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlace, nullptr),
                  GIF_OK);
        std::vector<int> order;
        if (frame.interlace) {
            // giflib writes rows in the order it is given them, so the four interlace passes are
            // laid out here. For 11 rows the order is 0, 8, then 4, then 2, 6, 10, then 1, 3, 5,
            // 7, 9.
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
                for (int y = start; y < frame.height; y += step) order.push_back(y);
            }
        } else {
            for (int y = 0; y < frame.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> row(frame.indexes.begin() + y * frame.width,
                                          frame.indexes.begin() + (y + 1) * frame.width);
            EXPECT_EQ(EGifPutLine(gif, row.data(), frame.width), GIF_OK);
        }
    }
    // Closing writes the trailer byte and frees gif, so out is a complete file only after this
    // call.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

FrameSpec solid(int width, int height, std::uint8_t index) {
    FrameSpec frame;
    frame.width = width;
    frame.height = height;
    frame.indexes.assign(std::size_t(width * height), index);
    return frame;
}

// Byte offsets in files that buildGif made.
constexpr std::size_t screenWidthAt = 6, screenHeightAt = 8, screenFlagsAt = 10, globalMapAt = 13;
// The low three bits of the flags hold N for a map of 2^(N+1) colours of 3 bytes: N = 1 gives 4
// colours and 12 bytes. The top bit says whether there is a map at all.
std::size_t globalMapBytes(const Bytes& gif) {
    return gif[screenFlagsAt] & 0x80 ? 3u << ((gif[screenFlagsAt] & 7) + 1) : 0;
}
// The first image descriptor of a file whose first frame has no control extension and no loop one.
std::size_t firstImageAt(const Bytes& gif) { return globalMapAt + globalMapBytes(gif); }

void putWord(Bytes& gif, std::size_t at, int value) {
    gif[at] = std::uint8_t(value & 0xFF);
    gif[at + 1] = std::uint8_t(value >> 8);
}

// Declares a smaller global colour map than the one the pixels were encoded against.
void shrinkGlobalMap(Bytes& gif, int bits) {
    // Taken before the flags change, because globalMapBytes works from them. Going from 3 bits to
    // 2 shrinks the map from 24 bytes to 12 and cuts out bytes 25 to 36. The image data stays as
    // it was, so its indexes can now point past the map.
    const std::size_t oldBytes = globalMapBytes(gif);
    gif[screenFlagsAt] = std::uint8_t((gif[screenFlagsAt] & ~7) | (bits - 1));
    gif.erase(gif.begin() + std::ptrdiff_t(globalMapAt + globalMapBytes(gif)),
              gif.begin() + std::ptrdiff_t(globalMapAt + oldBytes));
}

void removeGlobalMap(Bytes& gif) {
    // Has to be read before the flag is cleared: afterwards it would be 0 and nothing would be
    // cut.
    const std::size_t bytes = globalMapBytes(gif);
    gif[screenFlagsAt] &= 0x7F;
    gif.erase(gif.begin() + globalMapAt, gif.begin() + std::ptrdiff_t(globalMapAt + bytes));
}

Rgba pixelOf(const engine::GifFrame& frame, int x, int y) {
    const std::uint8_t* p = frame.texture->pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

std::vector<Rgba> rowOf(const engine::GifFrame& frame, int y) {
    std::vector<Rgba> row;
    for (int x = 0; x < frame.texture->width; ++x) row.push_back(pixelOf(frame, x, y));
    return row;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure the
// caller gets a default-made animation, so tests check the frame count with ASSERT before they
// index frames.
engine::GifAnimation decodeOk(const Bytes& bytes, const engine::GifLimits& limits = {}) {
    auto gif = engine::decodeGif(bytes, limits);
    EXPECT_TRUE(gif.ok()) << gif.error();
    return gif.ok() ? std::move(*gif) : engine::GifAnimation{};
}

TEST(Gif, FramesAreWholeCanvasTexturesWithSizeDelaysAndPointSampling) {
    GifSpec spec = canvas(5, 3);
    spec.frames = {solid(5, 3, R), solid(5, 3, G), solid(5, 3, B)};
    spec.frames[0].delayHundredths = 10;
    spec.frames[1].delayHundredths = 0;  // kept as 0
    spec.frames[2].delayHundredths = 65535;
    const auto gif = decodeOk(buildGif(spec));
    EXPECT_EQ(gif.width, 5);
    EXPECT_EQ(gif.height, 3);
    ASSERT_EQ(gif.frames.size(), 3u);
    // GIF delays are in hundredths of a second, so 10 is 0.1 s and the 16-bit maximum 65535 is
    // 655.35 s. A delay of 0 is passed on with no minimum put in its place.
    EXPECT_DOUBLE_EQ(gif.frames[0].delaySeconds, 0.1);
    EXPECT_DOUBLE_EQ(gif.frames[1].delaySeconds, 0.0);
    EXPECT_DOUBLE_EQ(gif.frames[2].delaySeconds, 655.35);
    for (const auto& frame : gif.frames) {
        EXPECT_EQ(frame.texture->width, 5);
        EXPECT_EQ(frame.texture->height, 3);
        EXPECT_EQ(frame.texture->pixels.size(), 5u * 3u * 4u);
        EXPECT_EQ(frame.texture->filter, engine::TextureFilter::Point);
        EXPECT_EQ(frame.texture->wrap, engine::TextureWrap::Clamp);
    }
    EXPECT_EQ(pixelOf(gif.frames[0], 4, 2), red);
    EXPECT_EQ(pixelOf(gif.frames[2], 0, 0), blue);
}

TEST(Gif, FrameWithoutControlExtensionHasNoDelayAndKeepsTheCanvas) {
    GifSpec spec = canvas(2, 1);
    spec.frames = {solid(2, 1, R), solid(1, 1, G)};
    spec.frames[0].control = false;
    spec.frames[1].control = false;
    const auto gif = decodeOk(buildGif(spec));
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[0].delaySeconds, 0.0);
    // The second frame covers x 0 only. The red at x 1 is the first frame's, kept because no
    // disposal was given.
    EXPECT_EQ(rowOf(gif.frames[1], 0), (std::vector<Rgba>{green, red}));
}

TEST(Gif, LoopCountComesFromTheApplicationExtension) {
    struct Case {
        std::optional<int> loop;
        const char* id;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, "NETSCAPE2.0", -1},  // absent: plays once
        {0, "NETSCAPE2.0", 0},              // for ever
        {5, "NETSCAPE2.0", 5},
        {65535, "NETSCAPE2.0", 65535},
        {3, "ANIMEXTS1.0", 3},
        {3, "XMPDataXMP ", -1},  // another application's block
    };
    for (const Case& c : cases) {
        GifSpec spec = canvas(1, 1);
        spec.frames = {solid(1, 1, R)};
        spec.loopCount = c.loop;
        spec.loopId = c.id;
        // -1 means that no loop count was found, also when another application's block is present:
        // its bytes must not be taken for a count even though they have the same shape here.
        EXPECT_EQ(decodeOk(buildGif(spec)).loopCount, c.expected) << c.id << " " << c.loop.value_or(-1);
    }
}

// Canvas 4x1: frame 0 fills it red, frame 1 draws green at x 1..2, frame 2 is wholly transparent,
// so frame 2 shows what frame 1's disposal left.
TEST(Gif, DisposalMethodsDecideWhatTheNextFrameStartsFrom) {
    const std::vector<Rgba> drawn = {red, green, green, red};
    struct Case {
        const char* name;
        int disposal;
        std::vector<Rgba> after;
    };
    // "background" clears just the frame's own rectangle, x 1 and 2, to transparent and not to a
    // colour. "previous" brings back the red from before the frame. Code 6, which the format does
    // not define, counts as keep.
    const Case cases[] = {
        {"unspecified", DISPOSAL_UNSPECIFIED, drawn},
        {"keep", DISPOSE_DO_NOT, drawn},
        {"background", DISPOSE_BACKGROUND, {red, clear, clear, red}},
        {"previous", DISPOSE_PREVIOUS, {red, red, red, red}},
        {"undefined code 6", 6, drawn},
    };
    for (const Case& c : cases) {
        GifSpec spec = canvas(4, 1);
        FrameSpec middle = solid(2, 1, G);
        middle.left = 1;
        middle.disposal = c.disposal;
        FrameSpec hidden = solid(4, 1, W);
        hidden.transparent = W;
        spec.frames = {solid(4, 1, R), middle, hidden};
        const auto gif = decodeOk(buildGif(spec));
        ASSERT_EQ(gif.frames.size(), 3u) << c.name;
        EXPECT_EQ(rowOf(gif.frames[1], 0), drawn) << c.name;
        EXPECT_EQ(rowOf(gif.frames[2], 0), c.after) << c.name;
    }
}

TEST(Gif, DisposalsChainAcrossFrames) {
    // Restoring goes back to the canvas before the restoring frame, even after a cleared frame,
    // and a first frame restored leaves the transparent start.
    GifSpec spec = canvas(3, 1);
    FrameSpec first = solid(3, 1, R);
    first.disposal = DISPOSE_PREVIOUS;
    FrameSpec second = solid(1, 1, G);
    second.disposal = DISPOSE_BACKGROUND;
    FrameSpec third = solid(3, 1, B);
    third.disposal = DISPOSE_PREVIOUS;
    FrameSpec fourth = solid(3, 1, W);
    fourth.transparent = W;
    spec.frames = {first, second, third, fourth};
    const auto gif = decodeOk(buildGif(spec));
    ASSERT_EQ(gif.frames.size(), 4u);
    // Restoring the first frame takes its red away, so the green lies on a clear canvas. Clearing
    // the green leaves the canvas wholly clear, which is also what the third frame's restore goes
    // back to, so the fourth shows nothing.
    EXPECT_EQ(rowOf(gif.frames[0], 0), (std::vector<Rgba>{red, red, red}));
    EXPECT_EQ(rowOf(gif.frames[1], 0), (std::vector<Rgba>{green, clear, clear}));
    EXPECT_EQ(rowOf(gif.frames[2], 0), (std::vector<Rgba>{blue, blue, blue}));
    EXPECT_EQ(rowOf(gif.frames[3], 0), (std::vector<Rgba>{clear, clear, clear}));
}

TEST(Gif, TransparentIndexLeavesTheCanvasAndTheFirstFrameStartsClear) {
    GifSpec spec = canvas(4, 1);
    FrameSpec first = solid(4, 1, R);
    first.indexes = {R, W, R, W};
    first.transparent = W;
    FrameSpec second = solid(4, 1, B);
    second.indexes = {G, G, B, B};
    second.transparent = G;
    spec.frames = {first, second};
    const auto gif = decodeOk(buildGif(spec));
    ASSERT_EQ(gif.frames.size(), 2u);
    // x 1 and 3 were not drawn, so they show the transparent start. In the second frame index G
    // leaves x 0 and 1 alone, and the two B pixels are painted.
    EXPECT_EQ(rowOf(gif.frames[0], 0), (std::vector<Rgba>{red, clear, red, clear}));
    EXPECT_EQ(rowOf(gif.frames[1], 0), (std::vector<Rgba>{red, clear, blue, blue}));
}

TEST(Gif, InterlacedRowsLandInPlace) {
    GifSpec spec = canvas(2, 11);
    FrameSpec frame = solid(2, 11, R);
    // A row's colour follows from its number modulo 4, so a misplaced row shows: if rows were kept
    // in file order, y 1 would hold row 8 and be red instead of green.
    for (int y = 0; y < 11; ++y)
        frame.indexes[std::size_t(y * 2)] = frame.indexes[std::size_t(y * 2 + 1)] = std::uint8_t(y % 4);
    frame.interlace = true;
    spec.frames = {frame};
    const auto gif = decodeOk(buildGif(spec));
    ASSERT_EQ(gif.frames.size(), 1u);
    for (int y = 0; y < 11; ++y) {
        EXPECT_EQ(pixelOf(gif.frames[0], 1, y), (std::array{red, green, blue, white}[std::size_t(y % 4)])) << y;
    }
}

TEST(Gif, FramesReachingOutsideTheCanvasAreClipped) {
    GifSpec spec = canvas(4, 3);
    FrameSpec corner = solid(3, 3, G);  // covers x 2..4, y 1..3 of a 4x3 canvas
    corner.left = 2;
    corner.top = 1;
    FrameSpec beyond = solid(5, 5, B);  // wholly outside: draws nothing, still a frame
    beyond.left = 100;
    beyond.top = 100;
    spec.frames = {solid(4, 3, R), corner, beyond};
    const auto gif = decodeOk(buildGif(spec));
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(rowOf(gif.frames[1], 0), (std::vector<Rgba>{red, red, red, red}));
    // The frame starts at x 2, y 1, so its third column and third row fall outside and two by two
    // pixels remain.
    EXPECT_EQ(rowOf(gif.frames[1], 1), (std::vector<Rgba>{red, red, green, green}));
    EXPECT_EQ(rowOf(gif.frames[1], 2), (std::vector<Rgba>{red, red, green, green}));
    EXPECT_EQ(gif.frames[2].texture->pixels, gif.frames[1].texture->pixels);
}

TEST(Gif, IndexesPastTheColourMapDrawNothing) {
    // Encoded against 8 colours, then the map is cut to 4: indexes 4..7 have no colour.
    GifSpec spec = canvas(6, 1);
    spec.colourBits = 3;
    FrameSpec base = solid(6, 1, R);
    FrameSpec over = solid(6, 1, G);
    over.indexes = {G, 4, 5, B, 6, 7};
    spec.frames = {base, over};
    Bytes bytes = buildGif(spec);
    // The pixels are still coded for 8 colours, so 4 to 7 decode but find no entry. They act as
    // transparent: x 1, 2, 4 and 5 keep the red of the first frame.
    shrinkGlobalMap(bytes, 2);
    const auto gif = decodeOk(bytes);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(rowOf(gif.frames[1], 0), (std::vector<Rgba>{green, red, red, blue, red, red}));
}

TEST(Gif, HostileHeadersAreRefused) {
    GifSpec spec = canvas(8, 8);
    spec.frames = {solid(8, 8, R)};
    // firstImageAt holds only when the descriptor directly follows the colour map, so no control
    // or loop extension may come between. The offset here is 13 + 12 = 25.
    spec.frames[0].control = false;
    const Bytes good = buildGif(spec);
    const std::size_t image = firstImageAt(good);
    struct Case {
        const char* name;
        void (*change)(Bytes&, std::size_t image);
        const char* error;
    };
    // The lambdas patch header words in place. In an image descriptor the width is at byte 5 and
    // the height at byte 7, after the separator, left and top. A canvas of 4097 by 8 has a small
    // area, so that case shows a limit on the side itself.
    const Case cases[] = {
        {"canvas of zero width", [](Bytes& b, std::size_t) { putWord(b, screenWidthAt, 0); }, "no pixels"},
        {"canvas of zero height", [](Bytes& b, std::size_t) { putWord(b, screenHeightAt, 0); }, "no pixels"},
        {"canvas 65535 square",
         [](Bytes& b, std::size_t) {
             putWord(b, screenWidthAt, 65535);
             putWord(b, screenHeightAt, 65535);
         },
         "too large"},
        {"canvas 4097 wide", [](Bytes& b, std::size_t) { putWord(b, screenWidthAt, 4097); }, "too large"},
        {"frame of zero width", [](Bytes& b, std::size_t at) { putWord(b, at + 5, 0); }, "no pixels"},
        {"frame of zero height", [](Bytes& b, std::size_t at) { putWord(b, at + 7, 0); }, "no pixels"},
        {"frame 65535 square",
         [](Bytes& b, std::size_t at) {
             putWord(b, at + 5, 65535);
             putWord(b, at + 7, 65535);
         },
         "too large"},
        {"frame larger than its data",  // within the limits, but the pixel data ends early
         [](Bytes& b, std::size_t at) {
             putWord(b, at + 5, 3000);
             putWord(b, at + 7, 3000);
         },
         "damaged"},
        {"no colour map at all", [](Bytes& b, std::size_t) { removeGlobalMap(b); }, "no colour map"},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.change(bytes, image);
        auto gif = engine::decodeGif(bytes);
        ASSERT_FALSE(gif.ok()) << c.name;
        EXPECT_NE(gif.error().find(c.error), std::string::npos) << c.name << ": " << gif.error();
    }
}

TEST(Gif, FrameCountIsLimited) {
    GifSpec spec = canvas(1, 1);
    spec.frames.assign(11, solid(1, 1, R));
    const Bytes bytes = buildGif(spec);
    engine::GifLimits limits;
    // The limit is inclusive: 11 frames pass with a limit of 11 and are refused with 10.
    limits.maxFrames = 11;
    EXPECT_EQ(decodeOk(bytes, limits).frames.size(), 11u);
    limits.maxFrames = 10;
    auto refused = engine::decodeGif(bytes, limits);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("more than 10 frames"), std::string::npos) << refused.error();
}

TEST(Gif, DecodedBytesAreBudgetedBeforeEachFrame) {
    // 100x100 canvas: 40000 bytes per frame kept, plus 100 for reading a 10x10 frame.
    GifSpec spec = canvas(100, 100);
    spec.frames = {solid(100, 100, R), solid(10, 10, G), solid(10, 10, B)};
    const Bytes bytes = buildGif(spec);
    // Reading takes one byte per pixel for the indexes, so the sum is 50000 + 2 * 40100 = 130200.
    // That exact budget passes and one byte less fails. A budget of 40000 has room for the first
    // canvas but not for its indexes as well.
    const std::size_t all = (40000 + 10000) + (40000 + 100) * 2;
    engine::GifLimits limits;
    limits.maxDecodedBytes = all;
    EXPECT_EQ(decodeOk(bytes, limits).frames.size(), 3u);
    for (std::size_t budget : {all - 1, std::size_t(40000), std::size_t(39999), std::size_t(0)}) {
        limits.maxDecodedBytes = budget;
        auto refused = engine::decodeGif(bytes, limits);
        ASSERT_FALSE(refused.ok()) << budget;
        EXPECT_NE(refused.error().find("decodes to more than"), std::string::npos) << refused.error();
    }
}

TEST(Gif, CutOrPaddedFiles) {
    GifSpec spec = canvas(8, 8);
    spec.frames = {solid(8, 8, R), solid(8, 8, G)};
    spec.frames[0].control = spec.frames[1].control = false;
    const Bytes whole = buildGif(spec);
    const std::size_t secondImage = [&] {
        // The second descriptor follows the first frame's data, which ends with a zero block.
        std::size_t at = firstImageAt(whole) + 10 + 1;  // descriptor, LZW code size
        while (whole[at] != 0) at += whole[at] + 1u;
        return at + 1;
    }();
    // 0x2C opens an image descriptor. The walk hopped over the data sub-blocks by their length
    // bytes, and this stops the test if it did not end on the second image, as the cuts below
    // depend on it.
    ASSERT_EQ(whole[secondImage], 0x2C);
    struct Case {
        const char* name;
        Bytes bytes;
        int frames;  // 0: refused
    };
    Bytes padded = whole;
    padded.insert(padded.end() - 1, {0x99, 0x42, 0x00});  // garbage before the trailer
    // The place of the cut decides: before or inside the second descriptor the finished frame is
    // kept, but inside a frame's pixel data the whole file is refused. An offset of 14 covers the
    // 10-byte descriptor, the code size, a block length and two data bytes. The last case has 15
    // bytes, more than the 13 of header and screen descriptor, so it is not merely too short.
    const Case cases[] = {
        {"empty", {}, 0},
        {"header only", Bytes(whole.begin(), whole.begin() + 6), 0},
        {"screen only", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(firstImageAt(whole))), 0},
        {"cut in the first frame", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(firstImageAt(whole) + 14)), 0},
        {"cut before the second frame", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondImage)), 1},
        {"cut in the second frame's descriptor", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondImage + 4)),
         1},
        {"cut in the second frame's data", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondImage + 14)), 0},
        {"no trailer", Bytes(whole.begin(), whole.end() - 1), 2},
        {"garbage after the frames", padded, 2},
        {"not a GIF", {'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},
    };
    for (const Case& c : cases) {
        auto gif = engine::decodeGif(c.bytes);
        if (c.frames == 0) {
            EXPECT_FALSE(gif.ok()) << c.name;
            EXPECT_FALSE(gif.error().empty()) << c.name;
        } else {
            ASSERT_TRUE(gif.ok()) << c.name << ": " << gif.error();
            EXPECT_EQ(int(gif->frames.size()), c.frames) << c.name;
        }
    }
}

TEST(Gif, FileWithoutFramesIsRefused) {
    GifSpec spec = canvas(4, 4);
    // The loop extension puts something after the screen descriptor, so the file is well formed
    // yet has no image.
    spec.loopCount = 0;
    auto gif = engine::decodeGif(buildGif(spec));
    ASSERT_FALSE(gif.ok());
    EXPECT_NE(gif.error().find("no frames"), std::string::npos) << gif.error();
}

}  // namespace

namespace {

using testing_support::HeadlessTest;

// Test component whose routine waits for a decode and logs the frame numbers of its start and its
// resumption. job is a member so that the test can look at the result from outside the routine.
class GifPlayer : public engine::Behaviour {
public:
    std::shared_ptr<engine::GifDecodeJob> job;
    std::vector<std::string> events;

    // bytes is taken by value, so the routine keeps its own data after the caller's temporary is
    // gone. The code up to co_await runs during startRoutine: the test finds job set without
    // stepping a frame.
    engine::Routine load(Bytes bytes) {
        job = engine::decodeGifAsync(std::move(bytes));
        events.push_back("started in frame " + std::to_string(engine::Time::frameCount()));
        co_await job;
        events.push_back("done in frame " + std::to_string(engine::Time::frameCount()));
    }
};

class GifAsyncTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // start(0) builds this scene, and the builder stores the component in player. The scene
        // therefore has to be added first, and player is null until the start.
        engine::SceneManager::addToBuild(
            0, "Main", [this](engine::Scene&) { player = engine::createObject("player")->addComponent<GifPlayer>(); });
        runtime().start(0);
    }
    GifPlayer* player = nullptr;
};

TEST_F(GifAsyncTest, RoutineAwaitsTheDecodeWhichLandsInTheNextFrame) {
    GifSpec spec = canvas(3, 2);
    spec.frames = {solid(3, 2, R), solid(3, 2, G)};
    spec.loopCount = 0;
    player->startRoutine(player->load(buildGif(spec)));
    ASSERT_TRUE(player->job);
    EXPECT_FALSE(player->job->isDone());  // handed over on the main thread only, in a later frame
    stepFrames(1);
    ASSERT_TRUE(player->job->isDone());
    const auto& result = player->job->result();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->frames.size(), 2u);
    EXPECT_EQ(result->loopCount, 0);
    // One frame has passed since the start, hence the - 1. The next step shows that the routine
    // resumed once, in the frame the job was done: a resumption one frame later would log started
    // + 2.
    const std::int64_t started = engine::Time::frameCount() - 1;
    stepFrames(1);
    EXPECT_EQ(player->events, (std::vector<std::string>{"started in frame " + std::to_string(started),
                                                        "done in frame " + std::to_string(started + 1)}));
}

TEST_F(GifAsyncTest, RefusedFileGivesAnErrorResult) {
    // These are just the six signature bytes, so the decode has to fail. The failure arrives as
    // the job's result, in the same way as a success, and not as an exception.
    auto job = engine::decodeGifAsync(Bytes{'G', 'I', 'F', '8', '9', 'a'});
    ASSERT_TRUE(stepUntil([&] { return job->isDone(); }));
    EXPECT_FALSE(job->result().ok());
    EXPECT_FALSE(job->result().error().empty());
}

TEST_F(GifAsyncTest, ResultBeforeDoneIsAProgrammerError) {
    GifSpec spec = canvas(1, 1);
    spec.frames = {solid(1, 1, R)};
    auto job = engine::decodeGifAsync(buildGif(spec));
    // Asking too early throws, which keeps a mistake in the calling code apart from the error
    // result of a bad file. The job is then stepped to its end, so it is not left unfinished when
    // the test closes.
    EXPECT_THROW((void)job->result(), std::logic_error);
    ASSERT_TRUE(stepUntil([&] { return job->isDone(); }));
}

}  // namespace
