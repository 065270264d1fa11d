// MyGifManager: one GIF house ad in memory (its decoded frames) and its file form in the data
// folder.
//
// The file form of product P is a PNG per frame, "P_gif_0.png" ... "P_gif_<N-1>.png", and a
// description "P_gif_.txt" of 5 + N lines joined by "\n" (no newline after the last): P, the ID,
// N, the width, the height, then each frame's delay in seconds. The description is written last,
// so a cache with its description is whole. A GIF counts as cached when its frame 0 exists. The
// files are not flushed to disk one by one (Flush::Lazy): a crash may leave a partial cache, which
// the check below refuses like any other damage.
//
// Cache files are outside input (anything may have changed them): readFiles accepts only a
// description with exactly 5 + N lines, sane numbers and the product's own name, and frames that
// all exist, decode within the engine's limits and have the described size. Anything else is
// refused, and the caller deletes the files and downloads the GIF again.
//
// Writing and reading touch only files and pixels, so both may run on a worker thread.
//
//     auto gif = std::make_shared<MyGifManager>(name, 0, frames, int(frames.size()), w, h);
//     gif->writeFiles();                                  // what is missing
//     auto back = MyGifManager::readFiles(name, {});     // in a later run
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gif.h"
#include "engine/picture.h"
#include "engine/result.h"

class MyGifManager {
public:
    std::string Name;                     // product name of the advertised app
    int ID = 0;                           // 0 for downloads; as stored for restores
    std::vector<engine::GifFrame> MyGif;  // the frames, in order
    int LoopCount = 0;                    // the number of frames
    int Width = 0;                        // pixels
    int Height = 0;                       // pixels
    std::string Key = "_gif_";
    std::string TextureExtention = ".png";

    MyGifManager() = default;
    MyGifManager(std::string name, int id, std::vector<engine::GifFrame> frames, int count, int width, int height);

    // "P_gif_<n>.png" and "P_gif_.txt" of a product.
    static std::string frameFile(std::string_view product, int n);
    static std::string descriptionFile(std::string_view product);
    // Frame 0 of the product is in the data folder.
    static bool isCached(std::string_view product);

    // The description's text for these frames.
    std::string descriptionText() const;

    // Writes the file form unless it is whole already (frame 0 and the description exist):
    // every frame, then the description. Fails on an encoding or writing error.
    engine::Status writeFiles(const engine::PngSettings& png = {}) const;

    // Reads a product's file form back; refuses anything that is not a whole, consistent cache.
    static engine::Result<std::shared_ptr<MyGifManager>> readFiles(std::string_view product,
                                                                   const engine::GifLimits& limits);
    // Deletes a product's file form: every frame file of it (gaps in the numbering included) and
    // the description.
    static void removeFiles(std::string_view product);
};

namespace promo {

// A parsed description file.
struct GifDescription {
    std::string name;
    int id = 0;
    int count = 0;               // frames, 1..limits.maxFrames
    int width = 0;               // pixels, within limits
    int height = 0;              // pixels, within limits
    std::vector<double> delays;  // seconds, one per frame, finite and >= 0
};

// Parses a description; refuses short or long files, wrong counts and numbers outside the limits.
engine::Result<GifDescription> parseGifDescription(std::string_view text, const engine::GifLimits& limits);

}  // namespace promo
