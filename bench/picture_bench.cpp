// Decoding the shipped pictures (every PNG and JPEG below assets/): our decoder (libpng's
// simplified reader, libjpeg-turbo) against stb_image, the decoder it replaced, on the same bytes
// in the same run. The argument picks the kind (0: PNG, 1: JPEG); counters give the pictures and
// pixels decoded per second.
#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/ratios.h"
#include "engine/picture.h"

namespace {

using engine::Bytes;

// The shipped pictures of one kind (0: PNG, 1: JPEG), read once.
const std::vector<Bytes>& shipped(int kind) {
    static const auto pictures = [] {
        std::vector<std::vector<Bytes>> found(2);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(STUNT_ASSET_SOURCES)) {
            const auto extension = entry.path().extension();
            const int kind = extension == ".png" ? 0 : extension == ".jpg" || extension == ".jpeg" ? 1 : -1;
            if (kind < 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found[kind].emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return found;
    }();
    return pictures[kind];
}

void count(benchmark::State& state, const std::vector<Bytes>& pictures, double pixels) {
    state.counters["pictures"] =
        benchmark::Counter(double(pictures.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeShipped_Ours(benchmark::State& state) {
    const auto& pictures = shipped(int(state.range(0)));
    double pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const Bytes& bytes : pictures) {
            auto texture = engine::decodePicture(bytes);
            if (!texture) {
                state.SkipWithError(texture.error().c_str());
                return;
            }
            pixels += double((*texture)->width) * (*texture)->height;
            benchmark::DoNotOptimize(texture);
        }
    }
    count(state, pictures, pixels);
}

void BM_DecodeShipped_StbImage(benchmark::State& state) {
    const auto& pictures = shipped(int(state.range(0)));
    double pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const Bytes& bytes : pictures) {
            int width = 0, height = 0, channels = 0;
            stbi_uc* decoded = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
            if (!decoded) {
                state.SkipWithError(stbi_failure_reason());
                return;
            }
            // What our decoder hands over: a texture that owns its pixels.
            engine::Texture texture;
            texture.width = width;
            texture.height = height;
            texture.pixels.assign(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
            stbi_image_free(decoded);
            pixels += double(width) * height;
            benchmark::DoNotOptimize(texture);
        }
    }
    count(state, pictures, pixels);
}

BENCHMARK(BM_DecodeShipped_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeShipped_StbImage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
const bool kCompared = bench::compare("BM_DecodeShipped_Ours", "BM_DecodeShipped_StbImage");

}  // namespace
