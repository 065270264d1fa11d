// GIF frames to PNG files, the work of caching a downloaded GIF: our decoder and PNG encoder
// against giflib's own whole-file decode (DGifSlurp) with straightforward compositing and the same
// libpng calls made directly, on a generated GIF of 24 frames at 320x100. Also the PNG encoders
// side by side (libpng at two levels, stb_image_write) on the same frames.
//
// The GIF house ads end to end, through MyGifHandler in a running frame loop: the GIF downloaded
// from a loopback server, decoded and written to the file cache (BM_HouseGifDownloadDecodeCache,
// against BM_GifToPng_Reference), and restored from that cache (BM_HouseGifRestore, against
// BM_FrameFilesRead_Reference: the same frame files read and decoded with libpng directly). The
// handler works on worker threads, so these compare wall-clock times.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <httplib.h>
#include <png.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/gif.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "promo/my_gif_handler.h"
#include "sdk/marquon_ads.h"

namespace {

using engine::Bytes;

constexpr int kWidth = 320, kHeight = 100, kFrames = 24;
constexpr int kTransparent = 255;

int writeToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A banner-like animation: a full first frame of smooth bands, then frames that alternately redraw
// the whole canvas and a moving 200x60 patch with transparent holes, kept in place (disposal 1).
Bytes makeGif() {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
    EGifSetGifVersion(gif, true);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType((i * 7) & 255)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
    GifFreeMapObject(map);
    const GifByteType loop[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    for (int f = 0; f < kFrames; ++f) {
        const bool whole = f % 2 == 0;
        const int left = whole ? 0 : (f * 5) % 120, top = whole ? 0 : (f * 3) % 40;
        const int width = whole ? kWidth : 200, height = whole ? kHeight : 60;
        GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 9, whole ? NO_TRANSPARENT_COLOR : kTransparent};
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        EGifPutImageDesc(gif, left, top, width, height, false, nullptr);
        std::vector<GifPixelType> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int band = int(40 * std::sin((x + f * 6) * 0.03) + 30 * std::cos((y + f) * 0.08)) + 128;
                const bool hole = !whole && ((x / 10 + y / 10) % 3 == 0);
                row[std::size_t(x)] = GifPixelType(hole ? kTransparent : (band & 0xFE));
            }
            EGifPutLine(gif, row.data(), width);
        }
    }
    EGifCloseFile(gif, &error);
    return out;
}

const Bytes& sampleGif() {
    static const Bytes gif = makeGif();
    return gif;
}

// libpng, called directly with the settings encodePng uses.
struct PngOut {
    Bytes bytes;
};
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}
void pngFlush(png_structp) {}

bool libpngEncode(const std::uint8_t* rgba, int width, int height, int level, PngOut& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * std::size_t(width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct MemoryInput {
    const Bytes* bytes;
    std::size_t position = 0;
};
int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count = std::min(std::size_t(length), input->bytes->size() - input->position);
    std::memcpy(out, input->bytes->data() + input->position, count);
    input->position += count;
    return int(count);
}

// giflib's own decode with the compositing any caller must add: disposal, transparency, one RGBA
// canvas copy per frame. No limits, no clipping checks beyond what the sample needs.
std::vector<Bytes> referenceDecode(const Bytes& bytes) {
    MemoryInput input{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, readFromMemory, &error);
    DGifSlurp(gif);
    const int width = gif->SWidth, height = gif->SHeight;
    Bytes canvas(std::size_t(width) * std::size_t(height) * 4, 0), saved;
    std::vector<Bytes> frames;
    frames.reserve(std::size_t(gif->ImageCount));
    int disposal = DISPOSAL_UNSPECIFIED;
    GifImageDesc previous{};
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        if (disposal == DISPOSE_BACKGROUND) {
            for (int y = previous.Top; y < previous.Top + previous.Height; ++y) {
                std::memset(&canvas[(std::size_t(y) * width + previous.Left) * 4], 0, std::size_t(previous.Width) * 4);
            }
        } else if (disposal == DISPOSE_PREVIOUS) {
            canvas = saved;
        }
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            const GifByteType* source = image.RasterBits + std::size_t(y) * d.Width;
            std::uint8_t* target = &canvas[(std::size_t(d.Top + y) * width + d.Left) * 4];
            for (int x = 0; x < d.Width; ++x, target += 4) {
                const int index = source[x];
                if (index == gcb.TransparentColor) continue;
                const GifColorType& c = map->Colors[index];
                target[0] = c.Red;
                target[1] = c.Green;
                target[2] = c.Blue;
                target[3] = 255;
            }
        }
        frames.push_back(canvas);
        disposal = gcb.DisposalMode;
        previous = d;
    }
    DGifCloseFile(gif, &error);
    return frames;
}

void BM_GifToPng_Ours(benchmark::State& state) {
    const Bytes& gif = sampleGif();
    for (auto _ : state) {
        auto animation = engine::decodeGif(gif);
        std::size_t written = 0;
        for (const auto& frame : animation->frames) written += engine::encodePng(*frame.texture)->size();
        benchmark::DoNotOptimize(written);
    }
}

void BM_GifToPng_Reference(benchmark::State& state) {
    const Bytes& gif = sampleGif();
    const int level = engine::PngSettings{}.compressionLevel;
    for (auto _ : state) {
        const auto frames = referenceDecode(gif);
        std::size_t written = 0;
        for (const Bytes& frame : frames) {
            PngOut out;
            libpngEncode(frame.data(), kWidth, kHeight, level, out);
            written += out.bytes.size();
        }
        benchmark::DoNotOptimize(written);
    }
}

void BM_GifDecode_Ours(benchmark::State& state) {
    const Bytes& gif = sampleGif();
    for (auto _ : state) {
        auto animation = engine::decodeGif(gif);
        benchmark::DoNotOptimize(animation);
    }
}

void BM_GifDecode_Reference(benchmark::State& state) {
    const Bytes& gif = sampleGif();
    for (auto _ : state) {
        auto frames = referenceDecode(gif);
        benchmark::DoNotOptimize(frames);
    }
}

// PNG encoders on the 24 decoded frames; the counter is the total PNG size.
const std::vector<Bytes>& sampleFrames() {
    static const std::vector<Bytes> frames = referenceDecode(sampleGif());
    return frames;
}

void BM_PngEncode_Libpng(benchmark::State& state) {
    const int level = int(state.range(0));
    std::size_t written = 0;
    for (auto _ : state) {
        written = 0;
        for (const Bytes& frame : sampleFrames()) {
            PngOut out;
            libpngEncode(frame.data(), kWidth, kHeight, level, out);
            written += out.bytes.size();
        }
        benchmark::DoNotOptimize(written);
    }
    state.counters["png_bytes"] = double(written);
}

void stbWrite(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void BM_PngEncode_StbImageWrite(benchmark::State& state) {
    std::size_t written = 0;
    for (auto _ : state) {
        written = 0;
        for (const Bytes& frame : sampleFrames()) {
            Bytes out;
            stbi_write_png_to_func(stbWrite, &out, kWidth, kHeight, 4, frame.data(), kWidth * 4);
            written += out.size();
        }
        benchmark::DoNotOptimize(written);
    }
    state.counters["png_bytes"] = double(written);
}

// A launch with a data folder of its own and a loopback server that serves the sample GIF.
class HouseGifLaunch {
public:
    static constexpr const char* kProduct = "com.marquon.bench";

    HouseGifLaunch()
        : folder_(std::filesystem::temp_directory_path() / ("stunt-gif-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::Files::configure({.assetFolder = folder_, .dataFolder = folder_});
        engine::SceneManager::addToBuild(0, "Bench", [](engine::Scene&) {});
        runtime_.start(0);
        server_.Get("/promo/com.marquon.bench.gif", [](const httplib::Request&, httplib::Response& response) {
            const Bytes& gif = sampleGif();
            response.set_content(reinterpret_cast<const char*>(gif.data()), gif.size(), "image/gif");
        });
        const int port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun listening would leave it listening for good.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url_ = "http://127.0.0.1:" + std::to_string(port) + "/promo/" + kProduct + ".gif";
    }
    ~HouseGifLaunch() {
        server_.stop();
        thread_.join();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A handler started on the list of the one GIF, stepped until the GIF is in memory (from the
    // file cache when it is there, else downloaded); null when it never arrives.
    std::shared_ptr<MyGifManager> load() {
        MarquonAds::arlistgif = {url_};
        engine::Object* object = engine::createObject("GifHandler");
        auto* handler = object->addComponent<MyGifHandler>();
        for (int frame = 0; frame < 600 && handler->IsEmpty(); ++frame) runtime_.step();
        auto gif = handler->GetRandomGif();
        engine::destroy(object);
        runtime_.step();
        return gif;
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    engine::Runtime runtime_;
    httplib::Server server_;
    std::thread thread_;
    std::string url_;
};

void BM_HouseGifDownloadDecodeCache(benchmark::State& state) {
    HouseGifLaunch launch;
    for (auto _ : state) {
        state.PauseTiming();
        MyGifManager::removeFiles(HouseGifLaunch::kProduct);
        state.ResumeTiming();
        const auto gif = launch.load();
        if (!gif || gif->LoopCount != kFrames || !MyGifManager::isCached(HouseGifLaunch::kProduct)) {
            state.SkipWithError("the GIF was not downloaded and cached");
            return;
        }
    }
}

void BM_HouseGifRestore(benchmark::State& state) {
    HouseGifLaunch launch;
    if (!launch.load()) {
        state.SkipWithError("the GIF was not downloaded");
        return;
    }
    for (auto _ : state) {
        const auto gif = launch.load();
        if (!gif || gif->LoopCount != kFrames) {
            state.SkipWithError("the GIF was not restored");
            return;
        }
    }
}

// The frame files of the cache, read and decoded by libpng's simplified reader into RGBA.
void BM_FrameFilesRead_Reference(benchmark::State& state) {
    HouseGifLaunch launch;
    if (!launch.load()) {
        state.SkipWithError("the GIF was not downloaded");
        return;
    }
    std::vector<std::filesystem::path> files;
    for (int n = 0; n < kFrames; ++n)
        files.push_back(launch.folder() / MyGifManager::frameFile(HouseGifLaunch::kProduct, n));
    for (auto _ : state) {
        std::vector<Bytes> frames;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
            image.format = PNG_FORMAT_RGBA;
            Bytes pixels(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            frames.push_back(std::move(pixels));
        }
        benchmark::DoNotOptimize(frames);
    }
}

BENCHMARK(BM_HouseGifDownloadDecodeCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HouseGifRestore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFilesRead_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GifToPng_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GifToPng_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GifDecode_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GifDecode_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngEncode_Libpng)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_StbImageWrite)->Unit(benchmark::kMillisecond);

}  // namespace
